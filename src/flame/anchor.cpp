// Finding and placing the point of fixed temperature.
#include "flame/anchor.h"

#include <algorithm>
#include <cmath>

#include "flame/stop.h"

namespace flame {
namespace {

/// Relative to the temperature, or to the length of the interval.
constexpr double sameWithin = 1e-6;

}  // namespace

std::optional<int> pointAtTemperature(const Solution& solution, double TFIX) {
    for (int j = solution.NPTS() - 2; j > 0; --j) {
        if (std::abs(solution.T(j) - TFIX) <= sameWithin * TFIX) return j;
    }
    return std::nullopt;
}

int pointNearestTemperature(const Solution& solution, double TFIX) {
    if (solution.NPTS() < 3) stopWithoutAnchor();
    int nearest = 1;
    for (int j = 2; j < solution.NPTS() - 1; ++j) {
        if (std::abs(solution.T(j) - TFIX) <= std::abs(solution.T(nearest) - TFIX)) nearest = j;
    }
    return nearest;
}

void anchorAt(Solution& solution, double position, const std::vector<double>& values) {
    const std::vector<double>& X = solution.X;
    if (!(position > X.front() && position < X.back())) stopWithoutAnchor();
    int j = static_cast<int>(std::ranges::lower_bound(X, position) - X.begin());
    const double rounding = sameWithin * (X[j] - X[j - 1]);
    if (position - X[j - 1] <= rounding) {
        --j;
    } else if (X[j] - position > rounding) {
        solution.insert(j, position, values);
    }
    if (j == 0 || j == solution.NPTS() - 1 || solution.NPTS() > NMAX) stopWithoutAnchor();
    std::ranges::copy(values, solution.at(j).begin());
    solution.JFIX = j;
}

void stopWithoutAnchor() {
    throw Stop(" ERROR...NO USABLE MESH LOCATION FOR TFIXT");
}

}  // namespace flame
