// Whole runs of the solver, start-up and all output included.
#include "generated_scheme.h"
#include "harness.h"
#include "support/files.h"
#include "support/flame_runs.h"
#include "support/solver_runs.h"

namespace benchmarks {
namespace {

/// A run description of the shared data, with `options` put in front of it.
void zelkor(benchmark::State& state, const char* mechanism, const char* name, const char* options,
            const Target& target) {
    if (!requireSharedData(state)) return;
    const support::ScratchFolder folder;
    support::writeFile("case.dat", options + support::sharedCase(name));
    timeProgram(state, "zelkor", {support::compileSharedMechanism(mechanism), "case.dat"});
    setTarget(state, target);
}

void flame(benchmark::State& state, const char* keywords, double megabytes) {
    if (!requireSharedData(state)) return;
    const support::ScratchFolder folder;
    support::prepareFlame(support::sharedCase(keywords));
    timeProgram(state, "zelkor", {support::compileSharedMechanism("gri30"), "case.dat"});
    setTarget(state, {.seconds = 1.5, .expCalls = 3.9e8, .megabytes = megabytes});
}

/// How the cost grows with the number of species and of reactions.
void generatedIgnition(benchmark::State& state) {
    const support::ScratchFolder folder;
    support::runProgram("pravik",
                        "-k " + writeGeneratedScheme("made", state.range(0), state.range(1)));
    support::writeFile("case.dat",
                       "SPKEY F1\nDTMAX 3900\n"
                       "STREA 1 TEMP 1200 PRES 1 MOLE F1 0.25 H2 1 O2 1 N2 3.76\n"
                       "SEQUE REACT 1\n"
                       "EQUIP REACT 1 TYPE 9 SHTY 4 VOLU 0.01 NPAS 1 INPU 1 OUTP 2\n"
                       "RTOL 1.E-7 TOLM 1.E-12 TOLR 1.E-12 TOLT 1.E-5\nEOF\n");
    timeProgram(state, "zelkor", {"made.BIN", "case.dat"});
    setTarget(state, {.megabytes = 1000});
}

const Target ignition{.seconds = 21e-3, .expCalls = 5.5e6, .megabytes = 15};

// clang-format off
BENCHMARK_CAPTURE(zelkor, ignition, "gri30", "ignition-pressure.dat", "", ignition)->UseRealTime();
BENCHMARK_CAPTURE(zelkor, ignition_IVODE_1, "gri30", "ignition-pressure.dat", "IVODE 1\n", ignition)->UseRealTime();
BENCHMARK_CAPTURE(zelkor, ignition_SENS_1, "gri30", "ignition-pressure.dat", "SENS 1\n",
                  Target{.reference = "zelkor/ignition", .ratio = 20})->UseRealTime();
BENCHMARK_CAPTURE(zelkor, ignition_dodecane, "dodecane", "ignition-dodecane.dat", "",
                  Target{.seconds = 60e-3, .expCalls = 1.6e7, .megabytes = 18})->UseRealTime();
BENCHMARK_CAPTURE(zelkor, tank, "gri30", "tank-adiabatic.dat", "",
                  Target{.seconds = 12e-3, .expCalls = 3.1e6})->UseRealTime();
BENCHMARK_CAPTURE(zelkor, equilibrium, "gri30", "equilibrium.dat", "",
                  Target{.seconds = 5e-3, .expCalls = 1.3e6})->UseRealTime();
BENCHMARK_CAPTURE(flame, methane_mixture_averaged, "flame-ch4-air-mix.inp", 76)->UseRealTime();
BENCHMARK_CAPTURE(flame, hydrogen_multicomponent, "flame-h2-air-multi.inp", 86)->UseRealTime();
BENCHMARK(generatedIgnition)->Args({100, 600})->Args({400, 3000})->Args({1400, 15000})->UseRealTime()->Repetitions(1);
// clang-format on

}  // namespace
}  // namespace benchmarks
