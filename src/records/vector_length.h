// Array sizes that let a vectorised loop do without a scalar remainder.
#pragma once

#include <concepts>

namespace records {

/// Doubles in the widest vector register.
inline constexpr int vectorLength = 8;

/// `count`, which must not be negative, rounded up to whole vectors.
template <std::integral Count>
constexpr Count paddedSize(Count count) {
    return (count + vectorLength - 1) & ~Count{vectorLength - 1};
}

}  // namespace records
