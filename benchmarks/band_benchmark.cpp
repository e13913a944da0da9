// The library's band Gauss beside LAPACK's band LU: copy, factorization and one solve.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "numlib/band/band_gauss.h"
#include "records/floating_point.h"
#include "support/band_lapack.h"

namespace {

using numlib::OrvMatrixDoubleBand;
using numlib::OrvVectorDouble;

/// Elements of one size throughout, so that the pivot search exchanges rows often.
OrvMatrixDoubleBand randomBand(int n, int band) {
    std::minstd_rand generator;
    OrvMatrixDoubleBand A(n, n, band, band);
    for (int i = 1; i <= n; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            A(i, j) = std::uniform_real_distribution<double>(-1, 1)(generator);
        }
    }
    return A;
}

void bandGauss(benchmark::State& state) {
    const OrvMatrixDoubleBand A = randomBand(state.range(0), state.range(1));
    numlib::OrvFactoredDoubleBandGauss gauss;
    OrvVectorDouble b(A.numRows());
    for (auto _ : state) {
        gauss = A;
        b = 1.0;
        Solve(&gauss, &b);
    }
    benchmarks::setTarget(state, {.reference = "lapackBand/" + std::to_string(state.range(0)) +
                                               "/" + std::to_string(state.range(1)),
                                  .ratio = 1.5});
}

/// dgbtrf and dgbtrs, from the matrix stored by columns with room for the fill-in.
void lapackBand(benchmark::State& state) {
    const int n = state.range(0);
    const int band = state.range(1);
    const OrvMatrixDoubleBand A = randomBand(n, band);
    const int ldab = 3 * band + 1;
    std::vector<double> original(static_cast<std::size_t>(ldab) * n);
    for (int i = 1; i <= n; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            original[2 * band + i - j + static_cast<std::size_t>(j - 1) * ldab] = A(i, j);
        }
    }
    std::vector<double> ab;
    std::vector<double> b(n);
    std::vector<int> pivots(n);
    const int columns = 1;
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        ab = original;
        b.assign(n, 1);
        dgbtrf_(&n, &n, &band, &band, ab.data(), &ldab, pivots.data(), &info);
        dgbtrs_("N", &n, &band, &band, &columns, ab.data(), &ldab, pivots.data(), b.data(), &n,
                &info);
    }
}

BENCHMARK(lapackBand)->Args({10000, 5})->Args({10000, 50});
BENCHMARK(bandGauss)->Args({10000, 5})->Args({10000, 50});

}  // namespace
