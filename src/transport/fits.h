// Temperature fits of the transport properties of pure gases and of their pairs, in cgs units.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "gas/work_arrays.h"
#include "transport/cubic_fit.h"
#include "transport/database.h"

namespace transport {

/// Added to every mole fraction, because the mixing rules are singular for an absent gas.
inline constexpr double traceFraction = 1e-12;

/// A species that has a mass, and so takes part in transport.
struct Gas {
    int slot = 0;          ///< Index among all species, from 0.
    double molarMass = 0;  ///< g/mol
    Molecule molecule;
    Cubic viscosity{};     ///< Of ln eta, g/(cm s).
    Cubic conductivity{};  ///< Of ln lambda, erg/(cm s K).
};

/// A gas lighter than 5 g/mol, which alone diffuses thermally under the mixture-averaged rules.
struct LightGas {
    int index = 0;                        ///< In Fits::gases.
    std::vector<Cubic> thermalDiffusion;  ///< Of the ratio theta against each gas.
};

struct Fits {
    int speciesCount = 0;           ///< With the slots that are no gas.
    double lowestTemperature = 0;   ///< Of the fitted span, K.
    double highestTemperature = 0;  ///< Of the fitted span, K.
    std::vector<Gas> gases;
    std::vector<Cubic> diffusion;  ///< Of ln D at one atmosphere, cm2/s; see pairIndex.
    std::vector<LightGas> lightGases;
};

/// Place of the unordered pair of gases (i, j) in a lower triangle stored row by row.
inline std::size_t pairIndex(std::size_t i, std::size_t j) {
    const std::size_t row = std::max(i, j);
    return row * (row + 1) / 2 + std::min(i, j);
}

/// Fits the properties of every species of `species` that has a molar mass, by kinetic theory
/// from the parameters in `database`, over the temperatures their thermodynamic fits share.
/// Throws records::FatalError as readDatabase does, and for parameters that give no usable fit.
Fits FITTRAN(const gas::WorkArrays& species, const std::string& database = "tran.dat");

}  // namespace transport
