// Thermodynamic properties of species and ideal mixtures, and conversions of composition.
// T is in K and P in dyn/cm2; X are mole and Y mass fractions, one per species.
#pragma once

#include <span>

#include "gas/temperatures.h"
#include "gas/work_arrays.h"

namespace gas {

/// Specific heat of every species at constant pressure, erg/(g K).
void CKCPMS(double T, const WorkArrays& work, std::span<double> CPMS);

/// Molar enthalpy of every species, erg/mol.
void CKHML(double T, const WorkArrays& work, std::span<double> HML);

/// CKHML and CKCPMS, from one pass over the fits.
void enthalpiesAndHeatCapacities(double T, const WorkArrays& work, std::span<double> HML,
                                 std::span<double> CPMS);

/// S/R - H/(RT) of every species in its standard state.
void CKSMH(double T, const WorkArrays& work, std::span<double> SMH);

/// Specific heat of the mixture at constant pressure, erg/(g K).
double CKCPBS(double T, std::span<const double> Y, const WorkArrays& work);

/// Mean molar mass, g/mol.
double CKMMWY(std::span<const double> Y, const WorkArrays& work);

/// Density, g/cm3.
double CKRHOY(double P, double T, std::span<const double> Y, const WorkArrays& work);

/// Mole fractions from mass fractions, which may be the same array; returns CKMMWY.
double CKYTX(std::span<const double> Y, const WorkArrays& work, std::span<double> X);

/// Mass fractions from mole fractions, which may be the same array.
void CKXTY(std::span<const double> X, const WorkArrays& work, std::span<double> Y);

// Molar concentrations C, mol/cm3, from a composition and the pressure or the density RHO, g/cm3.
// A massless slot gets 0. Only the gas temperature of `T` is read, and only with P.

void CKXTCP(double P, Temperatures T, std::span<const double> X, const WorkArrays& work,
            std::span<double> C);
void CKXTCR(double RHO, Temperatures T, std::span<const double> X, const WorkArrays& work,
            std::span<double> C);
void CKYTCP(double P, Temperatures T, std::span<const double> Y, const WorkArrays& work,
            std::span<double> C);
void CKYTCR(double RHO, Temperatures T, std::span<const double> Y, const WorkArrays& work,
            std::span<double> C);

/// CKYTCP for a gas whose species have temperatures of their own: species K is at
/// T[KTEMP[K] - 1].
void PKYTCP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            const WorkArrays& work, std::span<double> C);

}  // namespace gas
