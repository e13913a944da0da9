// The section STREA: an input stream, given by mass, by moles, or as a fuel to be mixed with air.
#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <span>

#include "flowsheet/dat/sections.h"
#include "kinetics/composition.h"

namespace flowsheet {

namespace {

using kinetics::KINDATA;

constexpr double oxygenInAir = 0.21;
constexpr double nitrogenInAir = 0.79;
constexpr double molarMassOfAir = 28.84F;
constexpr double smallestMassFlow = 1e-20;  ///< A fuel's RATE below this counts as not given.
/// Less would burn so little of the fuel that the air would swamp every number of the stream.
constexpr double smallestEquivalenceRatio = 1e-6;

/// The composition as the section gives it, in any unit.
struct Recipe {
    std::vector<double> amounts;
    bool byMoles = false;
    std::optional<double> equivalenceRatio;
};

double sum(std::span<const double> values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

Recipe readValues(DatInput& input, const KINDATA& scheme, run::Stream& stream) {
    constexpr double unbounded = std::numeric_limits<double>::lowest();
    Recipe recipe;
    recipe.amounts.resize(scheme.NS());
    for (input.nextWord();; input.nextWord()) {
        if (input.begins("TEMP")) {
            stream.temperature = input.numberWithin(unbounded, highestTemperature, "TEMP");
        } else if (input.begins("RATE")) {
            stream.massFlow = input.nonNegativeNumber("RATE");
        } else if (input.begins("PRES")) {
            stream.pressure = input.numberWithin(unbounded, highestPressure, "PRES");
        } else if (input.begins("MOLE")) {
            recipe.byMoles = true;
        } else if (input.is("FI")) {
            recipe.equivalenceRatio = input.number();
            if (*recipe.equivalenceRatio <= 0) input.reject("FI MUST BE POSITIVE");
            if (*recipe.equivalenceRatio < smallestEquivalenceRatio) {
                input.reject(fmt::format("FI MUST NOT BE BELOW {:G}", smallestEquivalenceRatio));
            }
        } else if (const auto species = input.species()) {
            const double amount = input.numberWithin(0, highestAmount, "THE AMOUNT OF A SPECIES");
            if (*species != scheme.ITHIRD) recipe.amounts[*species] = amount;
        } else {
            return recipe;
        }
    }
}

void convertToMoles(Recipe& recipe, const KINDATA& scheme) {
    if (recipe.byMoles) return;
    for (int k = 0; k < scheme.NS(); ++k) recipe.amounts[k] *= scheme.inverseWT[k];
    recipe.byMoles = true;
}

/// Moles of O2 that burn `moles` to CO2, H2O and, for nitrogen other than N2, NO.
double oxygenDemand(std::span<const double> moles, const KINDATA& scheme) {
    using namespace scheme_file;
    const auto inertNitrogen = scheme.findSpecies("N2");
    double atoms = 0;
    for (int k = 0; k < scheme.NS(); ++k) {
        const auto& count = scheme.species[k].EL;
        const int boundNitrogen = k == inertNitrogen ? 0 : count[nitrogen];
        atoms += moles[k] *
                 (2.0 * count[carbon] + 0.5 * count[hydrogen] - count[oxygen] + boundNitrogen);
    }
    return atoms / 2;
}

/// Adds air to the fuel `moles` and to its mass flow. A fuel without a mass flow is taken to
/// flow at `moles` kmol/s.
void addAir(std::span<double> moles, double equivalenceRatio, const KINDATA& scheme,
            double& massFlow) {
    const double fuelMass = std::inner_product(moles.begin(), moles.end(), scheme.WT.begin(), 0.0);
    if (massFlow < smallestMassFlow) massFlow = fuelMass;
    const double oxygen = oxygenDemand(moles, scheme) / equivalenceRatio;
    const double air = oxygen / oxygenInAir;
    if (const auto k = scheme.findSpecies("O2")) moles[*k] += oxygen;
    if (const auto k = scheme.findSpecies("N2")) moles[*k] += nitrogenInAir * air;
    // Air per mass of fuel, which does not depend on the amounts' scale, however small they are.
    if (fuelMass > 0) massFlow += massFlow * (air / fuelMass) * molarMassOfAir;
}

bool isMixture(std::span<const double> amounts) {
    return sum(amounts) > 0 && *std::min_element(amounts.begin(), amounts.end()) >= 0;
}

std::vector<double> massFractions(Recipe recipe, const KINDATA& scheme) {
    kinetics::NORMALIZZA_VETTORE(scheme, recipe.amounts);
    if (recipe.byMoles) {
        const double molarMass = kinetics::PMM_FROM_X(scheme, recipe.amounts);
        kinetics::FROM_X_TO_OM(scheme, recipe.amounts, recipe.amounts, molarMass);
    }
    return std::move(recipe.amounts);
}

}  // namespace

void readStream(DatInput& input, run::Run& run) {
    run::Stream stream;
    stream.ISTREAM = input.integer();
    if (run.streams.NSTREAMDEF() == run::maxStreams) {
        input.reject(fmt::format("EXCESSIVE NUMBER OF STREAMS (MAX={})", run::maxStreams));
    }
    Recipe recipe = readValues(input, run.scheme, stream);
    if (!isMixture(recipe.amounts)) {
        input.reject(fmt::format("STREAM {} HAS NO SPECIES BEFORE THE WORD {}", stream.ISTREAM,
                                 input.word()));
    }
    if (recipe.equivalenceRatio) {
        if (stream.massFlow > highestAmount) {
            input.reject(fmt::format("RATE MUST NOT BE ABOVE {:G} WITH FI", highestAmount));
        }
        convertToMoles(recipe, run.scheme);
        addAir(recipe.amounts, *recipe.equivalenceRatio, run.scheme, stream.massFlow);
        if (!isMixture(recipe.amounts) || stream.massFlow <= 0) {
            input.reject(fmt::format("STREAM {} HOLDS TOO MUCH OXYGEN FOR FI", stream.ISTREAM));
        }
    }
    stream.massFractions = massFractions(std::move(recipe), run.scheme);
    run.streams.W.push_back(std::move(stream));
}

}  // namespace flowsheet
