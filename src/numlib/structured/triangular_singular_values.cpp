// What the triangular matrices take from the singular values of a dense copy: the condition number
// of the double ones, the 2-norm of the single-precision ones.
#include "numlib/factored/singular_value_decomposition.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {
namespace {

template <class T, Triangle triangle>
void decompose(const TriangularMatrix<T, triangle>& R, FactoredSVD<T>* F) {
    DenseMatrix<T> dense(R);
    ReplaceOrvMatrixWithOrvFactored(&dense, F);
}

}  // namespace

template <std::floating_point T, Triangle triangle>
double TriangularMatrix<T, triangle>::ConditionNumber() const requires std::same_as<T, double> {
    FactoredSVD<T> F;
    decompose(*this, &F);
    return F.GetConditionNumber();
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::Norm2() const requires std::same_as<T, float> {
    FactoredSVD<T> F;
    decompose(*this, &F);
    return F.GetLargestSingularValue();
}

template double TriangularMatrix<double, Triangle::upper>::ConditionNumber() const;
template double TriangularMatrix<double, Triangle::lower>::ConditionNumber() const;
template float TriangularMatrix<float, Triangle::upper>::Norm2() const;
template float TriangularMatrix<float, Triangle::lower>::Norm2() const;

}  // namespace numlib
