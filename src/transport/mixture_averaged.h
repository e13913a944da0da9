// Mixture-averaged transport. T is in K and P in dyn/cm2; X holds mole fractions. Arrays have one
// value per species, and results are 0 in slots that are no gas.
#pragma once

#include <span>

#include "transport/work_arrays.h"

namespace transport {

/// Diffusion coefficient of every species into the rest of the mixture, cm2/s.
void MCADIF(double P, double T, std::span<const double> X, WorkArrays& work, std::span<double> D);

/// Thermal conductivity, erg/(cm s K).
double MCACON(double T, std::span<const double> X, WorkArrays& work);

/// Thermal-diffusion ratios: positive for a light gas in a heavy one, 0 for all but light gases.
void MCATDR(double T, std::span<const double> X, WorkArrays& work, std::span<double> TDR);

}  // namespace transport
