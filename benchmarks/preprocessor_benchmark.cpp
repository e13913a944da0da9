// Whole runs of the pre-processor, start-up and all output included.
#include "generated_scheme.h"
#include "harness.h"
#include "support/files.h"
#include "support/programs.h"

namespace benchmarks {
namespace {

void compileGriMech(benchmark::State& state) {
    if (!requireSharedData(state)) return;
    const support::ScratchFolder folder;
    support::compileSharedMechanism("gri30");
    timeProgram(state, "pravik", {"-kn", "gri30.wrk"});
    setTarget(state, {.seconds = 30e-3});
}

/// 1400 species and 15000 reactions, with the search for repeats.
void compileLargestScheme(benchmark::State& state) {
    const support::ScratchFolder folder;
    timeProgram(state, "pravik", {"-k", writeGeneratedScheme("large", 1400, 15000)});
    setTarget(state, {.seconds = 2, .megabytes = 200});
}

BENCHMARK(compileGriMech)->UseRealTime();
BENCHMARK(compileLargestScheme)->UseRealTime();

}  // namespace
}  // namespace benchmarks
