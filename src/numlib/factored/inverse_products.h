// Products with the inverse of a square matrix, each through a Gauss factorization of a copy.
// The result comes last or is the operand given by pointer; it may be one of the operands.
// To solve several systems with one matrix, keep a factorization instead.
#pragma once

#include "numlib/containers/dense_matrix.h"

namespace numlib {

// A^-1 b

template <class T>
void IProduct(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x);

template <class T>
void IProduct(const DenseMatrix<T>& A, RealVector<T>* bx) {
    IProduct(A, *bx, bx);
}

// A^-T b

template <class T>
void ITProduct(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x);

template <class T>
void ITProduct(const DenseMatrix<T>& A, RealVector<T>* bx) {
    ITProduct(A, *bx, bx);
}

// The names of the single-precision vector: A^-1 b and A^-T b

template <class T>
requires std::same_as<T, float>
void Solve(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x) {
    IProduct(A, b, x);
}

template <class T>
requires std::same_as<T, float>
void Solve(const DenseMatrix<T>& A, RealVector<T>* bx) {
    IProduct(A, *bx, bx);
}

template <class T>
requires std::same_as<T, float>
void TransposeSolve(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x) {
    ITProduct(A, b, x);
}

template <class T>
requires std::same_as<T, float>
void TransposeSolve(const DenseMatrix<T>& A, RealVector<T>* bx) {
    ITProduct(A, *bx, bx);
}

// A^-1 B

template <class T>
void IProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void IProduct(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    IProduct(*A, B, A);
}

template <class T>
void IProduct(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    IProduct(A, *B, B);
}

// A B^-1

template <class T>
void ProductI(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void ProductI(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    ProductI(*A, B, A);
}

template <class T>
void ProductI(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    ProductI(A, *B, B);
}

// A^-T B

template <class T>
void ITProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void ITProduct(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    ITProduct(*A, B, A);
}

template <class T>
void ITProduct(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    ITProduct(A, *B, B);
}

// A B^-T

template <class T>
void ProductIT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void ProductIT(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    ProductIT(*A, B, A);
}

template <class T>
void ProductIT(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    ProductIT(A, *B, B);
}

// A^-1 B^T

template <class T>
void IProductT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void IProductT(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    IProductT(*A, B, A);
}

template <class T>
void IProductT(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    IProductT(A, *B, B);
}

// A^T B^-1

template <class T>
void TProductI(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void TProductI(DenseMatrix<T>* A, const DenseMatrix<T>& B) {
    TProductI(*A, B, A);
}

template <class T>
void TProductI(const DenseMatrix<T>& A, DenseMatrix<T>* B) {
    TProductI(A, *B, B);
}

}  // namespace numlib
