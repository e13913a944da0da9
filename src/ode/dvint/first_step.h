// DVINT's estimate of its first step.
#pragma once

#include "ode/workspace.h"

namespace ode {

/// The length of a step from TCUR towards `TOUT` for which h^2 y''/2 is well within the
/// tolerances. The first two history columns hold y and y'; y'' comes from up to four probes.
double DVHIN(const Problem& problem, SharedState& state, Workspace& work, double TOUT);

}  // namespace ode
