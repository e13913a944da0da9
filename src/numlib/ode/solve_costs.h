// Step-size rules that save factorizations when they take much longer than the system function.
#pragma once

#include <optional>

namespace numlib {

/// Times are in seconds. While the linear solve takes no more than 0.1 s, no rule applies.
struct SolveCosts {
    double systemTime = 0;  ///< of the evaluation at set-up
    /// Of the first linear solve, its factorization included.
    std::optional<double> linearSolveTime = {};
    int expensiveSolveCount = 0;  ///< increases in a row that had to be large

    /// Limits on the ratio of a new, larger step size to the present one.
    struct Growth {
        double worthwhile;
        double largest;
    };

    /// For the next choice of step size, after `numSteps` steps.
    Growth growthLimits(unsigned numSteps);
    /// A further factor on the step size after a failed error test.
    double extraReduction() const;
};

}  // namespace numlib
