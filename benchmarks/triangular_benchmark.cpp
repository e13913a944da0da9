// The substitutions of the packed triangular matrices beside LAPACK's packed dtptrs, on the same
// upper triangles.
#include <random>
#include <vector>

#include "harness.h"
#include "numlib/structured/triangular_products.h"
#include "records/floating_point.h"

extern "C" {
void dtptrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs,
             const double* ap, double* b, const int* ldb, int* info);
}

namespace {

using numlib::OrvMatrixDoubleRight;
using numlib::OrvVectorDouble;

/// Well conditioned, so that nothing but the arithmetic is timed.
OrvMatrixDoubleRight randomUpper(int n) {
    std::minstd_rand generator;
    std::uniform_real_distribution<double> uniform(-1, 1);
    OrvMatrixDoubleRight R(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = i; j <= n; ++j)
            R(i, j) = i == j ? 2 + uniform(generator) : uniform(generator) / n;
    }
    return R;
}

void substitution(benchmark::State& state, bool transposed) {
    const int n = state.range();
    const OrvMatrixDoubleRight R = randomUpper(n);
    const OrvVectorDouble b(n);
    OrvVectorDouble x = b;
    for (auto _ : state) {
        x = 1.0;
        transposed ? TransposeSolve(R, &x) : Solve(R, &x);
    }
    const std::string reference =
        transposed ? "lapackPackedTransposedSubstitution/" : "lapackPackedSubstitution/";
    // Each unknown sums its row in order, which leaves no room for vector instructions.
    const double ratio = transposed ? 3 : 6;
    benchmarks::setTarget(state, {.reference = reference + std::to_string(n), .ratio = ratio});
}

/// Rows of the upper triangle, one after another, are the columns of its transpose packed by
/// columns, so R x = b is the transposed solve of that lower triangle.
void lapackSubstitution(benchmark::State& state, bool transposed) {
    const int n = state.range();
    const OrvMatrixDoubleRight R = randomUpper(n);
    std::vector<double> x(n);
    const int one = 1;
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        std::ranges::fill(x, 1.0);
        dtptrs_("L", transposed ? "N" : "T", "N", &n, &one, R.elements().data(), x.data(), &n,
                &info);
    }
}

void upperSubstitution(benchmark::State& state) {
    substitution(state, false);
}
void upperTransposedSubstitution(benchmark::State& state) {
    substitution(state, true);
}
void lapackPackedSubstitution(benchmark::State& state) {
    lapackSubstitution(state, false);
}
void lapackPackedTransposedSubstitution(benchmark::State& state) {
    lapackSubstitution(state, true);
}

BENCHMARK(lapackPackedSubstitution)->Arg(100)->Arg(1000);
BENCHMARK(lapackPackedTransposedSubstitution)->Arg(100)->Arg(1000);
BENCHMARK(upperSubstitution)->Arg(100)->Arg(1000);
BENCHMARK(upperTransposedSubstitution)->Arg(100)->Arg(1000);

}  // namespace
