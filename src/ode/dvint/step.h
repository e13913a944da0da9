// One step of DVINT.
#pragma once

#include "ode/dvint/state.h"
#include "ode/workspace.h"

namespace ode {

/// Predicts, corrects and tests a step, shortening it until it passes, then plans the size and
/// order of the next. Sets STEPFLAG; after a failure TCUR and the history are those of the start.
void DVSTEP(const Problem& problem, DVSTATE& state, Workspace& work);

}  // namespace ode
