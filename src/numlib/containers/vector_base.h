// What vectors of every element type share: storage, access, searching, editing and files.
// Indices and positions count from 1; spans and handles count from 0.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

#include "numlib/containers/container_file.h"
#include "numlib/containers/storage.h"
#include "numlib/containers/traits.h"
#include "numlib/core/errors.h"
#include "numlib/core/object.h"

namespace numlib {

class OrvVectorInt;

/// A size below 1 gives the empty vector. Assignment keeps the object's number and, if the size
/// stays, its memory. Any change of an alias's size is fatal.
template <class T>
class VectorBase : public OrvObject, public Numbered<VectorBase<T>> {
public:
    using Element = T;
    using Traits = VectorTraits<T>;
    using Scalar = typename Traits::Scalar;
    using Wide = typename Traits::Wide;

    VectorBase() : VectorBase(uninitialized, 0) {}
    VectorBase(Uninitialized, int n) : storage_(Traits::classText, n) {}
    /// n zeros.
    explicit VectorBase(int n);
    VectorBase(std::initializer_list<Scalar> values);
    VectorBase(int n, const T* values);
    explicit VectorBase(const std::string& fileName);
    VectorBase(Binary, const std::string& fileName);

    /// Starts afresh under a new number, with n unset elements or with the first n of `v`.
    void Initialize(int n);
    void Initialize(int n, const VectorBase& v);

    // Access

    int Size() const { return storage_.size(); }
    /// Checked.
    T& operator()(int i) { return storage_.data()[offsetOf(i, kind::op, "()")]; }
    T operator()(int i) const { return storage_.data()[offsetOf(i, kind::op, "()")]; }
    T GetValue(int i) const {
        return elements()[offsetOf(i, kind::function, Traits::getValueLabel)];
    }
    void SetValue(int i, T x) { elements()[offsetOf(i, kind::function, "SetValue")] = x; }
    /// Unchecked.
    T& operator[](int i) { return storage_.data()[i - 1]; }
    const T& operator[](int i) const { return storage_.data()[i - 1]; }
    /// The address of element 1.
    T* GetHandle() { return storage_.data(); }
    const T* GetHandle() const { return storage_.data(); }
    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }
    Storage<T>& storage() { return storage_; }

    /// Becomes an alias of the n elements of `v` from position i. It must not be used after `v`
    /// has been resized or destroyed.
    void UseSubVectorAsVector(int n, int i, VectorBase& v);

    // Comparisons. With a scalar: whether there are elements and all of them compare so.

    /// Byte for byte, so +0 and -0 differ.
    friend bool operator==(const VectorBase& a, const VectorBase& b) {
        return a.storage_ == b.storage_;
    }
    bool operator==(Scalar c) const { return allCompare(std::equal_to(), c); }
    bool operator>(Scalar c) const { return allCompare(std::greater(), c); }
    bool operator>=(Scalar c) const { return allCompare(std::greater_equal(), c); }
    bool operator<(Scalar c) const { return allCompare(std::less(), c); }
    bool operator<=(Scalar c) const { return allCompare(std::less_equal(), c); }

    // Reductions. The first of equal extremes gives the position. An empty vector gives 0 and,
    // except in MinMax, leaves the position unwritten.

    T Max(int* position = nullptr) const;
    T Min(int* position = nullptr) const;
    Wide MaxAbs(int* position = nullptr) const;
    Wide MinAbs(int* position = nullptr) const;
    void MinMax(int* minPosition, T* min, int* maxPosition, T* max) const;
    Wide GetSumElements() const;

    // Sorted vectors

    /// 1 if the elements never decrease; 2 if the first two fall and the rest never rise; else 0.
    int CheckSorting() const;
    /// The number of leading elements that come strictly before x. The vector is taken to ascend
    /// unless its last element is below its first.
    int BinarySearch(T x) const { return BinarySearch(Size(), x); }
    /// The same among the first `used` elements.
    int BinarySearch(int used, T x) const;
    /// Inserts x before any equal element, and returns its position.
    int InsertInSorted(T x);
    /// The same for a buffer of which `used` elements are in use; a full one grows by 10.
    int InsertInSorted(int used, T x);
    /// Merges two ascending vectors.
    void Merge(const VectorBase& v);

    // Editing. Positions outside the vector and counts below 1 change nothing, unless stated.

    void Append(Scalar x) { Insert(Size() + 1, x); }
    void Append(const VectorBase& v);
    /// x becomes element max(position, 1); a gap beyond the end is filled with zeros.
    void Insert(int position, Scalar x);
    /// Inserts `v` before that position, or appends it if the position is beyond the end.
    void Insert(int position, const VectorBase& v);
    void DeleteElement(int i);
    /// A position listed twice is fatal.
    void DeleteElements(const OrvVectorInt& positions);
    void DeleteFirstElements(int k) { deleteAtEnds(k, 0); }
    void DeleteLastElements(int k) { deleteAtEnds(0, k); }
    void DeleteFirstAndLastElements(int k) { deleteAtEnds(k, k); }
    /// Deletes the positions that are multiples of k; k < 1 is fatal.
    void DeleteEveryKthElement(int k);
    /// These keep the size: the element at the far end is lost.
    void ShiftRightAndSetFirst(Scalar x);
    void ShiftLeftAndSetLast(Scalar x);
    /// The elements in between shift by one place. A position outside the vector is fatal.
    void MoveElementFromkToj(int k, int j);
    void SwapElements(int i, int j);

    // Files and printing

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void Load(const std::string& fileName) {
        read(fileName, Encoding::text, kind::function, "Load");
    }
    void Load(Binary, const std::string& fileName) {
        read(fileName, Encoding::binary, kind::function, "Load");
    }
    void PrintObject() const override;

    /// Whether i is a position of the vector.
    bool holds(int i) const { return i >= 1 && i <= Size(); }
    /// The n >= 1 elements from position i; if there are none such, the dimension error of `label`.
    std::span<const T> part(int n, int i, const char* label) const;

protected:
    /// Takes `values` as the result of an edit. Each edit uses up one object number.
    void rebuild(std::span<const T> values);

private:
    int offsetOf(int i, const char* where, const char* label) const {
        if (!holds(i)) fail(Traits::classText, reason::indexOutOfRange, where, label);
        return i - 1;
    }
    template <class Compare>
    bool allCompare(Compare compare, Scalar c) const {
        return Size() > 0 && std::ranges::all_of(elements(), [&](T x) { return compare(x, c); });
    }
    void insertAt(int offset, std::span<const T> values);
    void deleteAtEnds(int first, int last);
    void read(const std::string& fileName, Encoding encoding, const char* where, const char* label);

    Storage<T> storage_;
};

/// Gives `v` n elements. All become 0, even if the size stays, unless `noZero`.
template <class T>
void ChangeDimensions(int n, VectorBase<T>* v, bool noZero = false) {
    v->storage().resize(n);
    if (!noZero) v->storage().fill(0);
}

/// Leaves `v` empty. An alias is only detached, and remains an alias.
template <class T>
void Delete(VectorBase<T>* v) {
    v->storage().clear();
}

/// Exchanges the elements; the numbers stay.
template <class T>
void Swap(VectorBase<T>* a, VectorBase<T>* b) {
    a->storage().swap(b->storage());
}

template <class T>
int BinarySearch(const VectorBase<T>& v, typename VectorBase<T>::Element x) {
    return v.BinarySearch(x);
}

}  // namespace numlib
