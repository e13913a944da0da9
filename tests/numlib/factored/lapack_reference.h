// LAPACK's routines, as an independent reference for the factorizations, in both precisions.
// Matrices are stored by columns. Call them under records::MaskedFloatingPointFaults.
#pragma once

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

}  // namespace numlib::lapack
