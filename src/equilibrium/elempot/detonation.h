// The Chapman-Jouguet detonation and the equilibrium sound speed.
#pragma once

#include "equilibrium/elempot/operation.h"

namespace equilibrium {

/// The equilibrium sound speed, m/s, of `state`, which must be the mixture's last solution and is
/// so again afterwards. Throws `Failure`.
double SJRC(Mixture& mixture, const State& state);

/// The products behind a steady front in `unburned`, which leave it at their own equilibrium sound
/// speed. `TSTART` is the first guess of their temperature, K. Throws `Failure`.
Solution SJRCJ(Mixture& mixture, const State& unburned, double TSTART);

}  // namespace equilibrium
