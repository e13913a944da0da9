// The search for the steady state of a stirred tank.
#pragma once

#include "reactors/model.h"

namespace reactors {

/// Brings the tank to its steady state and reports it. Ends the run if none is found.
void solveSteadyState(Model& tank);

}  // namespace reactors
