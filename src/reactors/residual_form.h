// The reactor equations for an integrator that works on residuals, G(T, Y, YPRIME) = 0.
#pragma once

#include <span>

#include "reactors/model.h"

namespace reactors {

/// DELTA = YPRIME - f(T, Y), with f from SISDI.
void RES(Model& model, double T, std::span<double> Y, Values YPRIME, std::span<double> DELTA);

/// Stand-ins for the analytical derivatives of the residual, which such an integrator asks for even
/// when it takes differences itself. They leave their results untouched.
inline void DRES(Model& /*model*/, double /*T*/, Values /*Y*/, Values /*YPRIME*/,
                 std::span<double> /*derivatives*/) {}
inline void JACOB(double /*T*/, Values /*Y*/, std::span<double> /*jacobian*/) {}

}  // namespace reactors
