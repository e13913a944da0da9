// The tridiagonal, singular value and symmetric factorizations beside LAPACK's routines for the
// same storage, each factorizing and solving once per iteration.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "numlib/factored/singular_value_decomposition.h"
#include "numlib/factored/tridiagonal.h"
#include "records/floating_point.h"

extern "C" {
void dgtsv_(const int* n, const int* nrhs, double* dl, double* d, double* du, double* b,
            const int* ldb, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info);
}

namespace {

using numlib::OrvVectorDouble;

std::vector<double> randomValues(int count, double shift, unsigned seed) {
    std::minstd_rand generator(seed);
    std::vector<double> values(count);
    for (double& v : values) v = std::uniform_real_distribution<double>(-1, 1)(generator) + shift;
    return values;
}

struct Tridiagonal {
    explicit Tridiagonal(int n)
        : lower(randomValues(n - 1, 0, 1)),
          diagonal(randomValues(n, 0, 2)),
          upper(randomValues(n - 1, 0, 3)),
          b(randomValues(n, 0, 4)) {}
    std::vector<double> lower, diagonal, upper, b;
};

template <class Factorization>
void tridiagonalSolve(benchmark::State& state) {
    const int n = state.range();
    const Tridiagonal m(n);
    OrvVectorDouble lower;
    OrvVectorDouble diagonal;
    OrvVectorDouble upper;
    OrvVectorDouble x;
    Factorization F;
    for (auto _ : state) {
        lower.CopyDataFromArray(n - 1, m.lower.data());
        diagonal.CopyDataFromArray(n, m.diagonal.data());
        upper.CopyDataFromArray(n - 1, m.upper.data());
        x.CopyDataFromArray(n, m.b.data());
        F.ReplaceDiagonals(&lower, &diagonal, &upper);
        Solve(&F, &x);
        benchmark::DoNotOptimize(x.GetHandle());
    }
    benchmarks::setTarget(
        state, {.reference = "lapackTridiagonalSolve/" + std::to_string(n), .ratio = 1.5});
}

void lapackTridiagonalSolve(benchmark::State& state) {
    const int n = state.range();
    const Tridiagonal m(n);
    const int one = 1;
    int info = 0;
    std::vector<double> lower;
    std::vector<double> diagonal;
    std::vector<double> upper;
    std::vector<double> x;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        lower = m.lower;
        diagonal = m.diagonal;
        upper = m.upper;
        x = m.b;
        dgtsv_(&n, &one, lower.data(), diagonal.data(), upper.data(), x.data(), &n, &info);
        benchmark::DoNotOptimize(x.data());
    }
}

void tridiagonalWithPivoting(benchmark::State& state) {
    tridiagonalSolve<numlib::OrvFactoredDoubleTridiagonalWithPivoting>(state);
}

void tridiagonalWithoutPivoting(benchmark::State& state) {
    tridiagonalSolve<numlib::OrvFactoredDoubleTridiagonalWithoutPivoting>(state);
}

/// The full decomposition, U W V^T, of a square matrix.
void singularValueDecomposition(benchmark::State& state) {
    const int n = state.range();
    numlib::OrvMatrixDouble A(n, n);
    const std::vector<double> values = randomValues(n * n, 0, 5);
    std::ranges::copy(values, A.elements().begin());
    numlib::OrvFactoredDoubleSVD F;
    for (auto _ : state) {
        F = A;
        benchmark::DoNotOptimize(F.IsSingular());
    }
    benchmarks::setTarget(
        state, {.reference = "lapackSingularValueDecomposition/" + std::to_string(n), .ratio = 2});
}

void lapackSingularValueDecomposition(benchmark::State& state) {
    const int n = state.range();
    const std::vector<double> values = randomValues(n * n, 0, 5);
    std::vector<double> a;
    std::vector<double> s(n);
    std::vector<double> u(n * n);
    std::vector<double> vt(n * n);
    int lwork = -1;
    int info = 0;
    double size = 0;
    const char all = 'A';
    const records::MaskedFloatingPointFaults masked;
    a = values;
    dgesvd_(&all, &all, &n, &n, a.data(), &n, s.data(), u.data(), &n, vt.data(), &n, &size, &lwork,
            &info);
    lwork = static_cast<int>(size);
    std::vector<double> work(lwork);
    for (auto _ : state) {
        a = values;
        dgesvd_(&all, &all, &n, &n, a.data(), &n, s.data(), u.data(), &n, vt.data(), &n,
                work.data(), &lwork, &info);
    }
}

BENCHMARK(lapackSingularValueDecomposition)->Arg(50)->Arg(500);
BENCHMARK(singularValueDecomposition)->Arg(50)->Arg(500);
BENCHMARK(lapackTridiagonalSolve)->Arg(50)->Arg(500);
BENCHMARK(tridiagonalWithPivoting)->Arg(50)->Arg(500);
BENCHMARK(tridiagonalWithoutPivoting)->Arg(50)->Arg(500);

}  // namespace
