// An unchecked view of a rectangular block of a matrix stored by rows, for the kernels.
#pragma once

#include <cstddef>
#include <span>

namespace numlib {

/// Indices count from 0.
template <typename T>
struct Block {
    T* first = nullptr;
    int rows = 0;
    int columns = 0;
    std::ptrdiff_t stride = columns;  ///< elements from one row to the next

    T& operator()(int i, int j) const { return first[i * stride + j]; }
    std::span<T> row(int i) const { return {first + i * stride, static_cast<size_t>(columns)}; }

    /// The block of `height` x `width` elements that starts at (i, j).
    Block part(int i, int j, int height, int width) const {
        return {first + i * stride + j, height, width, stride};
    }

    operator Block<const T>() const { return {first, rows, columns, stride}; }
};

}  // namespace numlib
