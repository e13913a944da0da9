// The Jacobian of the flame's equations, by one-sided differences.
#pragma once

#include <vector>

#include "flame/equations.h"
#include "lu/band.h"

namespace flame {

/// An unknown u is perturbed by `RELAT` |u| + `ABSOL`; both are the root of the machine epsilon.
inline constexpr double RELAT = 0x1p-26;
inline constexpr double ABSOL = 0x1p-26;

/// The room JACOB2 works in, kept from one Jacobian to the next so that none allocates.
struct JacobianWork {
    std::vector<double> FBASE;             ///< The residuals at the state.
    std::vector<double> unknowns;          ///< Of the point being perturbed.
    std::vector<double> steps;             ///< Its perturbations.
    std::vector<double> temperatureSteps;  ///< Per point.
};

/// Makes `ABAND` the block-tridiagonal Jacobian at the state of the equations, which is the same
/// afterwards. With the transport coefficients held it is cheaper, and good enough for a search.
void JACOB2(Equations& equations, const std::optional<TimeStep>& step, Coefficients coefficients,
            lu::BandMatrix& ABAND, JacobianWork& work);

}  // namespace flame
