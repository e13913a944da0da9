// The block of elements inside every container, owned or borrowed, whatever its shape.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace numlib {

/// Selects the constructors that leave the elements unset.
struct Uninitialized {};
inline constexpr Uninitialized uninitialized;

/// Whose elements a container shows. The last two make it an alias.
enum class Ownership { own, matrixAlias, subVectorAlias };

/// Elements stay where they are for as long as their number does not change, so aliases and spans
/// survive every assignment of the same size. An alias writes through and refuses a new size.
template <class T>
class Storage {
public:
    /// `classText` opens the message of a failed allocation. The elements are left unset.
    Storage(const char* classText, std::int64_t count);
    /// The copy of an alias owns its elements.
    Storage(const Storage& source);
    Storage(Storage&& source) noexcept;
    Storage& operator=(const Storage& source);
    Storage& operator=(Storage&& source);  // NOLINT(performance-noexcept-move-constructor)
    ~Storage() = default;

    int size() const { return size_; }
    T* data() const { return data_; }
    std::span<T> span() const { return {data_, static_cast<std::size_t>(size_)}; }

    /// A count below 1 means none. After a change of size the elements are unset.
    void resize(std::int64_t count);
    /// `values` may lie within this block.
    void assign(std::span<const T> values);
    /// A zero of either sign is stored as +0.
    void fill(T value);
    /// Exchanges the blocks of two owners, and the values if either is an alias.
    void swap(Storage& other);
    /// Leaves no elements. An alias is detached, and remains an alias.
    void clear();
    /// Becomes an alias of `elements`.
    void borrow(std::span<T> elements, Ownership ownership);

    /// Whether the blocks are equal byte for byte.
    bool operator==(const Storage& other) const;

    /// Fatal for an alias, which can neither give its elements away nor take others of another
    /// size.
    void refuseIfAlias() const;

private:
    void exchangeBlocks(Storage& other);

    const char* classText_;
    std::unique_ptr<T[]> owned_;
    T* data_ = nullptr;
    int size_ = 0;
    Ownership ownership_ = Ownership::own;
};

template <class A, class B>
bool overlap(std::span<A> a, std::span<B> b) {
    const std::less<const void*> before;
    return before(a.data(), b.data() + b.size()) && before(b.data(), a.data() + a.size());
}

/// The elements of an operand, safe to read while `target` is resized or written: they are
/// copied aside if the two share memory.
template <class T>
class Operand {
public:
    Operand(std::span<const T> values, std::span<const T> target) : values_(values) {
        if (!overlap(values, target)) return;
        copy_.assign(values.begin(), values.end());
        values_ = copy_;
    }
    Operand(const Operand&) = delete;
    Operand& operator=(const Operand&) = delete;

    const T* data() const { return values_.data(); }
    T operator[](int index) const { return values_[index]; }

private:
    std::span<const T> values_;
    std::vector<T> copy_;
};

}  // namespace numlib
