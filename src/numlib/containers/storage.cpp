// The block of elements inside every container, owned or borrowed, whatever its shape.
#include "numlib/containers/storage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "numlib/core/errors.h"

namespace numlib {
namespace {

/// Null when that many elements cannot be had, or cannot be indexed by an int.
template <class T>
std::unique_ptr<T[]> allocate(std::int64_t count) {
    if (count >= std::numeric_limits<int>::max()) return nullptr;
    try {
        return std::make_unique_for_overwrite<T[]>(count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

template <class T>
Storage<T>::Storage(const char* classText, std::int64_t count) : classText_(classText) {
    if (count < 1) return;
    owned_ = allocate<T>(count);
    if (!owned_) fail(classText, reason::noRoomInHeap, kind::function, "Initialize");
    data_ = owned_.get();
    size_ = static_cast<int>(count);
}

template <class T>
Storage<T>::Storage(const Storage& source) : Storage(source.classText_, source.size_) {
    std::copy_n(source.data_, size_, data_);
}

template <class T>
Storage<T>::Storage(Storage&& source) noexcept
    : classText_(source.classText_), ownership_(std::exchange(source.ownership_, Ownership::own)) {
    exchangeBlocks(source);
}

template <class T>
Storage<T>& Storage<T>::operator=(const Storage& source) {
    if (this != &source) assign(source.span());
    return *this;
}

template <class T>
// NOLINTNEXTLINE(performance-noexcept-move-constructor): an alias refuses another size
Storage<T>& Storage<T>::operator=(Storage&& source) {
    if (source.size_ == size_ || source.ownership_ != Ownership::own) {
        assign(source.span());
    } else {
        refuseIfAlias();
        exchangeBlocks(source);
        source.clear();
    }
    return *this;
}

template <class T>
void Storage<T>::resize(std::int64_t count) {
    if (std::max<std::int64_t>(count, 0) != size_) *this = Storage(classText_, count);
}

template <class T>
void Storage<T>::assign(std::span<const T> values) {
    if (std::ssize(values) != size_) {
        refuseIfAlias();
        Storage fresh(classText_, std::ssize(values));
        std::ranges::copy(values, fresh.data_);
        exchangeBlocks(fresh);
    } else if (size_ > 0) {
        std::memmove(data_, values.data(), values.size_bytes());
    }
}

template <class T>
void Storage<T>::fill(T value) {
    if (value == 0) {
        std::fill_n(data_, size_, T{0});
    } else {
        std::fill_n(data_, size_, value);
    }
}

template <class T>
void Storage<T>::swap(Storage& other) {
    const bool bothOwn = ownership_ == Ownership::own && other.ownership_ == Ownership::own;
    if (bothOwn || size_ != other.size_) {
        refuseIfAlias();
        other.refuseIfAlias();
        exchangeBlocks(other);
    } else {
        for (int i = 0; i < size_; ++i) std::swap(data_[i], other.data_[i]);
    }
}

template <class T>
void Storage<T>::clear() {
    owned_.reset();
    data_ = nullptr;
    size_ = 0;
}

template <class T>
void Storage<T>::borrow(std::span<T> elements, Ownership ownership) {
    // A vector that becomes a window on itself must keep its block alive.
    if (!overlap(elements, span())) owned_.reset();
    data_ = elements.data();
    size_ = static_cast<int>(elements.size());
    ownership_ = ownership;
}

template <class T>
bool Storage<T>::operator==(const Storage& other) const {
    return std::ranges::equal(std::as_bytes(span()), std::as_bytes(other.span()));
}

template <class T>
void Storage<T>::refuseIfAlias() const {
    if (ownership_ == Ownership::own) return;
    OrvFatalError("You can not change the dimensions\nwhen you are using a %s as a vector",
                  ownership_ == Ownership::matrixAlias ? "matrix" : "subvector");
}

template <class T>
void Storage<T>::exchangeBlocks(Storage& other) {
    std::swap(owned_, other.owned_);
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
}

template class Storage<int>;
template class Storage<float>;
template class Storage<double>;

}  // namespace numlib
