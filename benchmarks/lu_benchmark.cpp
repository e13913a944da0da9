// The dense LU at the orders of a kinetic Jacobian, and the band LU at the shape of a flame's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lu/band.h"
#include "lu/dense.h"
#include "records/floating_point.h"
#include "support/band_lapack.h"

namespace {

/// Random elements, with a diagonal that wins most but not all of the pivot searches.
double element(int i, int j, std::minstd_rand& generator) {
    const double value = std::uniform_real_distribution<double>(-1, 1)(generator);
    return i == j ? 30 * value : value;
}

std::vector<double> denseMatrix(int n) {
    std::minstd_rand generator;
    std::vector<double> a(n * n);
    for (int k = 0; k < n * n; ++k) a[k] = element(k % n, k / n, generator);
    return a;
}

lu::BandMatrix flameMatrix(int points) {
    constexpr int block = 56;
    std::minstd_rand generator;
    lu::BandMatrix a;
    a.reset(block * points, 2 * block - 1, 2 * block - 1);
    for (int j = 0; j < a.n; ++j) {
        const int end = std::min(a.n, (j / block + 2) * block);
        for (int i = std::max(0, j / block - 1) * block; i < end; ++i) {
            a(i, j) = element(i, j, generator);
        }
    }
    return a;
}

void denseFactorization(benchmark::State& state) {
    const int n = state.range();
    const std::vector<double> original = denseMatrix(n);
    std::vector<double> a;
    std::vector<int> pivots(n);
    for (auto _ : state) {
        a = original;
        benchmark::DoNotOptimize(lu::DGEFA(a, n, n, pivots));
    }
}

void denseSolve(benchmark::State& state) {
    const int n = state.range();
    std::vector<double> a = denseMatrix(n);
    std::vector<int> pivots(n);
    benchmark::DoNotOptimize(lu::DGEFA(a, n, n, pivots));
    std::vector<double> b;
    for (auto _ : state) {
        b.assign(n, 1);
        lu::DGESL(a, n, n, pivots, b);
    }
}

template <bool EstimateCondition>
void bandFactorization(benchmark::State& state) {
    const lu::BandMatrix original = flameMatrix(state.range());
    lu::BandMatrix a;
    std::vector<double> z(original.n);
    for (auto _ : state) {
        state.PauseTiming();
        a = original;
        state.ResumeTiming();
        benchmark::DoNotOptimize(EstimateCondition ? lu::DGBCO(a, z) : lu::DGBFA(a));
    }
}

void bandSolve(benchmark::State& state) {
    lu::BandMatrix a = flameMatrix(state.range());
    benchmark::DoNotOptimize(lu::DGBFA(a));
    std::vector<double> b;
    for (auto _ : state) {
        b.assign(a.n, 1);
        lu::DGBSL(a, b);
    }
}

/// LAPACK's band LU and solve of the same matrices, for scale: lu::BandMatrix stores a band as
/// LAPACK does.
void lapackBandFactorization(benchmark::State& state) {
    const lu::BandMatrix original = flameMatrix(state.range());
    lu::BandMatrix a;
    std::vector<int> pivots(original.n);
    const int ldab = original.leadingDimension();
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        state.PauseTiming();
        a = original;
        state.ResumeTiming();
        dgbtrf_(&a.n, &a.n, &a.ml, &a.mu, a.values.data(), &ldab, pivots.data(), &info);
    }
}

void lapackBandSolve(benchmark::State& state) {
    lu::BandMatrix a = flameMatrix(state.range());
    std::vector<int> pivots(a.n);
    const int ldab = a.leadingDimension();
    const int columns = 1;
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    dgbtrf_(&a.n, &a.n, &a.ml, &a.mu, a.values.data(), &ldab, pivots.data(), &info);
    std::vector<double> b;
    for (auto _ : state) {
        b.assign(a.n, 1);
        dgbtrs_("N", &a.n, &a.ml, &a.mu, &columns, a.values.data(), &ldab, pivots.data(), b.data(),
                &a.n, &info);
    }
}

BENCHMARK(denseFactorization)->Arg(57)->Arg(104)->Arg(400);
BENCHMARK(denseSolve)->Arg(57)->Arg(104);
BENCHMARK(bandFactorization<false>)->Arg(200);
BENCHMARK(bandFactorization<true>)->Arg(200);
BENCHMARK(bandSolve)->Arg(30)->Arg(200);
BENCHMARK(lapackBandFactorization)->Arg(200);
BENCHMARK(lapackBandSolve)->Arg(200);

}  // namespace
