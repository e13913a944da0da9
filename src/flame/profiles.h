// What is prescribed along the flame: the area of the stream tube and a temperature profile.
#pragma once

#include <vector>

#include "flame/solution.h"

namespace flame {

/// The area of the stream tube at x cm, relative to that at and before x = 0.
double AREA(double x);

struct TemperatureProfile {
    std::vector<double> TEMPX;  ///< Positions, cm, increasing.
    std::vector<double> TEMPT;  ///< Temperatures, K.

    int NTEMPP() const { return static_cast<int>(TEMPX.size()); }
};

/// The temperature at x on a profile of at least two pairs: linear between and beyond them.
double XTEMP(const TemperatureProfile& profile, double x);

TemperatureProfile temperaturesOf(const Solution& solution);

}  // namespace flame
