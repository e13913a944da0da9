// Targets for the table that `make bench` prints, and the timing of whole runs.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchmarks {

/// Upper limits; 0 sets none.
struct Target {
    double seconds = 0;
    double expCalls =
        0;  ///< The time as a number of scalar exp calls, which carries across machines.
    double megabytes = 0;
    std::string reference{};  ///< An earlier benchmark,
    double ratio = 0;         ///< and how many times as long as that this one may take.
};

/// Shows the target in the row of the running benchmark.
void setTarget(benchmark::State& state, const Target& target);

/// False, after marking the benchmark as skipped, when the shared data folder is absent.
bool requireSharedData(benchmark::State& state);

/// Times whole runs of "pravik" or "zelkor" in the working directory, from starting the process to
/// its end, and records their peak memory. The console goes to a file.
void timeProgram(benchmark::State& state, const std::string& program,
                 const std::vector<std::string>& arguments);

}  // namespace benchmarks
