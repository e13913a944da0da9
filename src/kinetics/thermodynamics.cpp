// Species heat capacities, enthalpies and entropies, and equilibrium constants.
#include "kinetics/thermodynamics.h"

#include <algorithm>
#include <cmath>

#include "kinetics/rate_plan.h"

namespace kinetics {

void CALC(const KINDATA& scheme, double T, std::span<double> CP, std::span<double> H,
          std::span<double> S) {
    scheme.plan->thermo.evaluate(T, gasConstant, CP, H, S);
}

void CALC(const KINDATA& scheme, REACSTATE& state) {
    if (state.T == state.thermoTemperature) return;
    state.thermoTemperature = state.T;
    CALC(scheme, state.T, state.CP, state.H, state.S);
}

EquilibriumConstant KAPEQ(const REACSTATE& state, std::span<const scheme_file::Entry> entries) {
    double DS = 0;
    double DH = 0;
    double moleChange = 0;
    for (const auto& [NU, KNU] : entries) {
        DS += NU * state.S[KNU];
        DH += NU * state.H[KNU];
        moleChange += NU;
    }
    const auto boundedExp = [](double x) { return std::exp(std::clamp(x, -700.0, 700.0)); };
    const double lnConversion = -moleChange * std::log(gasConstantLitreAtm * state.T);
    const double lnK = (DS - DH / state.T) / gasConstant;
    return {boundedExp(lnK + lnConversion), DS, DH, boundedExp(lnConversion)};
}

}  // namespace kinetics
