// Production rates in the flame's cgs units, with a cache per grid point for its Jacobian.
#pragma once

#include <span>
#include <vector>

#include "kinetics/reacstate.h"

namespace kinetics {

/// What a saving evaluation leaves behind for one grid point.
struct SavedPoint {
    RateConstants constants;      ///< With the point's temperature.
    std::vector<double> YSAV;     ///< Mass fractions.
    std::vector<double> WDOTSAV;  ///< Production rates, mol/(cm3 s).
};

/// One slot per grid point, added as points are saved.
using CKWYPSAV = std::vector<SavedPoint>;

/// How one evaluation uses the cache.
struct CacheUse {
    enum class Mode {
        save,   ///< Evaluate, and keep the results in the point's slot.
        reuse,  ///< Take from the slot whatever still holds; pressure and multipliers are not
                ///< compared.
    };

    CKWYPSAV* cache = nullptr;  ///< Null for a plain evaluation.
    Mode mode = Mode::save;
    int JPT = 0;  ///< The grid point, counted from 0.
};

/// Molar production rates `WDOTF`, mol/(cm3 s), at pressure `PDYN` in dyn/cm2, temperature `TFL`
/// in K and mass fractions `YFL`. Leaves `T`, `P`, `CTOT`, `X` and `C` of the point in `state`;
/// after a plain evaluation its rate constants and rates too, ready for RECORD.
void CKWYP2(const KINDATA& scheme, REACSTATE& state, double PDYN, double TFL,
            std::span<const double> YFL, std::span<double> WDOTF,
            std::span<const double> multipliers = {}, CacheUse use = {});

}  // namespace kinetics
