// The vector of floating-point numbers: parts, norms, normalisation and the dot product.
#pragma once

#include <concepts>
#include <type_traits>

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

    /// Resamples to m >= 2 elements along the smooth curve of shape 0.5 through the points
    /// (i, element i); the first and last elements stay. In containers/vector_stretch.cpp.
    void Stretch(int m);
    /// Takes the elements as values at the abscissas xOld, and becomes the values at xNew along
    /// the smooth curve of shape s; both must start and end at the same abscissas.
    void Stretch(const RealVector& xOld, const RealVector& xNew, T s);

    /// Writes the statistics report to the print file. In containers/vector_statistics.cpp.
    void OrvVectorDoubleStatistics(const char* caption) const requires DoublePrecision<T>;
    void OrvVectorStatistics(const char* caption) const requires SinglePrecision<T>;

    bool hasShapeOf(const RealVector& other) const { return this->Size() == other.Size(); }
    void takeShapeOf(const RealVector& other) { this->storage().resize(other.Size()); }

    // The single-precision names of the members above and of those of VectorBase.

    void GetOrvVector(int n, int i, const RealVector& v) requires SinglePrecision<T> {
        GetOrvVectorDouble(n, i, v);
    }
    void SetOrvVector(int i, const RealVector& v) requires SinglePrecision<T> {
        SetOrvVectorDouble(i, v);
    }
    void CopyFromArray(int n, const T* values) requires SinglePrecision<T> {
        CopyDataFromArray(n, values);
    }
    void SetLinearSpacing(double first, double last) requires SinglePrecision<T> {
        SetEquallySpaced(first, last);
    }
    int CheckSorted() const requires SinglePrecision<T> { return this->CheckSorting(); }
    int Locate(T x) const requires SinglePrecision<T> { return this->BinarySearch(x); }
    int Locate(int used, T x) const requires SinglePrecision<T> {
        return this->BinarySearch(used, x);
    }
    int InsertElementInSortedVector(T x) requires SinglePrecision<T> {
        return this->InsertInSorted(x);
    }
    int InsertElementInSortedBuffer(int used, T x) requires SinglePrecision<T> {
        return this->InsertInSorted(used, x);
    }
    void InsertElement(int position, double x) requires SinglePrecision<T> {
        this->Insert(position, x);
    }
    void InsertElements(int position, const RealVector& v) requires SinglePrecision<T> {
        this->Insert(position, v);
    }
    void DeleteFirstNElements(int k) requires SinglePrecision<T> { this->DeleteFirstElements(k); }
    void DeleteLastNElements(int k) requires SinglePrecision<T> { this->DeleteLastElements(k); }
    void DeleteFirstAndLastNElements(int k) requires SinglePrecision<T> {
        this->DeleteFirstAndLastElements(k);
    }
    void DeleteEveryNthElement(int k) requires SinglePrecision<T> {
        this->DeleteEveryKthElement(k);
    }
    void ShiftRightInsert(double x) requires SinglePrecision<T> { this->ShiftRightAndSetFirst(x); }
    void ShiftLeftInsert(double x) requires SinglePrecision<T> { this->ShiftLeftAndSetLast(x); }
};

using OrvVectorDouble = RealVector<double>;
using OrvVector = RealVector<float>;

/// The n elements of `v` from position i.
template <class T>
RealVector<T> GetOrvVectorDouble(int n, int i, const RealVector<T>& v) {
    return computed<RealVector<T>>([&](auto* part) { part->GetOrvVectorDouble(n, i, v); });
}

/// yNew = the values at the abscissas xNew of the smooth curve of shape s through (xOld, yOld);
/// in containers/vector_stretch.cpp.
template <class T>
void Stretch(const RealVector<T>& xOld, const RealVector<T>& yOld, const RealVector<T>& xNew,
             RealVector<T>* yNew, std::type_identity_t<T> s);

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

// The single-precision names of the functions above.

template <SinglePrecision T>
RealVector<T> GetOrvVector(int n, int i, const RealVector<T>& v) {
    return GetOrvVectorDouble(n, i, v);
}

template <SinglePrecision T>
RealVector<T> Concatenate(const RealVector<T>& a, const RealVector<T>& b) {
    return a && b;
}

template <SinglePrecision T>
int Locate(const RealVector<T>& v, T x) {
    return v.BinarySearch(x);
}

template <SinglePrecision T>
T Center(RealVector<T>* v) {
    return static_cast<T>(SubtractMean(v));
}

template <SinglePrecision T>
T CenterAndNormalize(RealVector<T>* v) {
    return static_cast<T>(SubtractMeanAndNormalize(v));
}

template <SinglePrecision T>
void CenterAndNormalize(RealVector<T>* v, T* mean, T* norm) {
    SubtractMeanAndNormalize(v, mean, norm);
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
