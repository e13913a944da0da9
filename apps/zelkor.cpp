// The solver: zelkor BINfile DATfile [SOOTfile] [restart]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flowsheet/solver.h"
#include "numlib/core/platform.h"
#include "records/output_file.h"
#include "run/console.h"

namespace {

/// A fault is raised by the arithmetic itself and never inside stdio or the allocator, so unlike
/// other signal handlers this one may use both.
void endOnArithmeticFault(int /*signal*/) {
    run::ZLKR_WARNING(
        "Floating-point fault (overflow, division by zero or invalid operation): run stopped.");
    records::OutputFile::flushAll();
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int trapInvalidDivisionAndOverflow = 2;
    std::signal(SIGFPE, endOnArithmeticFault);
    numlib::OrvSetFloatingPointControl(trapInvalidDivisionAndOverflow);
    const int status = flowsheet::solve(std::vector<std::string>(argv + 1, argv + argc));
    if (run::flushConsole()) return status;
    std::fputs("Cannot write the console\n", stderr);
    return EXIT_FAILURE;
}
