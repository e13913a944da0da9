// The single-precision Gauss factorization beside LAPACK's sgetrf. Unlike the double one it goes
// column by column at every size, with each update formed in double and stored as a float, so
// that its conversions bound its speed.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "numlib/factored/gauss.h"

extern "C" {
void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* pivots, int* info);
}

namespace {

using numlib::OrvMatrix;

OrvMatrix randomFloatMatrix(int n) {
    std::minstd_rand generator;
    OrvMatrix A(n, n);
    for (float& a : A.elements()) a = std::uniform_real_distribution<float>(-1, 1)(generator);
    return A;
}

void floatGaussFactorization(benchmark::State& state) {
    const OrvMatrix A = randomFloatMatrix(static_cast<int>(state.range()));
    numlib::OrvFactoredGauss gauss;
    numlib::OrvVector b(A.numRows());
    for (auto _ : state) {
        gauss = A;
        Solve(&gauss, &b);
    }
    // sgetrf works in float throughout; each update here is formed in double, and saturated.
    benchmarks::setTarget(
        state,
        {.reference = "lapackFloatFactorization/" + std::to_string(A.numRows()), .ratio = 16});
}

void lapackFloatFactorization(benchmark::State& state) {
    const int n = static_cast<int>(state.range());
    const OrvMatrix A = randomFloatMatrix(n);
    OrvMatrix factors;
    std::vector<int> pivots(n);
    int info = 0;
    for (auto _ : state) {
        factors = A;
        sgetrf_(&n, &n, factors.elements().data(), &n, pivots.data(), &info);
    }
}

BENCHMARK(lapackFloatFactorization)->Arg(57)->Arg(104)->Arg(500);
BENCHMARK(floatGaussFactorization)->Arg(57)->Arg(104)->Arg(500);

}  // namespace
