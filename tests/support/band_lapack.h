// LAPACK's band LU, as an independent check of the library's band Gauss, in tests and benchmarks.
// Matrices are stored by columns with ldab >= 2 kl + ku + 1, A(i, j) at ab[kl + ku + i - j +
// (j - 1) ldab] for 1-based i and j; pivots count from 1.
#pragma once

extern "C" {

void dgbsv_(const int* n, const int* kl, const int* ku, const int* columns, double* ab,
            const int* ldab, int* pivots, double* b, const int* ldb, int* info);
void sgbsv_(const int* n, const int* kl, const int* ku, const int* columns, float* ab,
            const int* ldab, int* pivots, float* b, const int* ldb, int* info);
void dgbtrf_(const int* m, const int* n, const int* kl, const int* ku, double* ab, const int* ldab,
             int* pivots, int* info);
void dgbtrs_(const char* transpose, const int* n, const int* kl, const int* ku, const int* columns,
             const double* ab, const int* ldab, const int* pivots, double* b, const int* ldb,
             int* info);
}

namespace support {

/// The LAPACK routine for the element type.
inline void gbsv(const int* n, const int* kl, const int* ku, const int* columns, double* ab,
                 const int* ldab, int* pivots, double* b, const int* ldb, int* info) {
    dgbsv_(n, kl, ku, columns, ab, ldab, pivots, b, ldb, info);
}
inline void gbsv(const int* n, const int* kl, const int* ku, const int* columns, float* ab,
                 const int* ldab, int* pivots, float* b, const int* ldb, int* info) {
    sgbsv_(n, kl, ku, columns, ab, ldab, pivots, b, ldb, info);
}

}  // namespace support
