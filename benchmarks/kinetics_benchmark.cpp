// One evaluation of GRI-Mech's production rates.
#include "harness.h"
#include "kinetics/composition.h"
#include "kinetics/rates.h"
#include "kinetics/thermodynamics.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

void rates(benchmark::State& timer, double temperatureStep, double expCalls) {
    if (!benchmarks::requireSharedData(timer)) return;
    benchmarks::setTarget(timer, {.expCalls = expCalls});
    const support::ScratchFolder folder;
    const auto scheme = kinetics::LEGGI(support::compileSharedMechanism("gri30"));
    kinetics::REACSTATE state(scheme);
    state.T = 1500;
    state.X.assign(scheme.NS(), 1.0 / scheme.NS());
    kinetics::FROM_X_TO_C(scheme, state.X, state.C, 0.008);
    for ([[maybe_unused]] auto _ : timer) {
        state.T += temperatureStep;
        kinetics::CALC(scheme, state);
        kinetics::COSVEL(scheme, state);
        kinetics::VELREZ(scheme, state);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(rates, new_temperature, 1e-6, 800);
BENCHMARK_CAPTURE(rates, same_temperature, 0.0, 450);

}  // namespace
