// The library's version, and its view of the machine: floating-point control and clocks.
#include "numlib/core/platform.h"

#include <sys/resource.h>

#include <cfenv>
#include <chrono>
#include <utility>

#include "numlib/core/errors.h"

namespace numlib {
namespace {

const auto processStart = std::chrono::steady_clock::now();

int trappedFaults(int mode) {
    switch (mode) {
        case 0: return 0;
        case 1: return FE_DIVBYZERO | FE_OVERFLOW;
        case 3: return FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
        default: return FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    }
}

rusage processUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
}

}  // namespace

void OrvShowVersion() {
    showMessage("OrvMath", formatted("Version %d.%d.%d", OrvVersionMajor(), OrvVersionMinor(),
                                     OrvVersionBuild()));
}

void OrvSetFloatingPointControl(int mode) {
    std::fesetenv(FE_DFL_ENV);
    feenableexcept(trappedFaults(mode));
}

double OrvClock() {
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    return 1e-3 * static_cast<double>(elapsed / std::chrono::milliseconds(1));
}

double OrvClockLap() {
    static double previous = 0.0;
    const double now = OrvClock();
    return now - std::exchange(previous, now);
}

double OrvCpuTime() {
    return seconds(processUsage().ru_utime);
}

double OrvSystemTime() {
    return seconds(processUsage().ru_stime);
}

double OrvProcessTime() {
    const rusage usage = processUsage();
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double OrvCpuSpeedIndex() {
    const double start = OrvProcessTime();
    int readings = 1;
    while (OrvProcessTime() - start <= 0.1) ++readings;
    return readings * 4e-5;
}

}  // namespace numlib
