// DVINT's corrector.
#pragma once

#include "ode/dvint/state.h"
#include "ode/workspace.h"

namespace ode {

enum class Attempt { first, afterCorrectorFailure, afterErrorTestFailure };

/// Solves the corrector equation from the predicted history, and returns whether that converged.
/// If so, CORR holds the correction, CORRNORM its norm and YVEC the solution.
[[nodiscard]] bool DVNLSD(const Problem& problem, DVSTATE& state, Workspace& work, Attempt attempt);

}  // namespace ode
