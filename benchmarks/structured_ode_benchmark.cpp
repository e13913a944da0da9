// The stiff integrator with a band Jacobian beside the dense one, on a reaction-diffusion system of
// 2000 equations.
#include "harness.h"
#include "numlib/ode/bdf_dense.h"
#include "numlib/ode/bdf_structured.h"
#include "support/stiff_problems.h"

namespace {

using numlib::OrvVectorDouble;

constexpr double tolerance = 1e-6;
constexpr double endTime = 1;

template <class Ode, class... Shape>
void integrate(benchmark::State& state, Shape... shape) {
    const support::Brusselator problem{static_cast<int>(state.range(0)) / 2};
    Ode ode;
    for (auto _ : state) {
        ode.SetInitialConditions(problem.start(), 0, problem, shape...);
        ode.SetTollRel(tolerance);
        ode.SetTollAbs(tolerance * 1e-2);
        benchmark::DoNotOptimize(ode(endTime));
    }
    state.counters["steps"] = ode.GetNumSteps();
    state.counters["jacobians"] = ode.GetNumNumericalJacobians();
}

void denseBdf(benchmark::State& state) {
    integrate<numlib::OrvOdeBdfDenseDouble>(state);
}

void bandBdf(benchmark::State& state) {
    integrate<numlib::OrvOdeBdfStructuredDouble>(state, 2, 2);
    benchmarks::setTarget(
        state, {.reference = "denseBdf/" + std::to_string(state.range(0)), .ratio = 1.0 / 20});
}

void tridiagonalBlockBdf(benchmark::State& state) {
    integrate<numlib::OrvOdeBdfStructuredDouble>(state, 2);
    benchmarks::setTarget(
        state, {.reference = "denseBdf/" + std::to_string(state.range(0)), .ratio = 1.0 / 20});
}

BENCHMARK(denseBdf)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bandBdf)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(tridiagonalBlockBdf)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
