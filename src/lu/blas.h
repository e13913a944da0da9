// The BLAS and LAPACK routines in use. Matrices are stored by columns and pivots count from 1.
// Their kernels may raise spurious faults: call them under records::MaskedFloatingPointFaults.
#pragma once

extern "C" {

/// C := alpha op(A) op(B) + beta C, where op transposes for "T" and does not for "N".
void dgemm_(const char* transposeA, const char* transposeB, const int* m, const int* n,
            const int* k, const double* alpha, const double* a, const int* lda, const double* b,
            const int* ldb, const double* beta, double* c, const int* ldc);

/// P A = L U in place; `info` is 0 or the number of the first zero pivot.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* pivots, int* info);

/// Solves op(A) X = B in place with the factors of dgetrf_.
void dgetrs_(const char* transpose, const int* n, const int* columns, const double* a,
             const int* lda, const int* pivots, double* b, const int* ldb, int* info);

/// Replaces the factors of dgetrf_ by the inverse; `work` holds at least n values.
void dgetri_(const int* n, double* a, const int* lda, const int* pivots, double* work,
             const int* workSize, int* info);
}
