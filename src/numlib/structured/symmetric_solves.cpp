// The products of the symmetric matrix with its inverse, and its systems, through a symmetric
// factorization with interchanges of a copy of it. The dense operand is transposed where the
// formula needs it.
#include "numlib/factored/symmetric_factorizations.h"
#include "numlib/structured/symmetric_matrix.h"

namespace numlib {

template <class T>
void IProduct(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    FactoredSymmetric<T> factors(S);
    Solve(&factors, B, C);
}

template <class T>
void IProduct(const SymmetricMatrix<T>& S, DenseMatrix<T>* B) {
    FactoredSymmetric<T> factors(S);
    Solve(&factors, B);
}

template <class T>
void ProductI(const DenseMatrix<T>& B, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) {
    FactoredSymmetric<T> factors(S);
    if (C != &B) *C = B;
    Transpose(C);
    Solve(&factors, C);
    Transpose(C);
}

template <class T>
void IProductT(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    FactoredSymmetric<T> factors(S);
    if (C != &B) *C = B;
    Transpose(C);
    Solve(&factors, C);
}

template <class T>
void TProductI(const DenseMatrix<T>& B, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) {
    FactoredSymmetric<T> factors(S);
    if (C != &B) *C = B;
    Solve(&factors, C);
    Transpose(C);
}

template <class T>
void solveSymmetric(const SymmetricMatrix<T>& S, const RealVector<T>& b, RealVector<T>* x) {
    FactoredSymmetric<T> factors(S);
    Solve(&factors, b, x);
}

#define NUMLIB_SYMMETRIC_SOLVES(T)                                                              \
    template void IProduct(const SymmetricMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*);  \
    template void IProduct(const SymmetricMatrix<T>&, DenseMatrix<T>*);                         \
    template void ProductI(const DenseMatrix<T>&, const SymmetricMatrix<T>&, DenseMatrix<T>*);  \
    template void IProductT(const SymmetricMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*); \
    template void TProductI(const DenseMatrix<T>&, const SymmetricMatrix<T>&, DenseMatrix<T>*); \
    template void solveSymmetric(const SymmetricMatrix<T>&, const RealVector<T>&, RealVector<T>*)

NUMLIB_SYMMETRIC_SOLVES(double);
NUMLIB_SYMMETRIC_SOLVES(float);

}  // namespace numlib
