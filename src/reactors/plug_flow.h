// Plug-flow reactors: isothermal, with an assigned profile, and with an energy balance.
#pragma once

#include <memory>

#include "reactors/model.h"

namespace reactors {

/// The plug flow of the unit's type. The independent variable is the volume passed over the mass
/// flow, m3 s/kg, so every derivative is the time derivative times the density.
std::unique_ptr<Model> makePlugFlow(Unit& unit);

}  // namespace reactors
