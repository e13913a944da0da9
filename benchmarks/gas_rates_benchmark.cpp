// GRI-Mech's production rates from the gas-phase library, beside the solver's own for the flame.
#include <vector>

#include "gas/properties.h"
#include "gas/reaction_rates.h"
#include "harness.h"
#include "kinetics/flame_rates.h"
#include "support/files.h"
#include "support/programs.h"
#include "support/reaction_tables.h"

namespace {

constexpr double pressure = 1013250.0;  // dyn/cm2

/// Equal mole fractions; every call is at a new temperature, as in a flame's Jacobian.
template <typename Evaluate>
void timeProductionRates(benchmark::State& timer, const benchmarks::Target& target,
                         Evaluate evaluate) {
    if (!benchmarks::requireSharedData(timer)) return;
    benchmarks::setTarget(timer, target);
    const support::ScratchFolder folder;
    const std::string path = support::compileSharedMechanism("gri30");
    const auto scheme = kinetics::LEGGI(path);
    gas::WorkArrays work = support::loadCompiledScheme(path);
    std::vector<double> X(scheme.NS(), 1.0 / (scheme.NS() - 1)), Y(scheme.NS()), WDOT(scheme.NS());
    X[scheme.ITHIRD] = 0;
    gas::CKXTY(X, work, Y);
    kinetics::REACSTATE state(scheme);
    double T = 1500;
    for ([[maybe_unused]] auto _ : timer) {
        T += 1e-6;
        evaluate(scheme, state, work, T, Y, WDOT);
        benchmark::ClobberMemory();
    }
}

void solverFlameRates(benchmark::State& timer) {
    timeProductionRates(
        timer, {}, [](const auto& scheme, auto& state, auto&, double T, const auto& Y, auto& WDOT) {
            kinetics::CKWYP2(scheme, state, pressure, T, Y, WDOT);
        });
}

void gasLibraryCKWYP(benchmark::State& timer) {
    timeProductionRates(timer, {.reference = "solverFlameRates", .ratio = 3},
                        [](const auto&, auto&, auto& work, double T, const auto& Y, auto& WDOT) {
                            gas::CKWYP(pressure, T, Y, work, WDOT);
                        });
}

BENCHMARK(solverFlameRates);
BENCHMARK(gasLibraryCKWYP);

}  // namespace
