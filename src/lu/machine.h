// The precision of the arithmetic.
#pragma once

#include <limits>

namespace lu {

/// The spacing of doubles at 1.0, 2^-52, whatever the selector.
constexpr double D1MACH(int /*selector*/ = 4) {
    return std::numeric_limits<double>::epsilon();
}

}  // namespace lu
