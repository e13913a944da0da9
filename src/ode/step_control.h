// The rules that the step routines of both integrators have in common.
#pragma once

#include <algorithm>
#include <optional>

#include "ode/workspace.h"

namespace ode {

/// A change of order by -1, 0 or 1, and the factor by which the step may then grow.
struct OrderChoice {
    int change = 0;
    double ratio = 0;
};

/// The order that allows the longest step. A tie goes to the same order, then to the lower one.
constexpr OrderChoice chooseOrder(double lowerRatio, double sameRatio, double higherRatio) {
    OrderChoice best{0, sameRatio};
    if (lowerRatio > best.ratio) best = {-1, lowerRatio};
    if (higherRatio > best.ratio) best = {1, higherRatio};
    return best;
}

struct CorrectorLimits {
    int iterations = 0;
    double rateDecay = 0;  ///< The least that one iteration multiplies the estimate CVRATE by.
};

/// Iterates from the derivative in FSAVE and, on convergence, returns the norm of CORR.
/// `improve()` takes one iteration and gives the norm of its change, or nothing if it cannot;
/// `isSmallEnough(norm)` is the test of convergence.
std::optional<double> iterateCorrector(const Problem& problem, SharedState& state, Workspace& work,
                                       CorrectorLimits limits, const auto& improve,
                                       const auto& isSmallEnough) {
    std::ranges::fill(work.CORR, 0.0);
    double previous = 0;
    for (int iteration = 1;; ++iteration) {
        const std::optional<double> change = improve();
        if (!change) return std::nullopt;
        const bool first = iteration == 1;
        if (!first) state.CVRATE = std::max(limits.rateDecay * state.CVRATE, *change / previous);
        if (isSmallEnough(*change)) return first ? *change : work.norm(work.CORR);

        const bool diverges = !first && *change > 2 * previous;
        if (diverges || iteration == limits.iterations) return std::nullopt;
        previous = *change;
        work.evaluate(problem, state);
    }
}

}  // namespace ode
