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

// MCADIF and MCACON in two steps: the terms that depend on temperature alone, which a caller may
// keep and use again for as long as its temperature stays the same bit for bit, and the mixture
// rules on them, which give the same coefficients bit for bit.

/// 1 / D_ij at one atmosphere, s/cm2, of every pair of gases in the order of `pairIndex`: as
/// many values as `work.perPair` holds.
void binaryResistances(double T, const WorkArrays& work, std::span<double> resistances);

/// Thermal conductivity of every gas alone, erg/(cm s K): as many values as `work.perGas` holds.
void gasConductivities(double T, const WorkArrays& work, std::span<double> conductivities);

/// MCADIF from the `binaryResistances` of the temperature.
void mixtureDiffusion(double P, std::span<const double> resistances, std::span<const double> X,
                      WorkArrays& work, std::span<double> D);

/// MCACON from the `gasConductivities` of the temperature.
double mixtureConductivity(std::span<const double> conductivities, std::span<const double> X,
                           WorkArrays& work);

}  // namespace transport
