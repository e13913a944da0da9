// Species heat capacities, enthalpies and entropies, and equilibrium constants.
#pragma once

#include <span>

#include "kinetics/constants.h"
#include "kinetics/reacstate.h"

namespace kinetics {

/// Cp in cal/(mol K), H in cal/mol and S in cal/(mol K) of every species at T > 0, in K.
/// The fits are extrapolated beyond their ranges.
void CALC(const KINDATA& scheme, double T, std::span<double> CP, std::span<double> H,
          std::span<double> S);

/// Brings `CP`, `H` and `S` of the state up to date for its temperature.
void CALC(const KINDATA& scheme, REACSTATE& state);

struct EquilibriumConstant {
    double KEQ;    ///< In mol/l to the power of the mole change; always finite and positive.
    double DS;     ///< Entropy of reaction, cal/(mol K).
    double DH;     ///< Enthalpy of reaction, cal/mol.
    double FCONV;  ///< The factor that took `KEQ` from pressures to concentrations.
};

/// For one reaction without generic species. `H` and `S` of the state must be current.
EquilibriumConstant KAPEQ(const REACSTATE& state, std::span<const scheme_file::Entry> entries);

}  // namespace kinetics
