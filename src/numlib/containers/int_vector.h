// The vector of ints: index lists, permutations, and ascending lists used as sets.
#pragma once

#include "numlib/containers/vector_base.h"

namespace numlib {

class OrvVectorInt : public VectorBase<int> {
public:
    using VectorBase::VectorBase;

    /// Sets every element.
    OrvVectorInt& operator=(int c);

    /// Becomes a copy of the n elements of `v` from position i.
    void GetOrvVector(int n, int i, const OrvVectorInt& v);
    /// The elements at the listed positions.
    OrvVectorInt GetElementsByIndex(const OrvVectorInt& indices) const;

    Wide SumOfElements() const { return GetSumElements(); }
    /// The smallest element whose position is not in the ascending list `excluded`; the largest
    /// int if all are excluded, and 0 if the vector is empty.
    int MinExcept(const OrvVectorInt& excluded, int* position = nullptr) const;

    /// The first position of `a`, or 0.
    int Find(int a) const;
    /// The first value that occurs again later, or 0.
    int FindRepeatedValue() const;
    int FindRepeatedNonZeroValue() const;
    /// Returns whether `a` was absent.
    bool AppendIfNew(int a);

    // For ascending vectors

    /// The position of `a`, or 0; in the second form among the first `used` elements.
    int LocateInSorted(int a) const { return LocateInSorted(Size(), a); }
    int LocateInSorted(int used, int a) const;
    /// The position of `a`, or minus the number of elements below it.
    int FindInSorted(int a) const;
    /// These return whether they changed the vector.
    bool InsertInSortedIfNew(int a);
    bool DeleteValueInSorted(int a);
    /// As Merge, but a value present in both vectors is kept once.
    void MergeUnique(const OrvVectorInt& v);

    /// Resamples to newSize >= 2 elements along the broken line through the points (i, element
    /// i), truncating toward 0; the first and last elements stay. In containers/vector_stretch.cpp.
    void Stretch(int newSize);
};

/// The n elements of `v` from position i.
OrvVectorInt GetOrvVector(int n, int i, const OrvVectorInt& v);

/// Replaces a permutation of 1 .. n by its inverse. Anything else is fatal.
void InversePermutation(OrvVectorInt* v);

/// Whether two ascending vectors share a value. The search gives up on moving to an element above
/// `limit`; the first elements are compared whatever their size.
bool HaveCommonElement(const OrvVectorInt& a, const OrvVectorInt& b, int limit);

/// Collects the values up to `limit` that two ascending vectors share; returns whether there are
/// any.
bool GetCommonElements(const OrvVectorInt& a, const OrvVectorInt& b, OrvVectorInt* common,
                       int limit);

}  // namespace numlib
