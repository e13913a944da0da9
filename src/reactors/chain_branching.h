// Ignitions that begin below the absolute tolerances.
//
// Radicals that branch grow exponentially from traces. An implicit integrator that does not control
// the error of those traces takes steps as long as their growth time. The mixture then ignites
// early, late or never, and no error test fails.
#pragma once

#include <vector>

#include "reactors/model.h"

namespace reactors {

/// The absolute tolerances for an integration from the model's state at `t`. They are `ATOL`,
/// unless an ignition would start unseen beneath those of the species, which are then lowered.
std::vector<double> resolvingIgnition(Model& model, double t, Values ATOL);

}  // namespace reactors
