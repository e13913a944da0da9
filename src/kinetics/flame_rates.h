// Production rates in the flame's cgs units, with a cache per grid point for its Jacobian.
#pragma once

#include <span>
#include <vector>

#include "kinetics/kernels.h"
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

/// The rates of up to `mostLanes` states at once, with the same results as CKWYP2 gives for each.
/// Each lane holds one state, and the vector instructions run across the lanes, so the sparse
/// products read their coefficients once for all states, and never gather. Unlike RateLanes it
/// takes the third-body concentrations side by side too, and lanes of different temperatures.
///
/// Schemes with template reactions are left to CKWYP2.
class FlameRateLanes {
public:
    static constexpr std::size_t mostLanes = stateLanes;

    explicit FlameRateLanes(const KINDATA& scheme);

    bool usable() const { return usable_; }

    /// Puts the state of CKWYP2's arguments into `lane`, to be evaluated with `constants`, which
    /// the evaluation brings up to date for `TFL` as COSVEL would, and which must live until then.
    /// Leaves `T`, `P`, `CTOT`, `X` and `C` in `state`, as CKWYP2 does.
    void load(std::size_t lane, REACSTATE& state, double PDYN, double TFL,
              std::span<const double> YFL, RateConstants& constants);

    /// Evaluates lanes [0, count). Lanes that share one set of constants cost the least.
    void evaluate(std::size_t count, std::span<const double> multipliers = {});

    /// The production rates of `lane`, mol/(cm3 s).
    void rates(std::size_t lane, std::span<double> WDOTF) const;

private:
    void finishConstants(std::size_t count);

    const KINDATA& scheme_;
    bool usable_;
    // Row i of each table holds quantity i of every lane, `mostLanes` apart.
    std::vector<double> C_, factors_, RR_, WDOT_, FINIB_;
    std::vector<double> KF_, KB_;  // Only when the lanes have constants of their own.
    std::vector<RateConstants*> constants_;
    std::vector<bool> renewed_;  // Whose constants still lack their backward part.
    std::vector<double> gibbs_, KBexponents_;
    std::vector<double> falloffValues_;
    RateWorkspace work_;
};

}  // namespace kinetics
