// LAPACK's routines, as an independent reference for the factorizations, in both precisions.
// Matrices are stored by columns. Call them under records::MaskedFloatingPointFaults.
#pragma once

#include <algorithm>
#include <vector>

extern "C" {
void dgtsv_(const int* n, const int* nrhs, double* dl, double* d, double* du, double* b,
            const int* ldb, int* info);
void sgtsv_(const int* n, const int* nrhs, float* dl, float* d, float* du, float* b, const int* ldb,
            int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a,
             const int* lda, double* s, double* u, const int* ldu, double* vt, const int* ldvt,
             double* work, const int* lwork, int* info);
void sgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, float* a,
             const int* lda, float* s, float* u, const int* ldu, float* vt, const int* ldvt,
             float* work, const int* lwork, int* info);
void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a,
            const int* lda, double* b, const int* ldb, double* work, const int* lwork, int* info);
void sgels_(const char* trans, const int* m, const int* n, const int* nrhs, float* a,
            const int* lda, float* b, const int* ldb, float* work, const int* lwork, int* info);
void dgelsy_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
             const int* ldb, int* jpvt, const double* rcond, int* rank, double* work,
             const int* lwork, int* info);
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info);
void spotrf_(const char* uplo, const int* n, float* a, const int* lda, int* info);
void dsysv_(const char* uplo, const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
            double* b, const int* ldb, double* work, const int* lwork, int* info);
void ssysv_(const char* uplo, const int* n, const int* nrhs, float* a, const int* lda, int* ipiv,
            float* b, const int* ldb, float* work, const int* lwork, int* info);
}

namespace numlib::lapack {

inline void gtsv(int n, std::vector<double> dl, std::vector<double> d, std::vector<double> du,
                 std::vector<double>& b, int* info) {
    const int one = 1;
    dgtsv_(&n, &one, dl.data(), d.data(), du.data(), b.data(), &n, info);
}
inline void gtsv(int n, std::vector<float> dl, std::vector<float> d, std::vector<float> du,
                 std::vector<float>& b, int* info) {
    const int one = 1;
    sgtsv_(&n, &one, dl.data(), d.data(), du.data(), b.data(), &n, info);
}

/// The singular values of an m x n matrix stored by columns, in decreasing order.
template <class T>
std::vector<T> singularValues(int m, int n, std::vector<T> a) {
    std::vector<T> s(std::min(m, n));
    const char none = 'N';
    int one = 1;
    int info = 0;
    int lwork = std::max(1, 5 * std::max(m, n) + 5 * std::min(m, n));
    std::vector<T> work(lwork);
    T dummy = 0;
    if constexpr (std::same_as<T, double>) {
        dgesvd_(&none, &none, &m, &n, a.data(), &m, s.data(), &dummy, &one, &dummy, &one,
                work.data(), &lwork, &info);
    } else {
        sgesvd_(&none, &none, &m, &n, a.data(), &m, s.data(), &dummy, &one, &dummy, &one,
                work.data(), &lwork, &info);
    }
    return s;
}

/// The least-squares solution of minimum norm of A x = b, A m x n stored by columns, by a
/// factorization with column pivoting that counts as dependent what lies within `rcond` of the
/// span of the columns before; `rank` receives their number.
inline std::vector<double> minimumNormLeastSquares(int m, int n, std::vector<double> a,
                                                   const std::vector<double>& b, double rcond,
                                                   int* rank) {
    const int one = 1;
    const int ldb = std::max({1, m, n});
    std::vector<double> x(ldb);
    std::copy(b.begin(), b.end(), x.begin());
    std::vector<int> pivots(std::max(1, n));
    const int lwork = std::max(1, 4 * (m + n) + std::max(m, n) * (1 + n));
    std::vector<double> work(lwork);
    int info = 0;
    dgelsy_(&m, &n, &one, a.data(), &m, x.data(), &ldb, pivots.data(), &rcond, rank, work.data(),
            &lwork, &info);
    x.resize(n);
    return x;
}

}  // namespace numlib::lapack
