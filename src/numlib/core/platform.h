// The library's version, and its view of the machine: floating-point control and clocks.
#pragma once

namespace numlib {

constexpr int OrvVersionMajor() {
    return 5;
}

constexpr int OrvVersionMinor() {
    return 0;
}

constexpr int OrvVersionBuild() {
    return 20060209;
}

/// Writes the version on standard error.
void OrvShowVersion();

/// Sets rounding to nearest and chooses the faults that raise SIGFPE. Mode 0: none; 1: division
/// by zero and overflow; 3: all but denormal operands; 2 and any other: those of 1, and invalid
/// operations. The library never calls this: it is the program's choice.
void OrvSetFloatingPointControl(int mode);

/// Elapsed time since the process started, s, in whole milliseconds.
double OrvClock();
/// Elapsed time since the previous call, or since the process started, s.
double OrvClockLap();

/// Processor time of the process, s: in user mode, in the kernel, and both together.
double OrvCpuTime();
double OrvSystemTime();
double OrvProcessTime();

/// A speed figure: the readings of OrvProcessTime that fit into 0.1 s, divided by 25000.
double OrvCpuSpeedIndex();

}  // namespace numlib
