// Production rates in the flame's cgs units, with a cache per grid point.
#include "kinetics/flame_rates.h"

#include <algorithm>

#include "kinetics/composition.h"
#include "kinetics/constants.h"
#include "kinetics/rates.h"

namespace kinetics {

namespace {

constexpr double atmPerDynePerCm2 = 9.8692328E-7F;
constexpr double litresPerCm3 = 1.0E-3F;

void setState(const KINDATA& scheme, REACSTATE& state, double PDYN, double T, Values Y) {
    state.T = T;
    state.P = atmPerDynePerCm2 * PDYN;
    state.CTOT = state.P / (shortGasConstantLitreAtm * T);
    FROM_OM_TO_X(scheme, Y, state.X, PMM_FROM_OM(scheme, Y));
    FROM_X_TO_C(scheme, state.X, state.C, state.CTOT);
}

/// The saved slot of the point, if the evaluation may draw on it.
SavedPoint* reusable(CacheUse use, double T) {
    if (use.cache == nullptr || use.mode != CacheUse::Mode::reuse) return nullptr;
    if (use.JPT >= std::ssize(*use.cache)) return nullptr;
    SavedPoint& point = (*use.cache)[use.JPT];
    return point.constants.T == T ? &point : nullptr;
}

}  // namespace

void CKWYP2(const KINDATA& scheme, REACSTATE& state, double PDYN, double TFL, Values YFL,
            std::span<double> WDOTF, Values multipliers, CacheUse use) {
    const auto evaluateWith = [&](RateConstants& constants) {
        COSVEL(scheme, state, constants);
        VELREZ(scheme, state, constants, multipliers);
        for (std::size_t k = 0; k < state.WDOT.size(); ++k) WDOTF[k] = state.WDOT[k] * litresPerCm3;
    };
    setState(scheme, state, PDYN, TFL, YFL);

    if (use.cache != nullptr && use.mode == CacheUse::Mode::save) {
        if (use.JPT >= std::ssize(*use.cache)) use.cache->resize(use.JPT + 1);
        SavedPoint& point = (*use.cache)[use.JPT];
        evaluateWith(point.constants);
        point.YSAV.assign(YFL.begin(), YFL.begin() + scheme.NS());
        point.WDOTSAV.assign(WDOTF.begin(), WDOTF.begin() + scheme.NS());
    } else if (SavedPoint* point = reusable(use, TFL); point == nullptr) {
        evaluateWith(state.constants);
    } else if (std::equal(point->YSAV.begin(), point->YSAV.end(), YFL.begin())) {
        std::copy(point->WDOTSAV.begin(), point->WDOTSAV.end(), WDOTF.begin());
    } else {
        evaluateWith(point->constants);
    }
}

}  // namespace kinetics
