// Arrays of vectors, each of its own length: ragged tables of ints, doubles or floats.
#include "numlib/containers/vector_array.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace numlib {

template <class V>
void VectorArray<V>::refuse(const char* label) {
    OrvFatalError("%s%s%s", Traits::classText, reason::dimensionCheck, label);
}

template <class V>
V& VectorArray<V>::at(int i, const char* label) {
    if (i < 1 || i > numVectors()) refuse(label);
    return vectors_[std::size_t(i - 1)];
}

template <class V>
const V& VectorArray<V>::at(int i, const char* label) const {
    if (i < 1 || i > numVectors()) refuse(label);
    return vectors_[std::size_t(i - 1)];
}

template <class V>
VectorArray<V>& VectorArray<V>::operator=(const VectorArray& source) {
    if (this != &source) vectors_ = source.vectors_;
    return *this;
}

template <class V>
VectorArray<V>& VectorArray<V>::operator=(VectorArray&& source) noexcept {
    vectors_.swap(source.vectors_);
    source.vectors_.clear();
    return *this;
}

template <class V>
void VectorArray<V>::ChangeDimensions(int n) {
    vectors_.clear();
    try {
        vectors_.resize(std::size_t(std::max(n, 0)));
    } catch (const std::bad_alloc&) {
        fail(Traits::classText, reason::noRoomInHeap, kind::function, "ChangeDimensions");
    }
}

template <class V>
void VectorArray<V>::ChangeDimensions(int n, const OrvVectorInt& sizes) {
    vectors_.clear();
    if (n != sizes.Size()) refuse("constructor (nc,nr)");
    ChangeDimensions(n);
    for (int i = 0; i < numVectors(); ++i) numlib::ChangeDimensions(sizes[i + 1], &vectors_[i]);
}

template <class V>
auto VectorArray<V>::operator()(int i, int j) -> Element& {
    V& v = at(i, "operator ()");
    if (j < 1 || j > v.Size()) refuse("operator ()");
    return v[j];
}

template <class V>
void VectorArray<V>::SwapRows(int i, int k) {
    std::swap(at(i, "SwapRows"), at(k, "SwapRows"));
}

template <class V>
void VectorArray<V>::Reorder(const OrvVectorInt& order) {
    if (order.Size() != numVectors()) refuse("SwapRows");
    std::vector<V> reordered(vectors_.size());
    for (int i = 0; i < numVectors(); ++i) reordered[i] = at(order[i + 1], "SwapRows");
    vectors_.swap(reordered);
    this->skipNumbers(1);
}

template <class V>
void VectorArray<V>::MoveRowFromkToj(int k, int j) {
    if (k < 1 || k > numVectors() || j < 1 || j > numVectors()) {
        OrvFatalError("%s%s%sMoveRowFromkToj", Traits::classText, reason::dimensionCheck,
                      kind::function);
    }
    const auto from = vectors_.begin() + (k - 1);
    const auto to = vectors_.begin() + (j - 1);
    if (k < j) {
        std::rotate(from, from + 1, to + 1);
    } else if (k > j) {
        std::rotate(to, from, from + 1);
    }
}

template <class V>
void VectorArray<V>::DeleteElement(int i, int j) {
    V& v = at(i, "DeleteElement()");
    if (j < 1 || j > v.Size()) refuse("DeleteElement()");
    v.DeleteElement(j);
}

template <class V>
void VectorArray<V>::GetVectorSizes(OrvVectorInt* sizes) const {
    numlib::ChangeDimensions(numVectors(), sizes, true);
    for (int i = 0; i < numVectors(); ++i) (*sizes)[i + 1] = vectors_[i].Size();
}

template <class V>
void VectorArray<V>::GetIndexPairs(
    OrvMatrixInt* P) const requires std::same_as<typename V::Element, int> {
    const auto positive = [](int c) { return c > 0; };
    std::int64_t count = 0;
    for (const V& v : vectors_) count += std::ranges::count_if(v.elements(), positive);
    numlib::ChangeDimensions(
        static_cast<int>(checkedElementCount(count, 2, OrvMatrixInt::classText) / 2), 2, P);
    int pair = 0;
    for (int i = 1; i <= numVectors(); ++i) {
        for (const int c : vectors_[i - 1].elements()) {
            if (!positive(c)) continue;
            ++pair;
            OrvPrintToFile("\n%d %d %d", pair, i, c);
            (*P)(pair, 1) = i;
            (*P)(pair, 2) = c;
        }
    }
}

template <class V>
int VectorArray<V>::GetSumElements() const requires std::same_as<typename V::Element, int> {
    std::int64_t sum = 0;
    for (const V& v : vectors_) sum += v.GetSumElements();
    return static_cast<int>(sum);
}

template <class V>
void VectorArray<V>::read(ContainerReader& reader) {
    const int n = reader.read<int>();
    // Memory grows with what the file holds, not with the count it claims.
    std::vector<V> vectors;
    for (int i = 0; i < n; ++i) readVector(reader, &vectors.emplace_back());
    vectors_.swap(vectors);
}

template <class V>
void VectorArray<V>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d", Traits::name, this->objectNumber());
    for (int i = 1; i <= numVectors(); ++i) {
        const V& v = vectors_[i - 1];
        for (int j = 1; j <= v.Size(); ++j) {
            // A float is printed as the double it widens to.
            using Printed = std::conditional_t<std::same_as<Element, int>, int, double>;
            OrvPrintToFile(Traits::printFormat, i, j, static_cast<Printed>(v[j]));
        }
    }
}

template class VectorArray<OrvVectorInt>;
template class VectorArray<RealVector<double>>;
template class VectorArray<RealVector<float>>;

}  // namespace numlib
