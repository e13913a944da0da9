// Continuous stirred tanks.
#pragma once

#include <memory>

#include "reactors/model.h"

namespace reactors {

/// The isothermal or adiabatic tank at constant pressure, whose steady state is sought. The
/// independent variable is a pseudo-time in m3 s/kg.
std::unique_ptr<Model> makeSteadyTank(Unit& unit);

/// The tank of fixed volume that empties through a valve. The independent variable is the time, s.
std::unique_ptr<Model> makeTransientTank(Unit& unit);

}  // namespace reactors
