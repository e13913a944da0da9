// The first step: an iteration on the second derivative, between two bounds.
#include "ode/dvint/first_step.h"

#include <algorithm>
#include <cmath>

namespace ode {
namespace {

double geometricMean(double a, double b) {
    return std::sqrt(a) * std::sqrt(b);
}

/// A tenth of the way, or less if a component would change by more than a tenth.
double upperBound(const Workspace& work, double distance) {
    const Values y = work.HIST[0];
    const Values ydot = work.HIST[1];
    double bound = 0.1 * distance;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double change = 0.1 * std::abs(y[i]) + work.ATOL[i];
        if (std::abs(ydot[i]) * bound > change) bound = change / std::abs(ydot[i]);
    }
    return bound;
}

/// The norm of y'', from a forward difference over `h`.
double curvature(const Problem& problem, SharedState& state, Workspace& work, double h) {
    const Values y = work.HIST[0];
    const Values ydot = work.HIST[1];
    for (std::size_t i = 0; i < y.size(); ++i) work.YVEC[i] = y[i] + h * ydot[i];
    problem.RHSFUNC(state.TCUR + h, work.YVEC, work.FSAVE);
    ++state.NFEVALS;
    for (std::size_t i = 0; i < y.size(); ++i) work.FSAVE[i] = (work.FSAVE[i] - ydot[i]) / h;
    return DVNORM(work.FSAVE, work.EWT);
}

}  // namespace

double DVHIN(const Problem& problem, SharedState& state, Workspace& work, double TOUT) {
    constexpr int mostProbes = 4;
    const double lower = 100 * UNITRND * std::max(std::abs(state.TCUR), std::abs(TOUT));
    const double upper = upperBound(work, std::abs(TOUT - state.TCUR));
    double h = geometricMean(lower, upper);
    if (upper < lower) return h;

    for (int probe = 1; probe <= mostProbes; ++probe) {
        const double norm = curvature(problem, state, work, h);
        const double next =
            norm * upper * upper > 2 ? std::sqrt(2 / norm) : geometricMean(h, upper);
        // Growth after the first probe is a sign that the difference has drowned in roundoff.
        if (probe >= 2 && probe < mostProbes && next > 2 * h) break;
        const bool settled = next > 0.5 * h && next < 2 * h;
        h = next;
        if (settled) break;
    }
    return std::clamp(0.5 * h, lower, upper);
}

}  // namespace ode
