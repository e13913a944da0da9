// Machine constants of the numerical library, and how a double result is stored in an element.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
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

/// A NaN passes unchanged, and is not compared: an ordered comparison would trap on it.
constexpr double OrvClampToFloat(double x) {
    return std::isnan(x) ? x : std::clamp(x, -largestFloat, largestFloat);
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
