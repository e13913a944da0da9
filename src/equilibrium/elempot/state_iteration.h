// Iterations on temperature and pressure that reach any other pair of fixed properties.
#pragma once

#include "equilibrium/elempot/operation.h"

namespace equilibrium {

/// The equilibrium with the two properties of `mode` as in `given`, whose free temperature or
/// pressure is the first guess. Not for detonations. Throws `Failure`.
State SJROPX(Mixture& mixture, ProblemType mode, const State& given);

/// `step`, cut in magnitude to `limit`.
inline double limited(double step, double limit) {
    return std::clamp(step, -limit, limit);
}

/// `dP`, cut so that the pressure `P` neither more than triples nor more than halves.
inline double limitedPressureStep(double dP, double P) {
    return std::clamp(dP, -P / 2, 2 * P);
}

}  // namespace equilibrium
