// Products with the inverse of a square matrix, each through a Gauss factorization of a copy.
#include "numlib/factored/inverse_products.h"

#include "numlib/factored/gauss.h"

namespace numlib {

// Each factorization takes its copy before the result, which may be the same matrix, is written.

template <class T>
void IProduct(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x) {
    FactoredGauss<T> factors(A);
    Solve(&factors, b, x);
}

template <class T>
void ITProduct(const DenseMatrix<T>& A, const RealVector<T>& b, RealVector<T>* x) {
    FactoredGauss<T> factors(A);
    TransposeSolve(&factors, b, x);
}

template <class T>
void IProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    FactoredGauss<T> factors(A);
    Solve(&factors, B, C);
}

template <class T>
void ITProduct(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    FactoredGauss<T> factors(A);
    TransposeSolve(&factors, B, C);
}

template <class T>
void IProductT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    FactoredGauss<T> factors(A);
    *C = B;
    Transpose(C);
    Solve(&factors, C);
}

// An inverse on the right is the transpose of a product with one on the left.

template <class T>
void ProductI(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    DenseMatrix<T> transposed = A;
    Transpose(&transposed);
    TProductI(transposed, B, C);
}

template <class T>
void ProductIT(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    IProductT(B, A, C);
    Transpose(C);
}

template <class T>
void TProductI(const DenseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ITProduct(B, A, C);
    Transpose(C);
}

template void IProduct(const OrvMatrixDouble&, const OrvVectorDouble&, OrvVectorDouble*);
template void ITProduct(const OrvMatrixDouble&, const OrvVectorDouble&, OrvVectorDouble*);
template void IProduct(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProductT(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductI(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductIT(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProductI(const OrvMatrixDouble&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProduct(const OrvMatrix&, const OrvVector&, OrvVector*);
template void ITProduct(const OrvMatrix&, const OrvVector&, OrvVector*);
template void IProduct(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void ITProduct(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void IProductT(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void ProductI(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void ProductIT(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);
template void TProductI(const OrvMatrix&, const OrvMatrix&, OrvMatrix*);

}  // namespace numlib
