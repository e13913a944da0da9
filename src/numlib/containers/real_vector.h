// The vector of floating-point numbers: parts, norms, normalisation and the dot product.
#pragma once

#include <concepts>

#include "numlib/containers/elementwise.h"
#include "numlib/containers/vector_base.h"

namespace numlib {

template <std::floating_point T>
class DenseMatrix;

template <std::floating_point T>
class RealVector : public VectorBase<T> {
public:
    using Traits = VectorTraits<T>;
    using VectorBase<T>::VectorBase;

    RealVector() = default;
    /// The first n elements of `v`.
    RealVector(int n, const RealVector& v);
    /// The n elements of `v` from position i.
    RealVector(int n, int i, const RealVector& v);

    /// Sets every element.
    RealVector& operator=(double c);
    /// Takes the elements of `A` row by row.
    RealVector& operator=(const DenseMatrix<T>& A);
    void CopyDataFromArray(int n, const T* values);

    /// Becomes a copy of the n elements of `v` from position i.
    void GetOrvVectorDouble(int n, int i, const RealVector& v);
    /// Overwrites the elements from position i with those of `v`.
    void SetOrvVectorDouble(int i, const RealVector& v);
    /// Equal steps from `first` to exactly `last`; does nothing to fewer than 2 elements.
    void SetEquallySpaced(double first, double last);

    /// The sum of the magnitudes.
    double Norm1() const;
    double SumAbs() const { return Norm1(); }
    /// The Euclidean norm; fatal for an empty vector.
    double Norm2() const { return SqrtSumSqr(this->Size(), this->GetHandle()); }
    /// The largest magnitude.
    double NormI() const { return this->MaxAbs(); }

    bool hasShapeOf(const RealVector& other) const { return this->Size() == other.Size(); }
    void takeShapeOf(const RealVector& other) { this->storage().resize(other.Size()); }
};

using OrvVectorDouble = RealVector<double>;
using OrvVector = RealVector<float>;

/// The n elements of `v` from position i.
template <class T>
RealVector<T> GetOrvVectorDouble(int n, int i, const RealVector<T>& v) {
    return computed<RealVector<T>>([&](auto* part) { part->GetOrvVectorDouble(n, i, v); });
}

/// The elements of `a`, then those of `b`.
template <class T>
RealVector<T> operator&&(const RealVector<T>& a, const RealVector<T>& b);

template <class T>
double Dot(const RealVector<T>& x, const RealVector<T>& y);

template <class T>
void TProduct(const RealVector<T>& x, const RealVector<T>& y, T* dot) {
    *dot = static_cast<T>(Dot(x, y));
}

template <class T>
double operator%(const RealVector<T>& x, const RealVector<T>& y) {
    return Dot(x, y);
}

// An empty vector is fatal in the next four.

/// Divides by the Euclidean norm, unless that is 0, and returns it.
template <class T>
double Normalize(RealVector<T>* v);

/// Returns the mean.
template <class T>
double SubtractMean(RealVector<T>* v);

/// `norm` is that of the centred vector.
template <class T>
void SubtractMeanAndNormalize(RealVector<T>* v, T* mean, T* norm);

template <class T>
double SubtractMeanAndNormalize(RealVector<T>* v) {
    T mean;
    T norm;
    SubtractMeanAndNormalize(v, &mean, &norm);
    return norm;
}

template <class T>
void Load(RealVector<T>* v, const std::string& fileName) {
    v->Load(fileName);
}

template <class T>
void Load(RealVector<T>* v, Binary, const std::string& fileName) {
    v->Load(binaryFile, fileName);
}

}  // namespace numlib
