// The library's Gauss factorization beside LAPACK's, its solve, and the cost of a stiff
// integration.
#include <random>
#include <vector>

#include "harness.h"
#include "lu/blas.h"
#include "numlib/factored/gauss.h"
#include "numlib/ode/bdf_dense.h"

namespace {

using numlib::OrvMatrixDouble;
using numlib::OrvVectorDouble;

OrvMatrixDouble randomMatrix(int n) {
    std::minstd_rand generator;
    OrvMatrixDouble A(n, n);
    for (double& a : A.elements()) a = std::uniform_real_distribution<double>(-1, 1)(generator);
    return A;
}

void gaussFactorization(benchmark::State& state) {
    const OrvMatrixDouble A = randomMatrix(state.range());
    numlib::OrvFactoredDoubleGauss gauss;
    OrvVectorDouble b(A.numRows());
    for (auto _ : state) {
        gauss = A;
        Solve(&gauss, &b);
    }
    benchmarks::setTarget(
        state, {.reference = "lapackFactorization/" + std::to_string(A.numRows()), .ratio = 1.3});
}

void lapackFactorization(benchmark::State& state) {
    const int n = state.range();
    const OrvMatrixDouble A = randomMatrix(n);
    OrvMatrixDouble factors;
    std::vector<int> pivots(n);
    int info = 0;
    for (auto _ : state) {
        factors = A;
        dgetrf_(&n, &n, factors.elements().data(), &n, pivots.data(), &info);
    }
}

void gaussSolve(benchmark::State& state) {
    numlib::OrvFactoredDoubleGauss gauss(randomMatrix(state.range()));
    OrvVectorDouble b(gauss.numRows());
    for (auto _ : state) {
        b = 1.0;
        Solve(&gauss, &b);
    }
}

/// Every variable relaxes towards the mean of all, so the Jacobian is dense while the system costs
/// next to nothing: the time is the integrator's own.
void stiffIntegration(benchmark::State& state) {
    const int n = state.range();
    const auto relaxation = [n](OrvVectorDouble& y, double, OrvVectorDouble& f) {
        const double mean = y.GetSumElements() / n;
        for (int i = 1; i <= n; ++i) f[i] = i * i * i * (0.5 * mean * mean - y[i]);
    };
    OrvVectorDouble ones(n);
    ones = 1.0;
    numlib::OrvOdeBdfDenseDouble ode;
    for (auto _ : state) {
        ode.SetInitialConditions(ones, 0, relaxation);
        ode.SetMinimumConstraints(OrvVectorDouble(n));
        ode.SetMaximumConstraints(ones);
        ode.SetTollRel(1e-8);
        benchmark::DoNotOptimize(ode(1));
    }
}

BENCHMARK(lapackFactorization)->Arg(57)->Arg(104)->Arg(500)->Arg(1500);
BENCHMARK(gaussFactorization)->Arg(57)->Arg(104)->Arg(500)->Arg(1500);
BENCHMARK(gaussSolve)->Arg(57)->Arg(104);
BENCHMARK(stiffIntegration)->Arg(57)->Arg(104);

}  // namespace
