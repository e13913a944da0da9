// The equilibrium reactor, type 12.
#pragma once

#include "reactors/unit.h"

namespace reactors {

/// Computes and reports the equilibrium of the unit's inlet, and ends the run.
[[noreturn]] void runEquilibrium(Unit& unit);

}  // namespace reactors
