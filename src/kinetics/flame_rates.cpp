// Production rates in the flame's cgs units, with a cache per grid point.
#include "kinetics/flame_rates.h"

#include <algorithm>
#include <array>
#include <functional>

#include "kinetics/composition.h"
#include "kinetics/constants.h"
#include "kinetics/rate_lanes.h"
#include "kinetics/rate_plan.h"
#include "kinetics/rates.h"
#include "kinetics/state_lanes.h"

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

constexpr std::size_t L = FlameRateLanes::mostLanes;

/// The rate constant `term` of every lane, one value for all or one row of a table, times `x`.
template <bool shared>
struct LaneConstants {
    const double* values;

    [[gnu::always_inline]] StateLanes times(std::size_t term, const StateLanes& x) const {
        if constexpr (shared) {
            return values[term] * x;
        } else {
            return StateLanes::load(values + term * L) * x;
        }
    }
};

/// The product of one side's factors in every lane, multiplied from the first as VELREZ does.
[[gnu::always_inline]] inline StateLanes product(const double* factors, const std::uint32_t* index,
                                                 std::size_t width) {
    StateLanes value = StateLanes::load(factors + index[0] * L);
    for (std::size_t i = 1; i < width; ++i)
        value = value * StateLanes::load(factors + index[i] * L);
    return value;
}

/// As applyMassAction of VELREZ, lane by lane, with deficits counting as 0.
template <bool shared, bool reversible, std::size_t knownWidth>
void applyGroup(const ReactionGroup& group, LaneConstants<shared> KF, LaneConstants<shared> KB,
                StateLanes FINIB, const double* factors, double* RR) {
    const std::size_t width = knownWidth != 0 ? knownWidth : group.width;
    const std::uint32_t* index = group.factors.data();
    std::size_t term = group.firstConstant;
    for (const std::uint32_t reaction : group.reactions) {
        StateLanes rate = KF.times(term, FINIB) * product(factors, index, width);
        index += width;
        if constexpr (reversible) {
            rate = rate - KB.times(term, product(factors, index, width));
            index += width;
        }
        rate.store(RR + reaction * L);
        ++term;
    }
}

template <bool shared, bool reversible>
void applyGroupOfWidth(const ReactionGroup& group, LaneConstants<shared> KF,
                       LaneConstants<shared> KB, StateLanes FINIB, const double* factors,
                       double* RR) {
    switch (group.width) {
        case 2: return applyGroup<shared, reversible, 2>(group, KF, KB, FINIB, factors, RR);
        case 3: return applyGroup<shared, reversible, 3>(group, KF, KB, FINIB, factors, RR);
        default: return applyGroup<shared, reversible, 0>(group, KF, KB, FINIB, factors, RR);
    }
}

template <bool shared>
void applyGroups(const RatePlan& plan, LaneConstants<shared> KF, LaneConstants<shared> KB,
                 const double* FINIB, const double* factors, double* RR) {
    const StateLanes lanesFINIB = StateLanes::load(FINIB);
    for (const ReactionGroup& group : plan.groups) {
        if (group.reversible) {
            applyGroupOfWidth<shared, true>(group, KF, KB, lanesFINIB, factors, RR);
        } else {
            applyGroupOfWidth<shared, false>(group, KF, KB, lanesFINIB, factors, RR);
        }
    }
}

