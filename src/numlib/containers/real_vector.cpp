// The vector of floating-point numbers: parts, norms, normalisation and the dot product.
#include "numlib/containers/real_vector.h"

#include <cmath>

#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/vector_statistics.h"
#include "numlib/core/constants.h"

namespace numlib {

template <std::floating_point T>
RealVector<T>::RealVector(int n, const RealVector& v) {
    if (n > 0) this->storage().assign(v.part(n, 1, Traits::leadingPartLabel));
}

template <std::floating_point T>
RealVector<T>::RealVector(int n, int i, const RealVector& v) {
    if (n > 0) this->storage().assign(v.part(n, i, Traits::innerPartLabel));
}

template <std::floating_point T>
RealVector<T>& RealVector<T>::operator=(double c) {
    this->storage().fill(narrowTo<T>(c));
    return *this;
}

template <std::floating_point T>
RealVector<T>& RealVector<T>::operator=(const DenseMatrix<T>& A) {
    this->storage().assign(A.elements());
    return *this;
}

template <std::floating_point T>
void RealVector<T>::CopyDataFromArray(int n, const T* values) {
    this->storage().assign(std::span(values, std::max(n, 0)));
}

template <std::floating_point T>
void RealVector<T>::GetOrvVectorDouble(int n, int i, const RealVector& v) {
    this->storage().assign(v.part(n, i, Traits::subVectorLabel));
}

template <std::floating_point T>
void RealVector<T>::SetOrvVectorDouble(int i, const RealVector& v) {
    if (!this->holds(i) || v.Size() > this->Size() - i + 1) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, Traits::setSubVectorLabel);
    }
    const Operand<T> source(v.elements(), this->elements());
    std::copy_n(source.data(), v.Size(), &(*this)[i]);
}

template <std::floating_point T>
void RealVector<T>::SetEquallySpaced(double first, double last) {
    const int n = this->Size();
    if (n < 2) return;
    const double step = (last - first) / (n - 1);
    RealVector& v = *this;
    v[1] = narrowTo<T>(first);
    for (int i = 2; i < n; ++i) v[i] = narrowTo<T>(v[i - 1] + step);
    v[n] = narrowTo<T>(last);
}

template <std::floating_point T>
double RealVector<T>::Norm1() const {
    double sum = 0.0;
    for (const T x : this->elements()) sum += std::abs(x);
    return sum;
}

template <class T>
RealVector<T> operator&&(const RealVector<T>& a, const RealVector<T>& b) {
    RealVector<T> joined(uninitialized, a.Size() + b.Size());
    std::ranges::copy(b.elements(), std::ranges::copy(a.elements(), joined.GetHandle()).out);
    return joined;
}

template <class T>
double Dot(const RealVector<T>& x, const RealVector<T>& y) {
    if (x.Size() != y.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, "TProduct");
    }
    return OrvArrayDot(x.Size(), x.GetHandle(), y.GetHandle());
}

template <class T>
double Normalize(RealVector<T>* v) {
    const double norm = v->Norm2();
    if (norm != 0.0) Division(v, norm);
    return norm;
}

template <class T>
double SubtractMean(RealVector<T>* v) {
    if (v->Size() == 0) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, "SubtractMean");
    }
    // The mean of finite elements is finite, even where their plain sum overflows; a difference
    // beyond the float range saturates.
    const T mean = Mean(*v);
    for (T& x : v->elements()) x = narrowTo<T>(double{x} - mean);
    return mean;
}

template <class T>
void SubtractMeanAndNormalize(RealVector<T>* v, T* mean, T* norm) {
    if (v->Size() > 0) *mean = static_cast<T>(SubtractMean(v));
    *norm = static_cast<T>(Normalize(v));  // reports an empty vector
}

template class RealVector<double>;
template OrvVectorDouble operator&&(const OrvVectorDouble&, const OrvVectorDouble&);
template double Dot(const OrvVectorDouble&, const OrvVectorDouble&);
template double Normalize(OrvVectorDouble*);
template double SubtractMean(OrvVectorDouble*);
template void SubtractMeanAndNormalize(OrvVectorDouble*, double*, double*);

template class RealVector<float>;
template OrvVector operator&&(const OrvVector&, const OrvVector&);
template double Dot(const OrvVector&, const OrvVector&);
template double Normalize(OrvVector*);
template double SubtractMean(OrvVector*);
template void SubtractMeanAndNormalize(OrvVector*, float*, float*);

}  // namespace numlib
