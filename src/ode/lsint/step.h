// One step of LSINT.
#pragma once

#include "ode/lsint/state.h"
#include "ode/workspace.h"

namespace ode {

/// Predicts, corrects and tests a step, shortening it until it passes, and leaves H, ORDER and the
/// history ready for the next. Sets STEPFLAG; after a failure TCUR is that of the start.
void STODE(const Problem& problem, LSSTATE& state, Workspace& work);

}  // namespace ode
