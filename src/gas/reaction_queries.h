// What the gas-phase library's work arrays say of each reaction: stoichiometry, kinds and their
// parameters, and sums over the stoichiometry. Matrices are stored by columns with the leading
// dimension LD given: element (K, I) of species K in reaction I, both from 1, is [(I - 1) LD + K
// - 1]. Reactions and species count from 1 in the values returned.
#pragma once

#include <span>

#include "gas/work_arrays.h"

namespace gas {

// Stoichiometry.

/// The integer coefficient of every species in every reaction, negative for a reactant; a
/// species in two slots gets their sum. LD is at least the number of species.
void CKNU(int LD, const WorkArrays& work, std::span<int> NU);

/// The same for the reactant slots alone, the first half of each row.
void CKNUF(int LD, const WorkArrays& work, std::span<int> NUF);

/// The reactions with real coefficients, packed: their count NIRNU (returned whatever the room),
/// and for each its reaction, its number of species, their numbers and their real coefficients,
/// in slot order. Everything is 0 unless LD holds a row and CAP all of them.
void CKIRNU(int CAP, int LD, const WorkArrays& work, int& NIRNU, std::span<int> IRNU,
            std::span<int> NSRNU, std::span<int> KRNU, std::span<double> RNU);

/// The reactions with changed orders, packed as those of the forward and those of the reverse
/// orders: counts, reactions, and species-by-entry matrices of the orders (0 for a species not
/// listed). Everything is 0 unless LD holds every species and CAP every entry.
void CKIORD(int CAP, int LD, const WorkArrays& work, int& NFORD, std::span<int> IFORD,
            std::span<double> FORD, int& NRORD, std::span<int> IRORD, std::span<double> RORD);

// Kinds of reaction, by reaction number.

/// ITHB: the number of species with an efficiency of their own of a third-body reaction, -1
/// for the others. IREV: the stored count of slots, negative for an irreversible reaction.
void CKITR(const WorkArrays& work, std::span<int> ITHB, std::span<int> IREV);

/// The number of the temperature of each electron-impact reaction, -1 for the others.
void CKIEIM(const WorkArrays& work, std::span<int> IEIM);

/// 1 and the energy loss for each reaction with one, -1 and 0 for the others.
void CKIEXC(const WorkArrays& work, std::span<int> IEXC, std::span<double> EEXC);

/// The fall-off form code and collider (0 the mixture) of each reaction, 0 for one that does not
/// fall off, and in FPAL (LD x reactions) the parameters that the form reads: 3 for Lindemann, 8
/// SRI, 6 Troe, 7 Troe with T**, none for another code; 0 elsewhere.
void CKFAL(int LD, const WorkArrays& work, std::span<int> IFOP, std::span<int> KFOP,
           std::span<double> FPAL);

/// The third-body efficiency of every species in every reaction, 1 where none is stored.
void CKTHB(int LD, const WorkArrays& work, std::span<double> AKI);

// Sums over the stoichiometry.

/// The stoichiometric sum of a species property H over reaction I: with molar enthalpies, the
/// heat of reaction. Real coefficients of THRESHOLD_VALUE or less count for nothing.
double CKHRX(int I, std::span<const double> H, const WorkArrays& work);

/// What each reaction, at the rates of progress Q, contributes to the production of species K.
void CKCONT(int K, std::span<const double> Q, const WorkArrays& work, std::span<double> CIK);

}  // namespace gas
