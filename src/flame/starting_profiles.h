// The first guess of a flame, from the keywords alone.
#pragma once

#include <vector>

#include "flame/options.h"
#include "flame/solution.h"
#include "gas/work_arrays.h"

namespace flame {

/// Reactants turn linearly into products across the mixing zone, the intermediates are bell
/// curves at its centre, and the temperature is the given profile. A free flame is anchored
/// where that profile first reaches `TFIX`.
Solution START(const FLAMEOPTS& options, const gas::WorkArrays& gas);

/// The share of products at x: 0 before the mixing zone and 1 behind it.
double LINWMX(double WMIX, double XCEN, double x);

/// The mass fractions of the reactants.
std::vector<double> inletMassFractions(const FLAMEOPTS& options, const gas::WorkArrays& gas);

}  // namespace flame
