// Closed reactors of constant volume.
#pragma once

#include <memory>

#include "reactors/model.h"

namespace reactors {

/// The isothermal or adiabatic batch reactor. The independent variable is the time, s.
std::unique_ptr<Model> makeBatch(Unit& unit);

}  // namespace reactors
