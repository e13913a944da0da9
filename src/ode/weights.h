// Error weights, and the norm in which every error is measured.
#pragma once

#include <span>

#include "ode/problem.h"

namespace ode {

/// weights(i) = RTOL(i) |y(i)| + ATOL(i).
void EWSET(Values RTOL, Values ATOL, Values y, std::span<double> weights);

/// The root mean square of v(i) w(i); the integrators pass reciprocal weights as `w`.
double VNORM(Values v, Values w);

/// DVINT's names for the same two routines.
inline constexpr auto& DEWSET = EWSET;
inline constexpr auto& DVNORM = VNORM;

}  // namespace ode
