// DVINT's method coefficients, which depend on the sizes of the recent steps.
#pragma once

#include "ode/dvint/state.h"
#include "ode/workspace.h"

namespace ode {

/// Sets LVEC and TESTQ for a step of size H and order ORDER. The constants of the neighbouring
/// orders are only renewed when WAITSTEPS is 1, just before they are needed.
void DVSET(DVSTATE& state);

/// Adapts the history to an order that differs from ORDER by `change`, 1 or -1, so that its
/// polynomial still fits the past steps. Raising a BDF order takes `lastCORR`.
void DVJUST(const DVSTATE& state, Workspace& work, int change);

}  // namespace ode
