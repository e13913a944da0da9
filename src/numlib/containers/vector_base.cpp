// What vectors of every element type share: storage, access, searching, editing and files.
#include "numlib/containers/vector_base.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/core/constants.h"

namespace numlib {
namespace {

constexpr int sortedBufferGrowth = 10;

template <class T>
auto magnitude(T x) {
    return std::abs(static_cast<typename VectorTraits<T>::Wide>(x));
}

/// The key that `beats` all others, and the position where it first occurs.
template <class T, class Beats, class Key>
auto extreme(std::span<const T> values, Beats beats, Key key, int* position) {
    if (values.empty()) return key(T{0});
    const auto best = std::ranges::min_element(values, beats, key);
    if (position != nullptr) *position = static_cast<int>(best - values.begin()) + 1;
    return key(*best);
}

/// Binary files report every failure as one to open; text files tell them apart.
template <class T>
FileMessages fileMessages(const std::string& fileName, Encoding encoding, const char* why,
                          const char* where, const char* label) {
    const auto message = [&](const char* text) {
        return fileMessage(VectorTraits<T>::classText, text, fileName, where, label);
    };
    return {message(reason::cannotOpen),
            message(encoding == Encoding::text ? why : reason::cannotOpen)};
}

}  // namespace

template <class T>
VectorBase<T>::VectorBase(int n) : VectorBase(uninitialized, n) {
    storage_.fill(0);
}

template <class T>
VectorBase<T>::VectorBase(std::initializer_list<Scalar> values)
    : VectorBase(uninitialized, static_cast<int>(values.size())) {
    std::ranges::transform(values, GetHandle(), narrowTo<T>);
}

template <class T>
VectorBase<T>::VectorBase(int n, const T* values) : VectorBase(uninitialized, n) {
    std::copy_n(values, Size(), GetHandle());
}

template <class T>
VectorBase<T>::VectorBase(const std::string& fileName) : VectorBase() {
    read(fileName, Encoding::text, kind::constructor, "FILE");
}

template <class T>
VectorBase<T>::VectorBase(Binary, const std::string& fileName) : VectorBase() {
    read(fileName, Encoding::binary, kind::constructor, "FILE");
}

template <class T>
void VectorBase<T>::Initialize(int n) {
    storage_.borrow({}, Ownership::own);
    storage_.resize(n);
    this->drawNumber();
}

template <class T>
void VectorBase<T>::Initialize(int n, const VectorBase& v) {
    const auto source = n < 1 ? std::span<const T>() : v.part(n, 1, Traits::initializeLabel);
    const std::vector<T> values(source.begin(), source.end());
    Initialize(n);
    storage_.assign(values);
}

template <class T>
void VectorBase<T>::UseSubVectorAsVector(int n, int i, VectorBase& v) {
    const std::size_t count = v.part(n, i, Traits::windowLabel).size();
    storage_.borrow(v.elements().subspan(i - 1, count), Ownership::subVectorAlias);
}

template <class T>
std::span<const T> VectorBase<T>::part(int n, int i, const char* label) const {
    if (n < 1 || i < 1 || n > Size() - i + 1) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, label);
    }
    return elements().subspan(i - 1, n);
}

template <class T>
T VectorBase<T>::Max(int* position) const {
    return extreme(elements(), std::greater(), std::identity(), position);
}

template <class T>
T VectorBase<T>::Min(int* position) const {
    return extreme(elements(), std::less(), std::identity(), position);
}

template <class T>
auto VectorBase<T>::MaxAbs(int* position) const -> Wide {
    return extreme(
        elements(), std::greater(), [](T x) { return magnitude(x); }, position);
}

template <class T>
auto VectorBase<T>::MinAbs(int* position) const -> Wide {
    return extreme(
        elements(), std::less(), [](T x) { return magnitude(x); }, position);
}

template <class T>
void VectorBase<T>::MinMax(int* minPosition, T* min, int* maxPosition, T* max) const {
    *minPosition = *maxPosition = 0;
    *min = Min(minPosition);
    *max = Max(maxPosition);
}

template <class T>
auto VectorBase<T>::GetSumElements() const -> Wide {
    return std::accumulate(elements().begin(), elements().end(), Wide{0});
}

template <class T>
int VectorBase<T>::CheckSorting() const {
    const auto values = elements();
    if (std::ranges::is_sorted(values)) return 1;
    return values[1] < values[0] && std::ranges::is_sorted(values, std::greater()) ? 2 : 0;
}

template <class T>
int VectorBase<T>::BinarySearch(int used, T x) const {
    const auto values = elements().first(std::clamp(used, 0, Size()));
    const bool descending = !values.empty() && values.back() < values.front();
    const auto place = std::ranges::partition_point(
        values, [&](T value) { return descending ? value > x : value < x; });
    return static_cast<int>(place - values.begin());
}

template <class T>
int VectorBase<T>::InsertInSorted(T x) {
    const int position = BinarySearch(x) + 1;
    Insert(position, x);
    return position;
}

