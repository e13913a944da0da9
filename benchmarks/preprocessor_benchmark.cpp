// Whole runs of the pre-processor, all output included.
#include <benchmark/benchmark.h>

#include "generated_scheme.h"
#include "preprocessor/pravik.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

void compileRepeatedly(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        records::TextFile console;
        if (preprocessor::PRAVIK_MAIN(arguments, console) != 0) {
            state.SkipWithError(console.contents().c_str());
        }
    }
}

/// Target: 30 ms.
void compileGriMech(benchmark::State& state) {
    if (!support::haveSharedData()) return state.SkipWithError("the shared data folder is absent");
    const support::ScratchFolder folder;
    support::compileSharedMechanism("gri30");
    compileRepeatedly(state, {"-kn", "gri30.wrk"});
}
BENCHMARK(compileGriMech)->Unit(benchmark::kMillisecond);

/// 1400 species and 15000 reactions, with the search for repeats. Target: 2 s and 200 MB.
void compileLargestScheme(benchmark::State& state) {
    const support::ScratchFolder folder;
    compileRepeatedly(state, {"-k", benchmarks::writeGeneratedScheme("large", 1400, 15000)});
}
BENCHMARK(compileLargestScheme)->Unit(benchmark::kMillisecond);

}  // namespace
