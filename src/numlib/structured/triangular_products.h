// Arithmetic of the triangular matrices with dense matrices and vectors: sums, products,
// substitutions and products with inverses. R stands for a triangle of either kind, A, B and C for
// dense matrices. The result comes last or is the operand given by pointer; it may be one of the
// operands.
#pragma once

#include "numlib/containers/elementwise.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

template <class T, Triangle triangle>
using Triangular = TriangularMatrix<T, triangle>;

// Two triangles of one kind: the element-wise arithmetic of elementwise.h, but for the words of
// a failure. A sum or difference into one of its operands is reported as the operator that it
// becomes, "+=" or "-=", and the binary minus as "-".

template <class T, Triangle t>
void Sum(const Triangular<T, t>& A, const Triangular<T, t>& B, Triangular<T, t>* C) {
    const bool inPlace = C == &A || C == &B;
    elementwise::add(A, B, C, inPlace ? kind::op : kind::function, inPlace ? "+=" : "Sum");
}

template <class T, Triangle t>
void Difference(const Triangular<T, t>& A, const Triangular<T, t>& B, Triangular<T, t>* C) {
    const bool intoFirst = C == &A && C != &B;
    elementwise::subtract(A, B, C, intoFirst ? kind::op : kind::function,
                          intoFirst ? "-=" : "Difference");
}

template <class T, Triangle t>
Triangular<T, t> operator-(const Triangular<T, t>& A, const Triangular<T, t>& B) {
    return computed<Triangular<T, t>>(
        [&](auto* C) { elementwise::subtract(A, B, C, kind::op, "-"); });
}

// Sums and differences with a square dense matrix of the same order; the result is dense.

template <class T, Triangle t>
void Sum(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);

template <class T, Triangle t>
void Sum(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    Sum(*A, R, A);
}

template <class T, Triangle t>
void Sum(const Triangular<T, t>& R, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    Sum(A, R, C);
}

template <class T, Triangle t>
void Sum(const Triangular<T, t>& R, DenseMatrix<T>* A) {
    Sum(*A, R, A);
}

template <class T, Triangle t>
void Difference(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);

template <class T, Triangle t>
void Difference(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    Difference(*A, R, A);
}

/// R - A: -A outside the triangle.
template <class T, Triangle t>
void Difference(const Triangular<T, t>& R, const DenseMatrix<T>& A, DenseMatrix<T>* C);

template <class T, Triangle t>
void Difference(const Triangular<T, t>& R, DenseMatrix<T>* A) {
    Difference(R, *A, A);
}

// A lower and an upper triangle of the same order into a dense matrix: each gives its side of
// the diagonal, and both the diagonal.

template <class T>
void Sum(const Triangular<T, Triangle::lower>& L, const Triangular<T, Triangle::upper>& R,
         DenseMatrix<T>* C);
template <class T>
void Sum(const Triangular<T, Triangle::upper>& R, const Triangular<T, Triangle::lower>& L,
         DenseMatrix<T>* C);
template <class T>
void Difference(const Triangular<T, Triangle::lower>& L, const Triangular<T, Triangle::upper>& R,
                DenseMatrix<T>* C);
template <class T>
void Difference(const Triangular<T, Triangle::upper>& R, const Triangular<T, Triangle::lower>& L,
                DenseMatrix<T>* C);

// Products with a dense matrix: A R, R B, A^T R, R^T B, A R^T, R B^T. The sums run over the
// triangle only, in increasing k, in double.

