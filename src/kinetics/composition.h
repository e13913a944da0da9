// Conversions and sums over species vectors. THIRD is no real species: every sum skips it and
// every conversion leaves its slot alone, except that FROM_X_TO_C stores the total there.
// The vectors may be longer than the species list; a composition must not be all zero.
#pragma once

#include <optional>
#include <span>

#include "kinetics/kindata.h"

namespace kinetics {

using Values = std::span<const double>;

/// Mean molar mass, g/mol, from mole fractions and from mass fractions.
double PMM_FROM_X(const KINDATA& scheme, Values X);
double PMM_FROM_OM(const KINDATA& scheme, Values Y);

/// Mole fractions to mass fractions and back, given the mean molar mass. In place is allowed.
void FROM_X_TO_OM(const KINDATA& scheme, Values X, std::span<double> Y, double PMM);
void FROM_OM_TO_X(const KINDATA& scheme, Values Y, std::span<double> X, double PMM);

/// Mole fractions to concentrations in the unit of `CTOT`.
void FROM_X_TO_C(const KINDATA& scheme, Values X, std::span<double> C, double CTOT);

/// Scales the species values to a sum of 1.
void NORMALIZZA_VETTORE(const KINDATA& scheme, std::span<double> V);

/// Sum of (H F - S) R: with production rates and enthalpies, the heat that the reactions take up.
double DHREAZ(const KINDATA& scheme, Values R, Values H, double F = 1, double S = 0);

/// Mixture heat capacity per gram from mass fractions, and per mole from mole fractions.
double CPMIX(const KINDATA& scheme, Values Y, Values CP);
double CPMIX_MOL(const KINDATA& scheme, Values X, Values CP);

/// Equivalence ratio (2 C + H / 2) / O of a mixture in moles; nothing if it holds no oxygen.
std::optional<double> CALCOLAFI(const KINDATA& scheme, Values X);

}  // namespace kinetics
