// Arrays of vectors, each of its own length: ragged tables of ints, doubles or floats.
// Vectors and their elements count from 1.
#pragma once

#include <concepts>
#include <vector>

#include "numlib/containers/int_matrix.h"
#include "numlib/containers/real_vector.h"

namespace numlib {

template <class V>
struct VectorArrayTraits;

template <>
struct VectorArrayTraits<OrvVectorInt> {
    static constexpr const char* name = "OrvVectorIntArray";
    static constexpr const char* classText = "OrvVectorIntArray class\n";
    static constexpr const char* printFormat = "\n%5d %5d     %d";
};

template <>
struct VectorArrayTraits<RealVector<double>> {
    static constexpr const char* name = "OrvVectorDoubleArray";
    static constexpr const char* classText = "OrvVectorDoubleArray class\n";
    static constexpr const char* printFormat = "\n%5d %5d   %21.14e";
};

template <>
struct VectorArrayTraits<RealVector<float>> {
    static constexpr const char* name = "OrvVectorArray";
    static constexpr const char* classText = "OrvVectorArray class\n";
    static constexpr const char* printFormat = "\n%5d %5d   %14.7e";
};

/// Reads a vector in the layout of its file, its size and then its elements, from where `reader`
/// stands. The vector keeps its number.
template <class V>
void readVector(ContainerReader& reader, V* v) {
    const int n = reader.read<int>();
    v->storage().assign(reader.read<typename V::Element>(n));
}

/// A count below 1 gives no vectors. Assignment, and assignment to itself, keep the object's number
/// and give the values of the source. Exchanging the contents of two vectors moves their elements;
/// their numbers stay.
template <class V>
class VectorArray : public OrvObject, public Numbered<VectorArray<V>> {
public:
    using Vector = V;
    using Element = typename V::Element;
    using Traits = VectorArrayTraits<V>;

    VectorArray() = default;
    /// n empty vectors.
    explicit VectorArray(int n) { ChangeDimensions(n); }
    /// n vectors of sizes[i] zeros; n must be the size of `sizes`.
    VectorArray(int n, const OrvVectorInt& sizes) { ChangeDimensions(n, sizes); }
    explicit VectorArray(const OrvVectorInt& sizes) { ChangeDimensions(sizes); }
    VectorArray(const VectorArray&) = default;
    VectorArray(VectorArray&& source) noexcept = default;
    VectorArray& operator=(const VectorArray& source);
    VectorArray& operator=(VectorArray&& source) noexcept;
    ~VectorArray() override = default;

    int numVectors() const { return static_cast<int>(vectors_.size()); }

    /// Releases the vectors, then sets up as the matching constructor; the number stays.
    void ChangeDimensions(int n);
    void ChangeDimensions(int n, const OrvVectorInt& sizes);
    void ChangeDimensions(const OrvVectorInt& sizes) { ChangeDimensions(sizes.Size(), sizes); }

    /// Element j of vector i.
    Element& operator()(int i, int j);
    /// Exchanges the contents of vector i and *v.
    void operator()(int i, V* v) { Swap(&at(i, "operator ()"), v); }
    /// Vector i starts afresh, under a new number, with the first n elements of `v`.
    void operator()(int i, int n, const V& v) { at(i, "operator ()").Initialize(n, v); }
    void operator()(int i, const V& v) requires std::floating_point<Element> {
        at(i, "operator ()") = v;
    }

    V GetVector(int i) const { return at(i, "operator ()"); }
    void GetVector(int i, V* v) const { *v = at(i, "operator ()"); }
    void SetVector(int i, const V& v) { at(i, "SetVector") = v; }
    void SetVector(int i, V* v) { Swap(&at(i, "SetVector"), v); }
    void SwapVector(int i, V* v) { Swap(&at(i, "SwapVector"), v); }
    /// Exchanges vectors i and k.
    void SwapRows(int i, int k);
    /// Vector i becomes a copy of the old vector order[i]; a vector may be copied twice.
    void Reorder(const OrvVectorInt& order);
    /// Moves vector k to position j; those in between move by one toward k's place.
    void MoveRowFromkToj(int k, int j);
    /// Vector i becomes empty; the number of vectors stays.
    void DeleteVector(int i) { Delete(&at(i, "DeleteVector()")); }
    /// Removes element j of vector i.
    void DeleteElement(int i, int j);

    int GetVectorSize(int i) const { return at(i, "operator ()").Size(); }
    void GetVectorSizes(OrvVectorInt* sizes) const;
    /// P becomes the pairs (i, c), one row for each positive element c of each vector i, which
    /// are also printed, numbered; an array without positive elements gives the empty matrix.
    void GetIndexPairs(OrvMatrixInt* P) const requires std::same_as<typename V::Element, int>;
    /// The sum of all elements of all vectors.
    int GetSumElements() const requires std::same_as<typename V::Element, int>;

    /// Exchanges the vectors; the numbers stay.
    void swap(VectorArray& other) noexcept { vectors_.swap(other.vectors_); }
    /// Reads the count of vectors and then each vector as in its file, from where `reader` stands.
    /// The array keeps its number.
    void read(ContainerReader& reader);

    void PrintObject() const override;

private:
    V& at(int i, const char* label);
    const V& at(int i, const char* label) const;
    [[noreturn]] static void refuse(const char* label);

    std::vector<V> vectors_;
};

using OrvVectorIntArray = VectorArray<OrvVectorInt>;
using OrvVectorDoubleArray = VectorArray<RealVector<double>>;
using OrvVectorArray = VectorArray<RealVector<float>>;

/// Leaves no vectors; the number stays.
template <class V>
void Delete(VectorArray<V>* A) {
    A->ChangeDimensions(0);
}

template <class V>
void Swap(VectorArray<V>* A, VectorArray<V>* B) {
    A->swap(*B);
}

}  // namespace numlib
