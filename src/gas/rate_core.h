// The two steps of every rate evaluation of the gas-phase library, and the all-in-one routine.
// Units are cgs: mol, cm3, s, K; activation energies are temperatures E/R.
#pragma once

#include <span>

#include "gas/reaction_tables.h"
#include "gas/temperatures.h"

namespace gas {

/// The temperature step: forward and reverse rate constants and the equilibrium constants in
/// concentration units, (mol/cm3) to the change in moles, of every reaction, without third body,
/// fall-off or perturbation factor. `SMH` receives S/R - H/RT of every species at T(1).
void CKRATT(const ReactionTables& tables, Temperatures T, std::span<double> SMH,
            std::span<double> RKFWD, std::span<double> RKREV, std::span<double> EQKC);

/// The concentration step at the gas temperature T, concentrations C in mol/cm3: completes the
/// rate constants of the temperature step in place with the third-body concentration, the
/// fall-off factor and the perturbation factor, and gives the forward and reverse rates of
/// progress RKF and RKR, mol/(cm3 s), and the third-body concentrations CTB (1 for a reaction
/// without one, and for a fall-off reaction whose collider is the mixture).
void CKRATX(const ReactionTables& tables, double T, std::span<const double> C,
            std::span<double> RKFWD, std::span<double> RKREV, std::span<double> RKF,
            std::span<double> RKR, std::span<double> CTB);

/// Both steps in one, at one temperature, on tables that the caller may have assembled
/// itself; the reactions at another temperature and the two fits are left out. The total
/// concentration sums the C.size() species given. A fall-off form code below 1 is Troe here, and
/// a reaction whose first slot has coefficient 0 and that has neither real coefficients nor
/// changed orders keeps the rates of progress it had on entry.
void CKRAT(const ReactionTables& tables, double T, std::span<const double> C, std::span<double> SMH,
           std::span<double> RKFWD, std::span<double> RKREV, std::span<double> ROPF,
           std::span<double> ROPR, std::span<double> EQKC, std::span<double> CEFF);

/// The pre-exponential factor of reaction `IRXN`, from 1: read into RA if `IRXN` > 0, replaced
/// by RA if `IRXN` < 0. Nothing happens for a reaction that does not exist.
void CKRAEX(int IRXN, WorkArrays& work, double& RA);

/// The same for the perturbation factor, which multiplies both rate constants of the reaction.
void CKRDEX(int IRXN, WorkArrays& work, double& RD);

}  // namespace gas
