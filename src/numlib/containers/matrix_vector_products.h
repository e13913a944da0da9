// Products of a dense matrix and a vector, and of two vectors into a matrix.
// A vector may be both operand and result, or an alias into the matrix.
#pragma once

#include "numlib/containers/dense_matrix.h"

namespace numlib {

/// y = A x
template <class T>
void Product(const DenseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);

template <class T>
void Product(const DenseMatrix<T>& A, RealVector<T>* x) {
    Product(A, *x, x);
}

template <class T>
RealVector<T> operator*(const DenseMatrix<T>& A, const RealVector<T>& x) {
    return computed<RealVector<T>>([&](auto* y) { Product(A, x, y); });
}

/// y = A^T x
template <class T>
void TProduct(const DenseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);

template <class T>
void TProduct(const DenseMatrix<T>& A, RealVector<T>* x) {
    TProduct(A, *x, x);
}

template <class T>
RealVector<T> operator%(const DenseMatrix<T>& A, const RealVector<T>& x) {
    return computed<RealVector<T>>([&](auto* y) { TProduct(A, x, y); });
}

/// A = x y^T
template <class T>
void ProductT(const RealVector<T>& x, const RealVector<T>& y, DenseMatrix<T>* A);

template <class T>
DenseMatrix<T> ProductT(const RealVector<T>& x, const RealVector<T>& y) {
    return computed<DenseMatrix<T>>([&](auto* A) { ProductT(x, y, A); });
}

/// A += u v^T, for a square A.
template <class T>
void SumRankOne(const RealVector<T>& u, const RealVector<T>& v, DenseMatrix<T>* A);

/// A += (c u) v^T
template <class T>
void SumRankOne(double c, const RealVector<T>& u, const RealVector<T>& v, DenseMatrix<T>* A) {
    SumRankOne(c * u, v, A);
}

/// A += (u / d) v^T
template <class T>
void SumRankOne(const RealVector<T>& u, const RealVector<T>& v, double d, DenseMatrix<T>* A) {
    SumRankOne(u / d, v, A);
}

}  // namespace numlib
