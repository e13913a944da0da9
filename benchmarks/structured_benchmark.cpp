// The eigenvalues of the packed symmetric matrix beside LAPACK's dsyev, on the same matrices.
#include <random>
#include <vector>

#include "harness.h"
#include "numlib/structured/symmetric_matrix.h"
#include "records/floating_point.h"

extern "C" {
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info);
}

namespace {

using numlib::OrvMatrixDoubleSymmetric;

OrvMatrixDoubleSymmetric randomSymmetric(int n) {
    std::minstd_rand generator;
    OrvMatrixDoubleSymmetric S(n, n);
    for (double& s : S.elements()) s = std::uniform_real_distribution<double>(-1, 1)(generator);
    return S;
}

void symmetricEigenvalues(benchmark::State& state) {
    const OrvMatrixDoubleSymmetric S = randomSymmetric(state.range());
    numlib::OrvVectorDouble d;
    for (auto _ : state) S.EigenValues(&d);
    benchmarks::setTarget(
        state,
        {.reference = "lapackSymmetricEigenvalues/" + std::to_string(S.numRows()), .ratio = 2});
}

void symmetricEigenvectors(benchmark::State& state) {
    const OrvMatrixDoubleSymmetric S = randomSymmetric(state.range());
    numlib::OrvVectorDouble d;
    numlib::OrvMatrixDouble V;
    for (auto _ : state) S.EigenValuesAndVectors(&d, &V);
}

/// The full matrix is copied in each round, as the library copies its packed triangle.
void lapackSymmetricEigenvalues(benchmark::State& state) {
    const int n = state.range();
    const numlib::OrvMatrixDouble A = randomSymmetric(n);
    numlib::OrvMatrixDouble work;
    std::vector<double> w(n);
    std::vector<double> scratch(64 * n);
    const int lwork = std::ssize(scratch);
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    for (auto _ : state) {
        work = A;
        dsyev_("N", "L", &n, work.elements().data(), &n, w.data(), scratch.data(), &lwork, &info);
    }
}

BENCHMARK(lapackSymmetricEigenvalues)->Arg(100)->Arg(500);
BENCHMARK(symmetricEigenvalues)->Arg(100)->Arg(500);
BENCHMARK(symmetricEigenvectors)->Arg(100)->Arg(500);

}  // namespace
