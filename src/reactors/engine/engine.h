// The internal-combustion engine, type 10: the closed part of its cycles.
#pragma once

#include "reactors/unit.h"

namespace reactors {

/// Runs every cycle from the start angle to the bottom dead centre after the expansion, and
/// delivers the gas of the last one.
void runEngine(Unit& unit);

}  // namespace reactors
