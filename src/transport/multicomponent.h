// Multicomponent transport. T is in K and P in dyn/cm2; X holds mole fractions. Arrays have one
// value per species, and results are 0 in slots that are no gas. Called one after the other for
// the same T and X, the two routines do their common work once.
#pragma once

#include <span>

#include "gas/work_arrays.h"
#include "transport/work_arrays.h"

namespace transport {

/// Diffusion coefficients, cm2/s: D(k, l) is `D[k + l * KDIM]`, with k and l from 0, in
/// V_k = sum over l of W_l D(k, l) grad X_l / (X_k W). The diagonal is 0.
void MCMDIF(double P, double T, std::span<const double> X, int KDIM, WorkArrays& work,
            std::span<double> D);

/// Fills `DT` with the thermal-diffusion coefficients, g/(cm s), whose mass fluxes are
/// -DT grad T / T, and returns the conductivity, erg/(cm s K). Neither depends on the pressure.
double MCMCDT(double T, std::span<const double> X, WorkArrays& work, const gas::WorkArrays& species,
              std::span<double> DT);

}  // namespace transport
