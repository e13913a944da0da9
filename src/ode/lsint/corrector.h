// LSINT's corrector.
#pragma once

#include <optional>

#include "ode/lsint/state.h"
#include "ode/workspace.h"

namespace ode {

/// What CVRATE is taken to be until iterations with the present matrix have shown better.
inline constexpr double initialConvergenceRate = 0.7;

/// Solves the corrector equation from the predicted history. If that converges, it returns the
/// norm of CORR, the correction to h y'.
std::optional<double> correct(const Problem& problem, LSSTATE& state, Workspace& work);

}  // namespace ode
