// What differs between the diagonal matrices of doubles and of floats: texts, formats and limits;
// and where the reciprocal of an element leaves the range of its type.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "numlib/core/constants.h"

namespace numlib {

template <class T>
struct DiagonalTraits;

template <>
struct DiagonalTraits<double> {
    static constexpr const char* name = "OrvMatrixDoubleDiagonal";
    static constexpr const char* classText = "OrvMatrixDoubleDiagonal class\n";
    static constexpr const char* printFormat = "%4d  %22.14le\n";
    static constexpr const char* fileFormat = " %.15le";
    /// The condition number of a matrix with a zero element.
    static constexpr double singularCondition = libraryInfinity;
};

template <>
struct DiagonalTraits<float> {
    static constexpr const char* name = "OrvMatrixDiagonal";
    static constexpr const char* classText = "OrvMatrixDiagonal class\n";
    static constexpr const char* printFormat = "%4d  %12.4e\n";
    static constexpr const char* fileFormat = " %15.7e";
    static constexpr double singularCondition = largestFloat;
};

/// Whether 1/d overflows T: a non-zero |d| at most 2^-128 for a float, 2^-1024 for a double.
/// Judged on the bits, so that a NaN raises no fault.
template <std::floating_point T>
bool reciprocalOverflows(T d) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    constexpr Bits largestOverflowing = std::bit_cast<Bits>(std::numeric_limits<T>::min() / 4);
    const Bits magnitude = std::bit_cast<Bits>(d) & (std::numeric_limits<Bits>::max() >> 1);
    return magnitude - 1 < largestOverflowing;
}

}  // namespace numlib
