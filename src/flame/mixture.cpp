// Prepares the gas-phase and transport libraries for the solver's kinetic scheme.
#include "flame/mixture.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

#include "flame/stop.h"
#include "gas/save.h"
#include "transport/fits.h"
#include "transport/save.h"

namespace flame {
namespace {

// The span of the transport fits, K.
constexpr double lowestFitTemperature = 300.0;
constexpr double highestFitTemperature = 4000.0;

gas::WorkArrays gasOf(const kinetics::KINDATA& scheme) {
    gas::WorkArrays work = gas::CKINIT(scheme.NS(), scheme.NR());
    for (int k = 0; k < scheme.NS(); ++k) {
        const scheme_file::Species& source = scheme.species[k];
        gas::Species species{
            .name = source.name,
            .molarMass = k == scheme.ITHIRD ? 0.0 : source.WT,
            .fitTemperatures = {lowestFitTemperature, source.TMID, highestFitTemperature}};
        const auto lowerFit = source.A.begin() + species.upperFit.size();
        std::copy(source.A.begin(), lowerFit, species.upperFit.begin());
        std::copy(lowerFit, source.A.end(), species.lowerFit.begin());
        gas::storeSpecies(k + 1, species, work);
    }
    return work;
}

}  // namespace

Mixture::Mixture(const kinetics::KINDATA& kineticScheme, kinetics::REACSTATE& reactingState)
    : scheme(kineticScheme),
      state(reactingState),
      gas(gasOf(scheme)),
      transport(transport::COMPACT(transport::FITTRAN(gas))),
      factors{.FACT = std::vector<double>(scheme.NR(), 1.0)} {}

void CKRDEX2(int I, FLAMERATE& rates, double& RD) {
    const long long reaction = std::abs(static_cast<long long>(I));
    if (reaction < 1 || reaction > std::ssize(rates.FACT)) {
        throw Stop(
            fmt::format("CKRDEX2: reaction {} is not within 1 to {}", reaction, rates.FACT.size()));
    }
    double& factor = rates.FACT[static_cast<std::size_t>(reaction - 1)];
    if (I > 0) {
        RD = factor;
    } else {
        factor = RD;
    }
}

void PRSAVE(const Mixture& mixture, records::ByteFile& file) {
    gas::CKSAVE(mixture.gas, file);
    transport::MCSAVE(mixture.transport, file);
}

}  // namespace flame