template <class T, Triangle t>
void Product(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void Product(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void TProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T, Triangle t>
void Product(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    Product(*A, R, A);
}
template <class T, Triangle t>
void Product(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    Product(R, *B, B);
}
template <class T, Triangle t>
void TProduct(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    TProduct(*A, R, A);
}
template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    TProduct(R, *B, B);
}
template <class T, Triangle t>
void ProductT(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    ProductT(*A, R, A);
}
template <class T, Triangle t>
void ProductT(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    ProductT(R, *B, B);
}

/// The product of two triangles of one kind, again such a triangle.
template <class T, Triangle t>
Triangular<T, t> operator*(const Triangular<T, t>& R1, const Triangular<T, t>& R2);

// Products with a vector

template <class T, Triangle t>
void Product(const Triangular<T, t>& R, const RealVector<T>& x, RealVector<T>* y);

template <class T, Triangle t>
void Product(const Triangular<T, t>& R, RealVector<T>* x) {
    Product(R, *x, x);
}

template <class T, Triangle t>
RealVector<T> operator*(const Triangular<T, t>& R, const RealVector<T>& x);

/// y = R^T x. In single precision each partial sum is rounded to float.
template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, const RealVector<T>& x, RealVector<T>* y);

template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, RealVector<T>* x) {
    TProduct(R, *x, x);
}

template <class T, Triangle t>
RealVector<T> operator%(const Triangular<T, t>& R, const RealVector<T>& x) {
    return computed<RealVector<T>>([&](auto* y) { TProduct(R, x, y); });
}

// R x = b and R^T x = b by substitution, for a vector or for each column of a matrix. A zero on
// the diagonal gives 0 for its unknown, with a note in the print file, and the substitution goes
// on. Solve starts at the last (upper) or first (lower) element of b that is not 0.

template <class T, Triangle t>
void Solve(const Triangular<T, t>& R, RealVector<T>* bx);
template <class T, Triangle t>
void Solve(const Triangular<T, t>& R, DenseMatrix<T>* BX);
template <class T, Triangle t>
void TransposeSolve(const Triangular<T, t>& R, RealVector<T>* bx);
template <class T, Triangle t>
void TransposeSolve(const Triangular<T, t>& R, DenseMatrix<T>* BX);

template <class T, Triangle t, class Values>
void Solve(const Triangular<T, t>& R, const Values& b, Values* x) {
    if (x != &b) *x = b;
    Solve(R, x);
}

template <class T, Triangle t, class Values>
void TransposeSolve(const Triangular<T, t>& R, const Values& b, Values* x) {
    if (x != &b) *x = b;
    TransposeSolve(R, x);
}

// Products with the inverse of the triangle, by substitution; the inverse is never formed.

template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, const RealVector<T>& b, RealVector<T>* x);
template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, RealVector<T>* bx) {
    Solve(R, bx);
}
template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, const RealVector<T>& b, RealVector<T>* x);
template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, RealVector<T>* bx) {
    TransposeSolve(R, bx);
}

/// R^-1 B
template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    Solve(R, B);
}
/// R^-T B
template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, DenseMatrix<T>* B);
/// A R^-1
template <class T, Triangle t>
void ProductI(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductI(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    ProductI(*A, R, A);
}
/// A R^-T
template <class T, Triangle t>
void ProductIT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductIT(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    ProductIT(*A, R, A);
}
/// R^-1 B^T
template <class T, Triangle t>
void IProductT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void IProductT(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    IProductT(R, *B, B);
}
/// A^T R^-1
template <class T, Triangle t>
void TProductI(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void TProductI(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    TProductI(*A, R, A);
}

// Products with the inverse of the dense matrix, through a dense copy of the triangle and a
// Gauss factorization of a copy of the dense matrix (factored/inverse_products.h).

/// A^-1 R
template <class T, Triangle t>
void IProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void IProduct(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    IProduct(*A, R, A);
}
/// R B^-1
template <class T, Triangle t>
void ProductI(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductI(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    ProductI(R, *B, B);
}
/// A^-T R
template <class T, Triangle t>
void ITProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void ITProduct(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    ITProduct(*A, R, A);
}
/// R B^-T
template <class T, Triangle t>
void ProductIT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void ProductIT(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    ProductIT(R, *B, B);
}
/// A^-1 R^T
template <class T, Triangle t>
void IProductT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C);
template <class T, Triangle t>
void IProductT(DenseMatrix<T>* A, const Triangular<T, t>& R) {
    IProductT(*A, R, A);
}
/// R^T B^-1
template <class T, Triangle t>
void TProductI(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T, Triangle t>
void TProductI(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    TProductI(R, *B, B);
}

}  // namespace numlib
