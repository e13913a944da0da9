// Optional lower and upper bounds on the unknowns of the integrator and the nonlinear solver.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace numlib {

/// Each side is empty, for no bounds, or has one value per unknown.
struct Bounds {
    std::vector<double> lower;
    std::vector<double> upper;

    /// Calls visit(i, bound) for every x[i] below its lower bound, then for those above the upper.
    template <class Visit>
    void forEachViolation(std::span<const double> x, Visit visit) const {
        for (size_t i = 0; i < lower.size(); ++i) {
            if (x[i] < lower[i]) visit(i, lower[i]);
        }
        for (size_t i = 0; i < upper.size(); ++i) {
            if (x[i] > upper[i]) visit(i, upper[i]);
        }
    }

    bool contain(std::span<const double> x) const {
        bool inside = true;
        forEachViolation(x, [&](size_t, double) { inside = false; });
        return inside;
    }

    double clamped(size_t i, double value) const {
        if (!lower.empty()) value = std::max(value, lower[i]);
        return upper.empty() ? value : std::min(value, upper[i]);
    }

    void clamp(std::span<double> x) const {
        for (size_t i = 0; i < x.size(); ++i) x[i] = clamped(i, x[i]);
    }
};

}  // namespace numlib