// Direct calls, so that every kernel is compiled into each clone.
CLONED_WITHOUT_FUSED_MULTIPLY_ADD
void applyAllGroups(const RatePlan& plan, bool shared, const double* KF, const double* KB,
                    const double* FINIB, const double* factors, double* RR) {
    if (shared) {
        applyGroups<true>(plan, {KF}, {KB}, FINIB, factors, RR);
    } else {
        applyGroups<false>(plan, {KF}, {KB}, FINIB, factors, RR);
    }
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

FlameRateLanes::FlameRateLanes(const KINDATA& scheme)
    : scheme_(scheme), usable_(RateLanes::accepts(scheme)) {
    const RatePlan& plan = *scheme.plan;
    C_.resize(scheme.NS() * L);
    factors_.resize(plan.factorCount * L);
    RR_.resize(plan.rateCount * L);
    WDOT_.resize(scheme.NS() * L);
    FINIB_.resize(L);
    constants_.resize(L);
    renewed_.resize(L);
    gibbs_.resize(scheme.NS() * L);
    KBexponents_.resize(plan.backward.size() * L);
}

void FlameRateLanes::load(std::size_t lane, REACSTATE& state, double PDYN, double TFL, Values YFL,
                          RateConstants& constants) {
    setState(scheme_, state, PDYN, TFL, YFL);
    for (std::size_t k = 0; k < state.C.size(); ++k) C_[k * L + lane] = state.C[k];
    constants_[lane] = &constants;
    renewed_[lane] = beginRateConstants(scheme_, state, constants);
    if (!renewed_[lane]) return;
    for (std::size_t k = 0; k < state.C.size(); ++k) gibbs_[k * L + lane] = state.work.gibbs[k];
}

/// The part of COSVEL that RatePlan::stoichiometry takes for all lanes at once.
void FlameRateLanes::finishConstants(std::size_t count) {
    if (std::none_of(renewed_.begin(), renewed_.begin() + count, std::identity())) return;
    const RatePlan& plan = *scheme_.plan;
    plan.stoichiometry.multiplyLanes(gibbs_.data(), KBexponents_.data());
    for (std::size_t l = 0; l < count; ++l) {
        if (!renewed_[l]) continue;
        RateConstants& constants = *constants_[l];
        constants.KB.resize(plan.backward.size());
        for (std::size_t i = 0; i < constants.KB.size(); ++i) {
            constants.KB[i] = KBexponents_[i * L + l];
        }
        finishRateConstants(scheme_, constants, work_);
        renewed_[l] = false;
    }
}

void FlameRateLanes::evaluate(std::size_t count, Values multipliers) {
    finishConstants(count);
    const RatePlan& plan = *scheme_.plan;
    const std::size_t NS = scheme_.NS();
    // Idle lanes repeat the first, so that they hold nothing that could trap.
    for (std::size_t lane = count; lane < L; ++lane) {
        for (std::size_t k = 0; k < NS; ++k) C_[k * L + lane] = C_[k * L];
        constants_[lane] = constants_[0];
    }
    plan.inhibition.multiplyLanes(C_.data(), FINIB_.data());
    for (double& FINIB : FINIB_) FINIB = 1 / (1 + FINIB);

    double* factors = factors_.data();
    for (std::size_t i = 0; i < NS * L; ++i) factors[i] = C_[i] > 0 ? C_[i] : 0;
    std::fill_n(factors + NS * L, L, 1.0);
    double* thirdBodies = factors + (NS + 1) * L;
    plan.thirdBodies.multiplyLanes(factors, thirdBodies);
    falloffValues_.resize(plan.falloffs.size());
    for (std::size_t l = 0; l < L; ++l) {
        for (std::size_t i = 0; i < falloffValues_.size(); ++i) {
            falloffValues_[i] = thirdBodies[i * L + l];
        }
        plan.falloffs.toFactors(falloffValues_, *constants_[l], work_);
        for (std::size_t i = 0; i < falloffValues_.size(); ++i) {
            thirdBodies[i * L + l] = falloffValues_[i];
        }
    }

    const bool shared = std::all_of(constants_.begin(), constants_.end(),
                                    [&](const RateConstants* c) { return c == constants_[0]; });
    if (shared) {
        applyAllGroups(plan, true, constants_[0]->KF.data(), constants_[0]->KB.data(),
                       FINIB_.data(), factors, RR_.data());
    } else {
        // Row by row, so that each row of the table is written at once.
        const auto transpose = [&](auto member, std::vector<double>& table) {
            const std::size_t size = (constants_[0]->*member).size();
            table.resize(size * L);
            std::array<const double*, L> lanes{};
            for (std::size_t l = 0; l < L; ++l) lanes[l] = (constants_[l]->*member).data();
            double* row = table.data();
            for (std::size_t term = 0; term < size; ++term, row += L) {
                for (std::size_t l = 0; l < L; ++l) row[l] = lanes[l][term];
            }
        };
        transpose(&RateConstants::KF, KF_);
        transpose(&RateConstants::KB, KB_);
        applyAllGroups(plan, false, KF_.data(), KB_.data(), FINIB_.data(), factors, RR_.data());
    }
    if (!multipliers.empty()) {
        for (int j = 0; j < scheme_.NR(); ++j) {
            double* rate = RR_.data() + j * L;
            for (std::size_t l = 0; l < L; ++l) rate[l] *= multipliers[j];
        }
    }
    plan.production.multiplyLanes(RR_.data(), WDOT_.data());
}

void FlameRateLanes::rates(std::size_t lane, std::span<double> WDOTF) const {
    for (std::size_t k = 0; k < static_cast<std::size_t>(scheme_.NS()); ++k) {
        WDOTF[k] = WDOT_[k * L + lane] * litresPerCm3;
    }
}

}  // namespace kinetics
