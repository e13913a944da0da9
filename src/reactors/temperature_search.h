// The isothermal plug flow whose temperature closes its enthalpy balance.
#pragma once

#include "reactors/unit.h"

namespace reactors {

/// Runs the unit silently at trial temperatures until outlet and inlet have the same enthalpy,
/// and leaves it as an isothermal plug flow at the temperature found.
void searchTemperature(Unit& unit);

}  // namespace reactors