template <class T>
int VectorBase<T>::InsertInSorted(int used, T x) {
    if (used >= Size() + sortedBufferGrowth) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, Traits::sortedBufferLabel);
    }
    if (std::max(used, 0) >= Size()) Insert(Size() + sortedBufferGrowth, 0);
    const int offset = BinarySearch(used, x);
    // The single-precision twin moves the rest of the buffer even for an x past all in use.
    if (offset != used || SinglePrecision<T>) {
        std::shift_right(elements().begin() + offset, elements().end(), 1);
    }
    elements()[offset] = x;
    return offset + 1;
}

template <class T>
void VectorBase<T>::Merge(const VectorBase& v) {
    std::vector<T> merged(elements().size() + v.elements().size());
    std::ranges::merge(v.elements(), elements(), merged.begin());
    rebuild(merged);
}

template <class T>
void VectorBase<T>::Append(const VectorBase& v) {
    insertAt(Size(), v.elements());
}

template <class T>
void VectorBase<T>::Insert(int position, Scalar x) {
    const int offset = std::max(position, 1) - 1;
    Storage<T> inserted(Traits::classText, std::max(offset - Size(), 0) + 1);
    inserted.fill(0);
    inserted.span().back() = narrowTo<T>(x);
    insertAt(std::min(offset, Size()), inserted.span());
}

template <class T>
void VectorBase<T>::Insert(int position, const VectorBase& v) {
    const int offset = std::max(position, 1) - 1;
    if (offset >= Size()) this->skipNumbers(1);  // counts as an insertion and an Append
    insertAt(std::min(offset, Size()), v.elements());
}

template <class T>
void VectorBase<T>::DeleteElement(int i) {
    std::vector<T> kept(elements().begin(), elements().end());
    if (holds(i)) kept.erase(kept.begin() + (i - 1));
    rebuild(kept);
}

template <class T>
void VectorBase<T>::DeleteElements(const OrvVectorInt& positions) {
    OrvVectorInt descending = positions;
    std::ranges::sort(descending.elements(), std::greater());
    if (std::ranges::adjacent_find(descending.elements()) != descending.elements().end()) {
        OrvFatalError("%sThe elements in OrvVectorInt must be different%sDeleteElements",
                      Traits::classText, kind::function);
    }
    for (const int position : descending.elements()) DeleteElement(position);
}

template <class T>
void VectorBase<T>::DeleteEveryKthElement(int k) {
    if (k < 1) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, Traits::everyKthLabel);
    }
    std::vector<T> kept;
    for (int i = 1; i <= Size(); ++i) {
        if (i % k != 0) kept.push_back((*this)[i]);
    }
    storage_.assign(kept);
}

template <class T>
void VectorBase<T>::ShiftRightAndSetFirst(Scalar x) {
    if (Size() == 0) return;
    std::shift_right(elements().begin(), elements().end(), 1);
    elements().front() = narrowTo<T>(x);
}

template <class T>
void VectorBase<T>::ShiftLeftAndSetLast(Scalar x) {
    if (Size() == 0) return;
    std::shift_left(elements().begin(), elements().end(), 1);
    elements().back() = narrowTo<T>(x);
}

template <class T>
void VectorBase<T>::MoveElementFromkToj(int k, int j) {
    if (!holds(k) || !holds(j)) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "MoveElementFromkToj");
    }
    T* const from = &(*this)[k];
    T* const to = &(*this)[j];
    if (k < j) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
}

template <class T>
void VectorBase<T>::SwapElements(int i, int j) {
    if (holds(i) && holds(j)) std::swap((*this)[i], (*this)[j]);
}

template <class T>
void VectorBase<T>::rebuild(std::span<const T> values) {
    storage_.assign(values);
    this->skipNumbers(1);
}

template <class T>
void VectorBase<T>::insertAt(int offset, std::span<const T> values) {
    std::vector<T> result(elements().begin(), elements().end());
    result.insert(result.begin() + offset, values.begin(), values.end());
    rebuild(result);
}

template <class T>
void VectorBase<T>::deleteAtEnds(int first, int last) {
    if (first < 1 && last < 1) return;
    const int start = std::min(first, Size());
    rebuild(elements().subspan(start, std::max(Size() - start - last, 0)));
}

template <class T>
void VectorBase<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d\n", Size()));
    writer.addText(Traits::fileFormat, elements());
    writer.save(fileName, fileMessages<T>(fileName, Encoding::text, reason::cannotWrite,
                                          kind::function, "Save"));
}

template <class T>
void VectorBase<T>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(Size());
    writer.addBytes(elements());
    writer.save(fileName, fileMessages<T>(fileName, Encoding::binary, reason::cannotWrite,
                                          kind::function, "Save"));
}

template <class T>
void VectorBase<T>::read(const std::string& fileName, Encoding encoding, const char* where,
                         const char* label) {
    ContainerReader reader(fileName, encoding,
                           fileMessages<T>(fileName, encoding, reason::cannotRead, where, label));
    const int size = reader.read<int>();
    storage_.assign(reader.read<T>(size));
}

template <class T>
void VectorBase<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\nSize %d\n", Traits::name, this->objectNumber(), Size());
    for (int i = 1; i <= Size(); ++i) OrvPrintToFile(Traits::printFormat, i, (*this)[i]);
}

template class VectorBase<int>;
template class VectorBase<float>;
template class VectorBase<double>;

}  // namespace numlib
