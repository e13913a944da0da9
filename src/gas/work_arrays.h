// The gas-phase library's work arrays: their set-up, and access to the species data in them.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "gas/pointers.h"

namespace gas {

/// Flat arrays owned by the caller and laid out as CKPTRS says.
struct WorkArrays {
    std::vector<int> ICKWRK;
    std::vector<double> RCKWRK;
    std::vector<std::string> CCKWRK;
};

/// a1 to a7 of one temperature range: cp/R = a1 + a2 T + ... + a5 T^4, with the constants of
/// integration a6 for the enthalpy and a7 for the entropy.
using ThermoFit = std::array<double, 7>;

/// What the library holds of a species.
struct Species {
    std::string name;
    /// g/mol. 0 marks a slot that is no gas, such as THIRD: every sum skips it, and its fractions,
    /// properties per unit mass and transport coefficients come out as 0.
    double molarMass = 0;
    std::array<double, 3> fitTemperatures{};  ///< Lowest, middle and highest, K.
    ThermoFit lowerFit{};                     ///< Up to and including the middle temperature.
    ThermoFit upperFit{};
};

/// Lays out work arrays for species data, with no reaction tables, and records that in CKPTRS.
/// The caller then stores every species.
WorkArrays CKINIT(int speciesCount, int reactionCount);

/// Stores species number `K`, from 1.
void storeSpecies(int K, const Species& species, WorkArrays& work);

/// The species' names.
std::span<const std::string> CKSYMS(const WorkArrays& work);

/// The species' molar masses, g/mol.
inline std::span<const double> CKWT(const WorkArrays& work) {
    return std::span(work.RCKWRK).subspan(CKPTRS.OFF_MOLECULAR_WEIGHTS - 1, CKPTRS.NUM_SPECIES);
}

/// The temperatures, in K, that bound the ranges of the fits of species `K`, from 1.
inline std::span<const double> fitTemperatures(int K, const WorkArrays& work) {
    const int first = CKPTRS.OFF_FIT_TEMPERATURES - 1 + (K - 1) * CKPTRS.MXTP;
    const int count = work.ICKWRK[CKPTRS.OFF_FIT_TEMPERATURE_COUNT - 1 + (K - 1)];
    return std::span(work.RCKWRK).subspan(first, count);
}

/// Index in RCKWRK, from 0, of a1 of species `K` in temperature range `L`, both from 1.
inline int fitIndex(int K, int L) {
    return CKPTRS.OFF_FIT_COEFFS - 1 + (K - 1) * CKPTRS.COEFFS_PER_SPECIES +
           (L - 1) * CKPTRS.COEFFS_PER_RANGE;
}

struct PhysicalConstants {
    double RU;   ///< Gas constant, erg/(mol K).
    double RUC;  ///< Gas constant, cal/(mol K).
    double PA;   ///< One atmosphere, dyn/cm2.
};

PhysicalConstants CKRP(const WorkArrays& work);

/// For K > 0 copies a6 of each temperature range of species K into `A6`; for K < 0 replaces
/// those of species -K by `A6`. A change of a6 shifts the heat of formation by R times as much.
void CKRHEX(int K, WorkArrays& work, std::span<double> A6);

}  // namespace gas
