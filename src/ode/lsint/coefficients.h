// LSINT's method coefficients.
#pragma once

#include "ode/lsint/state.h"

namespace ode {

/// Fills the tables for the orders of `method`, and leaves the entries of higher orders alone.
void CFODE(Method method, ByOrder<Coefficients>& LVECTAB, ByOrder<ErrorConstants>& TESTCOEF);

}  // namespace ode
