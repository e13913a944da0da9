// Products of a dense matrix and a vector, and of two vectors into a matrix.
#include "numlib/containers/matrix_vector_products.h"

#include "numlib/core/constants.h"

namespace numlib {
namespace {

/// Runs `compute` on `y`, or on a local vector if writing `y` would disturb `A` or `x`.
template <class T, class Compute>
void computeApart(const DenseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y,
                  Compute compute) {
    if (overlap(y->elements(), x.elements()) || overlap(y->elements(), A.elements())) {
        *y = computed<RealVector<T>>(compute);
    } else {
        compute(y);
    }
}

/// y += factor x
template <class T>
void addMultiple(double factor, const T* x, std::span<T> y) {
    for (std::size_t j = 0; j < y.size(); ++j) y[j] = narrowTo<T>(y[j] + factor * x[j]);
}

}  // namespace

template <class T>
void Product(const DenseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    if (A.numColumns() != x.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, VectorTraits<T>::productKind,
             "Product");
    }
    computeApart(A, x, y, [&](RealVector<T>* result) {
        result->storage().resize(A.numRows());
        for (int i = 0; i < A.numRows(); ++i) {
            result->elements()[i] =
                static_cast<T>(OrvArrayDot(x.Size(), A.rowAt(i).data(), x.GetHandle()));
        }
    });
}

template <class T>
void TProduct(const DenseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    if (A.numRows() != x.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, "%TProduct");
    }
    computeApart(A, x, y, [&](RealVector<T>* result) {
        ChangeDimensions(A.numColumns(), result);
        for (int i = 0; i < A.numRows(); ++i) {
            addMultiple(x.elements()[i], A.rowAt(i).data(), result->elements());
        }
    });
}

template <class T>
void ProductT(const RealVector<T>& x, const RealVector<T>& y, DenseMatrix<T>* A) {
    const Operand<T> column(x.elements(), A->elements());
    const Operand<T> row(y.elements(), A->elements());
    A->reshape(x.Size(), y.Size());
    for (int i = 0; i < A->numRows(); ++i) {
        const std::span<T> result = A->rowAt(i);
        const double factor = column[i];
        for (int j = 0; j < A->numColumns(); ++j) result[j] = narrowTo<T>(factor * row[j]);
    }
}

template <class T>
void SumRankOne(const RealVector<T>& u, const RealVector<T>& v, DenseMatrix<T>* A) {
    if (!A->isSquare() || u.Size() != A->numRows() || v.Size() != A->numRows()) {
        fail(MatrixTraits<T>::classText, reason::dimensionCheck, kind::function, "SumRankOne");
    }
    const Operand<T> column(u.elements(), A->elements());
    const Operand<T> row(v.elements(), A->elements());
    for (int i = 0; i < A->numRows(); ++i) addMultiple(column[i], row.data(), A->rowAt(i));
}

template void Product(const OrvMatrixDouble&, const OrvVectorDouble&, OrvVectorDouble*);
template void TProduct(const OrvMatrixDouble&, const OrvVectorDouble&, OrvVectorDouble*);
template void ProductT(const OrvVectorDouble&, const OrvVectorDouble&, OrvMatrixDouble*);
template void SumRankOne(const OrvVectorDouble&, const OrvVectorDouble&, OrvMatrixDouble*);

template void Product(const OrvMatrix&, const OrvVector&, OrvVector*);
template void TProduct(const OrvMatrix&, const OrvVector&, OrvVector*);
template void ProductT(const OrvVector&, const OrvVector&, OrvMatrix*);
template void SumRankOne(const OrvVector&, const OrvVector&, OrvMatrix*);

}  // namespace numlib
