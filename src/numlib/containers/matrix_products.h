// Products and powers of dense matrices. A "T" before or after "Product" transposes that factor.
// The result comes last or is the operand given by pointer; it may be one of the operands.
#pragma once

#include "numlib/containers/dense_matrix.h"

namespace numlib {

// A B

template <class T>
void Product(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void Product(DenseMatrix<T>* A, const DenseMatrix<T>& B);

template <class T>
void Product(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    Product(A, *B, B);
}

/// Squares `A`.
template <class T>
void Product(DenseMatrix<T>* A) {
    Product(*A, *A, A);
}

template <class T>
DenseMatrix<T>& operator*=(DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    Product(&A, B);
    return A;
}

template <class T>
DenseMatrix<T> operator*(const DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    return computed<DenseMatrix<T>>([&](auto* C) { Product(A, B, C); });
}

// A^T B

template <class T>
void TProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void TProduct(DenseMatrix<T>* A, const DenseMatrix<T>& B);

template <class T>
void TProduct(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    TProduct(A, *B, B);
}

template <class T>
DenseMatrix<T>& operator%=(DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    TProduct(&A, B);
    return A;
}

template <class T>
DenseMatrix<T> operator%(const DenseMatrix<T>& A, const DenseMatrix<T>& B) {
    return computed<DenseMatrix<T>>([&](auto* C) { TProduct(A, B, C); });
}

// A B^T

template <class T>
void ProductT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void ProductT(DenseMatrix<T>* A, const DenseMatrix<T>& B);

template <class T>
void ProductT(const DenseMatrix<T>& A, DenseMatrix<T>* B);

// A^T A and A A^T in place, in single precision only. A square A^T A gives the warning "QUI".

template <SinglePrecision T>
void TProduct(DenseMatrix<T>* A) {
    TProduct(A, *A);
}

template <SinglePrecision T>
void ProductT(DenseMatrix<T>* A) {
    ProductT(A, *A);
}

/// Raises a square matrix to the power n >= 1.
template <class T>
void OrvPowInt(DenseMatrix<T>* A, int n);

}  // namespace numlib
