// Production rates of several states of one temperature, evaluated side by side.
#include "kinetics/rate_lanes.h"

#include <algorithm>
#include <cmath>

#include "kinetics/rate_plan.h"
#include "kinetics/state_lanes.h"

namespace kinetics {

namespace {

constexpr std::size_t lanes = RateLanes::width;

/// The product of one side's factors in every lane, as VELREZ forms it.
template <Deficits deficits>
[[gnu::always_inline]] inline StateLanes sideLanes(const double* factors,
                                                   const std::uint32_t* index, std::size_t width) {
    StateLanes product = StateLanes::load(factors + index[0] * lanes);
    StateLanes lowest = product;
    for (std::size_t i = 1; i < width; ++i) {
        const StateLanes next = StateLanes::load(factors + index[i] * lanes);
        product = product * next;
        if constexpr (deficits == Deficits::repaid) lowest = lower(next, lowest);
    }
    if constexpr (deficits == Deficits::repaid) {
        for (std::size_t c = 0; c < lanes; ++c)
            product.set(c, std::copysign(product[c], lowest[c]));
    }
    return product;
}

template <Deficits deficits, bool reversible, std::size_t knownWidth>
void applyMassActionLanes(const ReactionGroup& group, const RateConstants& constants,
                          StateLanes FINIB, const double* factors, double* RR) {
    const std::size_t width = knownWidth != 0 ? knownWidth : group.width;
    const std::uint32_t* index = group.factors.data();
    std::size_t term = group.firstConstant;
    for (const std::uint32_t reaction : group.reactions) {
        StateLanes rate = constants.KF[term] * FINIB * sideLanes<deficits>(factors, index, width);
        index += width;
        if constexpr (reversible) {
            rate = rate - constants.KB[term] * sideLanes<deficits>(factors, index, width);
            index += width;
        }
        rate.store(RR + reaction * lanes);
        ++term;
    }
}

template <Deficits deficits, bool reversible>
void applyOfWidth(const ReactionGroup& group, const RateConstants& constants, StateLanes FINIB,
                  const double* factors, double* RR) {
    switch (group.width) {
        case 2:
            return applyMassActionLanes<deficits, reversible, 2>(group, constants, FINIB, factors,
                                                                 RR);
        case 3:
            return applyMassActionLanes<deficits, reversible, 3>(group, constants, FINIB, factors,
                                                                 RR);
        default:
            return applyMassActionLanes<deficits, reversible, 0>(group, constants, FINIB, factors,
                                                                 RR);
    }
}

template <Deficits deficits>
void applyGroups(const RatePlan& plan, const RateConstants& constants, StateLanes FINIB,
                 const double* factors, double* RR) {
    for (const ReactionGroup& group : plan.groups) {
        if (group.reversible) {
            applyOfWidth<deficits, true>(group, constants, FINIB, factors, RR);
        } else {
            applyOfWidth<deficits, false>(group, constants, FINIB, factors, RR);
        }
    }
}

// Without fused multiply-adds, which VELREZ does not use either.
CLONED_WITHOUT_FUSED_MULTIPLY_ADD
void applyAllGroups(const RatePlan& plan, const RateConstants& constants, Deficits deficits,
                    const double* FINIB, const double* factors, double* RR) {
    const StateLanes lanesFINIB = StateLanes::load(FINIB);
    if (deficits == Deficits::repaid) {
        applyGroups<Deficits::repaid>(plan, constants, lanesFINIB, factors, RR);
    } else {
        applyGroups<Deficits::ignored>(plan, constants, lanesFINIB, factors, RR);
    }
}

}  // namespace

RateLanes::RateLanes(const KINDATA& scheme)
    : factorCount_(scheme.plan->factorCount),
      FINIB_(lanes),
      factors_(factorCount_ * lanes),
      RR_(scheme.plan->rateCount * lanes),
      WDOT_(scheme.NS() * lanes) {}

bool RateLanes::accepts(const KINDATA& scheme) {
    return scheme.plan->templates.empty();
}

void RateLanes::load(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
                     Deficits deficits) {
    const std::size_t lane = loaded_++;
    FINIB_[lane] = prepareFactors(scheme, state, constants, deficits);
    const double* factors = state.work.factors.data();
    for (std::size_t i = 0; i < factorCount_; ++i) factors_[i * lanes + lane] = factors[i];
}

void RateLanes::evaluate(const KINDATA& scheme, const RateConstants& constants, Deficits deficits) {
    // Idle lanes repeat the first, so that they hold nothing that could trap.
    for (std::size_t lane = loaded_; lane < lanes; ++lane) {
        FINIB_[lane] = FINIB_[0];
        for (std::size_t i = 0; i < factorCount_; ++i) {
            factors_[i * lanes + lane] = factors_[i * lanes];
        }
    }
    const RatePlan& plan = *scheme.plan;
    applyAllGroups(plan, constants, deficits, FINIB_.data(), factors_.data(), RR_.data());
    plan.production.multiplyLanes(RR_.data(), WDOT_.data());
    loaded_ = 0;
}

void RateLanes::unload(std::size_t lane, REACSTATE& state, bool withRates) const {
    for (double& C : state.C) C = C > 0 ? C : 0;
    for (std::size_t k = 0; k < state.WDOT.size(); ++k) state.WDOT[k] = WDOT_[k * lanes + lane];
    if (!withRates) return;
    for (std::size_t j = 0; j < state.RR.size(); ++j) state.RR[j] = RR_[j * lanes + lane];
}

}  // namespace kinetics
