// The adiabatic mixer.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "flowsheet/units.h"
#include "kinetics/composition.h"
#include "kinetics/thermodynamics.h"

namespace flowsheet {

namespace {

using run::Run;
using run::Stream;

constexpr double defaultTemperature = 300;  ///< K
constexpr double defaultPressure = 1;       ///< atm

/// cal/g
double specificEnthalpy(Run& run, std::span<const double> massFractions, double temperature) {
    run.state.T = temperature;
    kinetics::CALC(run.scheme, run.state);
    return kinetics::CPMIX(run.scheme, massFractions, run.state.H);
}

/// The temperature at which the `outlet` has the enthalpy of the `inlets`, by Newton's method.
std::optional<double> adiabaticTemperature(Run& run, std::span<const Stream> inlets,
                                           const Stream& outlet) {
    constexpr double increment = 0.1F;  // K
    constexpr double tolerance = 0.1F;  // cal/g
    constexpr int maxSteps = 100;

    double T = 0;
    double target = 0;
    for (const Stream& inlet : inlets) {
        const double share = inlet.massFlow / outlet.massFlow;
        T += share * inlet.temperature;
        target += share * specificEnthalpy(run, inlet.massFractions, inlet.temperature);
    }
    for (int step = 0; step < maxSteps && T > 0; ++step) {
        const double enthalpy = specificEnthalpy(run, outlet.massFractions, T);
        if (std::abs(enthalpy - target) <= tolerance) return T;
        const double rise = specificEnthalpy(run, outlet.massFractions, T + increment) - enthalpy;
        if (rise == 0) break;
        T -= (enthalpy - target) * increment / rise;
    }
    return std::nullopt;
}

/// The mean of a vector-valued property of the `inlets`; missing elements count as 0.
template <class Weight>
std::vector<double> weightedMean(std::span<const Stream> inlets,
                                 std::vector<double> Stream::*property, Weight weightOf) {
    std::vector<double> mean;
    double totalWeight = 0;
    for (const Stream& inlet : inlets) {
        const double weight = weightOf(inlet);
        const auto& values = inlet.*property;
        mean.resize(std::max(mean.size(), values.size()));
        for (std::size_t j = 0; j < values.size(); ++j) mean[j] += weight * values[j];
        totalWeight += weight;
    }
    for (double& value : mean) value /= totalWeight;
    return mean;
}

double massFlow(const Stream& stream) {
    return stream.massFlow;
}

/// The two-equation model's variables are per volume of gas, the sectional model's per mass.
std::vector<double> mixSoot(const Run& run, std::span<const Stream> inlets) {
    if (run.soot.WUNIT == 0.0) {  // The mass moments then do not determine the soot variables.
        run::ZLKR_WARNING("MIXER ERROR ...");
        run::fail("Soot Coefficient matrix singular");
    }
    if (run.soot.ISOOT != run::SootModel::twoEquation) {
        return weightedMean(inlets, &Stream::soot, massFlow);
    }
    return weightedMean(inlets, &Stream::soot, [&run](const Stream& inlet) {
        const double molarMass = kinetics::PMM_FROM_OM(run.scheme, inlet.massFractions);
        return inlet.massFlow * inlet.temperature / (molarMass * inlet.pressure);
    });
}

}  // namespace

void MIXER(Run& run, int unit) {
    const auto& mixer = run.units.MIXP.at(unit);
    Stream& outlet = run.stream(mixer.outlet);

    std::vector<Stream> flowing;  // Copies: the outlet may be an inlet as well.
    bool temperaturesAreKnown = true;
    double pressure = defaultPressure;
    for (const int number : mixer.inlets) {
        Stream& inlet = run.stream(number);
        if (inlet.temperature <= 0) {
            inlet.temperature = defaultTemperature;
            temperaturesAreKnown = false;
        }
        if (inlet.pressure <= 0) inlet.pressure = defaultPressure;
        pressure = inlet.pressure;
        if (inlet.massFlow > 0) flowing.push_back(inlet);
    }

    outlet.pressure = pressure;
    outlet.temperature = defaultTemperature;
    outlet.massFlow = 0;
    for (const Stream& inlet : flowing) outlet.massFlow += inlet.massFlow;
    if (flowing.empty()) return;

    outlet.massFractions = weightedMean(flowing, &Stream::massFractions, massFlow);
    outlet.massFractions[run.scheme.ITHIRD] = 0;
    outlet.soot = mixSoot(run, flowing);
    if (!temperaturesAreKnown) return;
    const auto temperature = adiabaticTemperature(run, flowing, outlet);
    if (!temperature) {
        run::fail(fmt::format("ERROR IN MIXER {} : NO TEMPERATURE BALANCES THE ENTHALPY", unit));
    }
    outlet.temperature = *temperature;
}

}  // namespace flowsheet
