// Error tolerances, and the weighted norm in which both solvers measure errors and corrections.
#pragma once

#include <span>
#include <vector>

#include "numlib/core/constants.h"

namespace numlib {

inline constexpr double tolRelDefault = 100 * OrvMachineEpsilon();
/// The relative increment of a forward difference.
inline constexpr double sqrtMachEpsDouble = 0x1p-26;

/// One value for all unknowns, unless there is one for each.
struct Tolerance {
    double common = 0;
    std::vector<double> each = {};

    double operator[](size_t i) const { return each.empty() ? common : each[i]; }
};

struct Tolerances {
    Tolerance absolute;
    Tolerance relative = {tolRelDefault};

    /// weights[i] = 1 / (relative[i] x[i] + absolute[i]), with the sign of x[i] as it is. Returns
    /// false, leaving the weights unset, if a denominator is 0.
    [[nodiscard]] bool errorWeights(std::span<const double> x, std::span<double> weights) const;
};

/// The root mean square of weights[i] errors[i]; 1 is an error as large as the tolerance. Terms
/// saturate at 1e150, so that their squares cannot overflow.
double weightedNorm(std::span<const double> weights, std::span<const double> errors);

}  // namespace numlib
