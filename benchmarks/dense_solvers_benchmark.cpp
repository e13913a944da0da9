// The tridiagonal, singular value and symmetric factorizations beside LAPACK's routines for the
// same storage, each factorizing and solving once per iteration.
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "numlib/factored/singular_value_decomposition.h"
#include "numlib/factored/symmetric_factorizations.h"
#include "numlib/factored/tridiagonal.h"
#include "records/floating_point.h"

extern "C" {
void dgtsv_(const int* n, const int* nrhs, double* dl, double* d, double* du, double* b,
            const int* ldb, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info);
void dpptrf_(const char* uplo, const int* n, double* ap, int* info);
void dpptrs_(const char* uplo, const int* n, const int* nrhs, const double* ap, double* b,
             const int* ldb, int* info);
void dsptrf_(const char* uplo, const int* n, double* ap, int* ipiv, int* info);
void dsptrs_(const char* uplo, const int* n, const int* nrhs, const double* ap, const int* ipiv,
             double* b, const int* ldb, int* info);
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

/// The packed lower triangle by rows is LAPACK's packed upper triangle by columns.
numlib::OrvMatrixDoubleSymmetric randomSymmetric(int n, double shift) {
    numlib::OrvMatrixDoubleSymmetric S(n, n);
    const std::vector<double> values = randomValues(static_cast<int>(S.elements().size()), 0, 6);
    std::ranges::copy(values, S.elements().begin());
    for (int i = 1; i <= n; ++i) S(i, i) += shift;
    return S;
}

/// Factorizes and solves once.
template <class Factorization>
void symmetricSolve(benchmark::State& state, double shift, const char* reference) {
    const int n = state.range();
    const numlib::OrvMatrixDoubleSymmetric S = randomSymmetric(n, shift);
    const std::vector<double> b = randomValues(n, 0, 7);
    Factorization F;
    OrvVectorDouble x;
    for (auto _ : state) {
        F = S;
        x.CopyDataFromArray(n, b.data());
        Solve(&F, &x);
    }
    benchmarks::setTarget(
        state, {.reference = reference + std::to_string(n), .ratio = shift > 0 ? 1.5 : 2});
}

void cholesky(benchmark::State& state) {
    symmetricSolve<numlib::OrvFactoredDoubleCholesky>(state, state.range(),
                                                      "lapackPackedCholesky/");
}

void symmetricPositive(benchmark::State& state) {
    symmetricSolve<numlib::OrvFactoredDoubleSymmetricPositive>(state, state.range(),
                                                               "lapackPackedCholesky/");
}

void modifiedCholesky(benchmark::State& state) {
    symmetricSolve<numlib::OrvFactoredDoubleModifiedCholesky>(state, state.range(),
                                                              "lapackPackedCholesky/");
}

void indefiniteSymmetric(benchmark::State& state) {
    symmetricSolve<numlib::OrvFactoredDoubleSymmetric>(state, 0, "lapackPackedIndefinite/");
}

template <bool positive>
void lapackPackedSolve(benchmark::State& state) {
    const int n = state.range();
    const numlib::OrvMatrixDoubleSymmetric S = randomSymmetric(n, positive ? n : 0);
    const std::vector<double> b = randomValues(n, 0, 7);
    const std::vector<double> packed(S.elements().begin(), S.elements().end());
    std::vector<double> a;
    std::vector<double> x;
    std::vector<int> pivots(n);
    const char upper = 'U';
    const int one = 1;
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        a = packed;
        x = b;
        if constexpr (positive) {
            dpptrf_(&upper, &n, a.data(), &info);
            dpptrs_(&upper, &n, &one, a.data(), x.data(), &n, &info);
        } else {
            dsptrf_(&upper, &n, a.data(), pivots.data(), &info);
            dsptrs_(&upper, &n, &one, a.data(), pivots.data(), x.data(), &n, &info);
        }
    }
}

void lapackPackedCholesky(benchmark::State& state) {
    lapackPackedSolve<true>(state);
}

void lapackPackedIndefinite(benchmark::State& state) {
    lapackPackedSolve<false>(state);
}

BENCHMARK(lapackPackedCholesky)->Arg(50)->Arg(500);
BENCHMARK(cholesky)->Arg(50)->Arg(500);
BENCHMARK(symmetricPositive)->Arg(50)->Arg(500);
BENCHMARK(modifiedCholesky)->Arg(50)->Arg(500);
BENCHMARK(lapackPackedIndefinite)->Arg(50)->Arg(500);
BENCHMARK(indefiniteSymmetric)->Arg(50)->Arg(500);
BENCHMARK(lapackSingularValueDecomposition)->Arg(50)->Arg(500);
BENCHMARK(singularValueDecomposition)->Arg(50)->Arg(500);
BENCHMARK(lapackTridiagonalSolve)->Arg(50)->Arg(500);
BENCHMARK(tridiagonalWithPivoting)->Arg(50)->Arg(500);
BENCHMARK(tridiagonalWithoutPivoting)->Arg(50)->Arg(500);

}  // namespace
