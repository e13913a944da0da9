// Machine constants of the numerical library, and how a double result is stored in an element.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <numbers>

namespace numlib {

inline constexpr float orvMachEpsFloat = std::numeric_limits<float>::epsilon();
inline constexpr double orvMachEpsDouble = std::numeric_limits<double>::epsilon();
inline constexpr double orvPi = std::numbers::pi;

/// Bounds every single-precision result.
inline constexpr double largestFloat = std::numeric_limits<float>::max();
/// Stands for infinity; two units in the last place below the largest double.
inline constexpr double libraryInfinity = 1.7976931348623153e308;
inline constexpr double smallestNormalDouble = std::numeric_limits<double>::min();

constexpr double OrvMachineEpsilon() {
    return orvMachEpsFloat;
}

constexpr double OrvMachineEpsilonDouble() {
    return orvMachEpsDouble;
}

/// x limited to the range of a float; a NaN stays one. Written on the bits, so that loops through
/// it vectorize while floating-point faults may trap.
constexpr double OrvClampToFloat(double x) {
    constexpr std::int64_t magnitudeBits = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t largest = std::bit_cast<std::int64_t>(largestFloat);
    constexpr std::int64_t infinity =
        std::bit_cast<std::int64_t>(std::numeric_limits<double>::infinity());
    const std::int64_t bits = std::bit_cast<std::int64_t>(x);
    const std::int64_t magnitude = bits & magnitudeBits;
    const bool beyond = magnitude > largest && !(magnitude > infinity);
    return std::bit_cast<double>(beyond ? (bits & ~magnitudeBits) | largest : bits);
}

constexpr double OrvClampToDouble(double x) {
    return x;
}

/// `x` limited to the range of a float T. Sums are accumulated in double and pass through here, so
/// that a single-precision result saturates instead of overflowing.
template <class T>
constexpr double clampTo(double x) {
    return std::same_as<T, float> ? OrvClampToFloat(x) : OrvClampToDouble(x);
}

/// `x` as an element of type T, saturating.
template <class T>
constexpr T narrowTo(double x) {
    return static_cast<T>(clampTo<T>(x));
}

}  // namespace numlib
