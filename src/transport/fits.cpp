// Samples kinetic theory over the span of the thermodynamic fits, and fits cubics to the samples.
#include "transport/fits.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>
#include <string>

#include "gas/properties.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "transport/kinetic_theory.h"

namespace transport {
namespace {

constexpr double lightMolarMass = 5;

/// Far beyond the logarithm of any real property, and far from where their products overflow.
constexpr double largestLogarithm = 50;

std::vector<Gas> lookUpGases(const gas::WorkArrays& species, const std::string& database) {
    std::vector<Gas> gases;
    std::vector<std::string> names;
    const std::span<const double> molarMasses = gas::CKWT(species);
    for (int slot = 0; slot < std::ssize(molarMasses); ++slot) {
        if (molarMasses[slot] == 0) continue;
        gases.push_back({.slot = slot, .molarMass = molarMasses[slot], .molecule = {}});
        names.push_back(gas::CKSYMS(species)[slot]);
    }
    const std::vector<Molecule> molecules = readDatabase(database, names);
    for (std::size_t i = 0; i < gases.size(); ++i) gases[i].molecule = molecules[i];
    return gases;
}

void findCommonSpan(const gas::WorkArrays& species, Fits& fits) {
    fits.highestTemperature = std::numeric_limits<double>::max();
    for (const Gas& gas : fits.gases) {
        const std::span<const double> bounds = gas::fitTemperatures(gas.slot + 1, species);
        fits.lowestTemperature = std::max(fits.lowestTemperature, bounds.front());
        fits.highestTemperature = std::min(fits.highestTemperature, bounds.back());
    }
    if (!(0 < fits.lowestTemperature && fits.lowestTemperature < fits.highestTemperature)) {
        throw records::FatalError(
            "Transport properties cannot be fitted: the species share no range of temperature.");
    }
}

/// Specific heats, erg/(g K), of every species at the fitter's temperatures.
std::vector<CubicFitter::Samples> sampleSpecificHeats(const CubicFitter& fitter,
                                                      const gas::WorkArrays& species) {
    std::vector<double> cp(gas::CKWT(species).size());
    std::vector<CubicFitter::Samples> samples(cp.size());
    for (int i = 0; i < CubicFitter::sampleCount; ++i) {
        gas::CKCPMS(fitter.temperatures()[i], species, cp);
        for (std::size_t k = 0; k < cp.size(); ++k) samples[k][i] = cp[k];
    }
    return samples;
}

void fitPureGas(const CubicFitter& fitter, const CubicFitter::Samples& cp, Gas& gas) {
    const Collision self(gas, gas);
    gas.viscosity = fitter.fitFunction([&](double T) { return std::log(self.viscosity(T)); });
    CubicFitter::Samples logarithms;
    for (int i = 0; i < CubicFitter::sampleCount; ++i) {
        logarithms[i] = std::log(conductivity(gas, fitter.temperatures()[i], cp[i]));
    }
    gas.conductivity = fitter.fit(logarithms);
}

LightGas fitLightGas(const CubicFitter& fitter, int index, std::span<const Gas> gases) {
    LightGas light{.index = index, .thermalDiffusion = {}};
    for (const Gas& other : gases) {
        const Collision collision(gases[index], other);
        light.thermalDiffusion.push_back(
            fitter.fitFunction([&](double T) { return collision.thermalDiffusionRatio(T); }));
    }
    return light;
}

/// Refuses the fit of a logarithm that is absurd or not a number; `names` says whose it is.
template <class Names>
void requireUsable(const Cubic& logarithm, const Fits& fits, const Names& names) {
    for (const double T : {fits.lowestTemperature, fits.highestTemperature}) {
        if (std::abs(evaluate(logarithm, std::log(T))) < largestLogarithm) continue;
        throw records::FatalError(fmt::format(
            "The data of {} give no usable transport properties: check the transport database.",
            names()));
    }
}

}  // namespace

Fits FITTRAN(const gas::WorkArrays& species, const std::string& database) {
    const records::MaskedFloatingPointFaults masked;
    const std::span<const std::string> names = gas::CKSYMS(species);
    Fits fits;
    fits.speciesCount = std::ssize(names);
    fits.gases = lookUpGases(species, database);
    findCommonSpan(species, fits);
    const CubicFitter fitter(fits.lowestTemperature, fits.highestTemperature);

    const std::vector<CubicFitter::Samples> specificHeats = sampleSpecificHeats(fitter, species);
    for (Gas& gas : fits.gases) {
        fitPureGas(fitter, specificHeats[gas.slot], gas);
        requireUsable(gas.conductivity, fits, [&] { return names[gas.slot]; });
    }
    for (int i = 0; i < std::ssize(fits.gases); ++i) {
        const Gas& gas = fits.gases[i];
        for (const Gas& other : std::span(fits.gases).first(i + 1)) {
            const Collision collision(gas, other);
            fits.diffusion.push_back(
                fitter.fitFunction([&](double T) { return std::log(collision.diffusion(T)); }));
            requireUsable(fits.diffusion.back(), fits,
                          [&] { return names[other.slot] + " and " + names[gas.slot]; });
        }
        if (gas.molarMass < lightMolarMass) {
            fits.lightGases.push_back(fitLightGas(fitter, i, fits.gases));
        }
    }
    return fits;
}

}  // namespace transport
