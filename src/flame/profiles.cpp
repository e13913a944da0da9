// The stream tube and the given temperature profile.
#include "flame/profiles.h"

#include <algorithm>
#include <cmath>

namespace flame {

double AREA(double x) {
    constexpr double factor = 0.114F;
    constexpr double exponent = 1.44F;
    return x > 0.0 ? factor * std::pow(x, exponent) + 1.0 : 1.0;
}

double XTEMP(const TemperatureProfile& profile, double x) {
    const auto& [TEMPX, TEMPT] = profile;
    const auto right = std::lower_bound(TEMPX.begin() + 1, TEMPX.end() - 1, x) - TEMPX.begin();
    const auto left = right - 1;
    if (x == TEMPX[left]) return TEMPT[left];
    const double slope = (TEMPT[right] - TEMPT[left]) / (TEMPX[right] - TEMPX[left]);
    return TEMPT[right] + (x - TEMPX[right]) * slope;
}

TemperatureProfile temperaturesOf(const Solution& solution) {
    TemperatureProfile profile{solution.X, {}};
    for (int j = 0; j < solution.NPTS(); ++j) profile.TEMPT.push_back(solution.T(j));
    return profile;
}

}  // namespace flame
