// Rates of the gas-phase library's reactions for one state of a gas, in cgs units.
//
// The state is given by its temperatures T (K; see Temperatures), and by the molar
// concentrations C (mol/cm3), or by the pressure P (dyn/cm2) or density RHO (g/cm3) with the
// mole fractions X or mass fractions Y: the last letters of a name say which. The PK twins take
// T with one temperature number per species, KTEMP. Each routine runs the temperature step
// CKRATT and the concentration step CKRATX on the tables of `work` and leaves their results in
// its work areas (see RateWorkAreas), which it overwrites: two evaluations must not share one
// work. Rates are in mol/(cm3 s).
#pragma once

#include <span>

#include "gas/temperatures.h"
#include "gas/work_arrays.h"

namespace gas {

// Rate constants and Arrhenius parameters.

/// The stored A, b and E/R (K) of every reaction.
void CKABE(const WorkArrays& work, std::span<double> A, std::span<double> B, std::span<double> E);

/// The rate constants of the temperature step: without third body, fall-off and perturbation
/// factor; the reverse one 0 for an irreversible reaction. P is not read.
void CKKFRT(double P, Temperatures T, WorkArrays& work, std::span<double> RKFT,
            std::span<double> RKRT);

/// The forward and reverse rates of progress.
void CKKFKR(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> FWDK, std::span<double> REVK);

// Molar production rates of every species.

void CKWC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> WDOT);
void CKWXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> WDOT);
void CKWXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> WDOT);
void CKWYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> WDOT);
void CKWYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> WDOT);
/// With the temperature step's rate constants given; its equilibrium constants are not made.
void CKWYPK(double P, Temperatures T, std::span<const double> Y, std::span<const double> RKFT,
            std::span<const double> RKRT, WorkArrays& work, std::span<double> WDOT);

/// The wavelength of each reaction that emits or absorbs radiation, negative if on the reactant
/// side, and 0 for the others.
void CKWL(const WorkArrays& work, std::span<double> WL);

// Net rates of progress of every reaction.

void CKQC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> Q);
void CKQXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> Q);
void CKQXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> Q);
void CKQYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> Q);
void CKQYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> Q);

// Creation and destruction rates of every species, whose difference is the production rate.
// The destruction rates may be written into the work area WORK_K1 of `work`.

void CKCDC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> CDOT,
           std::span<double> DDOT);
void CKCDXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT);
void CKCDXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT);
void CKCDYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT);
void CKCDYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT);

// Creation rates, and the characteristic time C / (SMALL + destruction rate) of every species,
// s; the destruction rates are left in WORK_K1.

void CKCTC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> CDOT,
           std::span<double> TAU);
void CKCTXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU);
void CKCTXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU);
void CKCTYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU);
void CKCTYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU);

// Multi-temperature twins of the pressure and mass-fraction forms: species K is at
// T(KTEMP[K - 1]), which sets the concentrations.

void PKWYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
           WorkArrays& work, std::span<double> WDOT);
void PKWYPK(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            std::span<const double> RKFT, std::span<const double> RKRT, WorkArrays& work,
            std::span<double> WDOT);
void PKQYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
           WorkArrays& work, std::span<double> Q);
void PKCDYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            WorkArrays& work, std::span<double> CDOT, std::span<double> DDOT);
void PKCTYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            WorkArrays& work, std::span<double> CDOT, std::span<double> TAU);

// Equilibrium constants in concentration units, (mol/cm3) to the change in moles. Only the
// temperatures are read of the state.

void CKEQC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> EQKC);
void CKEQXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> EQKC);
void CKEQXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> EQKC);
void CKEQYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> EQKC);
void CKEQYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> EQKC);

}  // namespace gas
