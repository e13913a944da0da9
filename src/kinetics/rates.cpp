// Rate constants, reaction rates and production rates.
#include "kinetics/rates.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kinetics/constants.h"
#include "kinetics/rate_plan.h"
#include "records/floating_point.h"

namespace kinetics {

namespace {

/// `FINIB`, which multiplies every ordinary forward rate.
double inhibitionFactor(const RatePlan& plan, std::span<const double> C) {
    double SINIB = 0;
    plan.inhibition.multiply(C, {&SINIB, 1});
    return 1 / (1 + SINIB);
}

/// Fills the vector of factors that ReactionGroup describes.
void collectFactors(const RatePlan& plan, const RateConstants& constants, Deficits deficits,
                    REACSTATE& state) {
    const std::span<double> C = state.C;
    const std::span<double> factors = state.work.factors;
    for (std::size_t k = 0; k < C.size(); ++k) {
        const double present = C[k] > 0 ? C[k] : 0;
        factors[k] = deficits == Deficits::repaid ? C[k] : present;
        C[k] = present;
    }
    factors[C.size()] = 1;

    const auto thirdBodies = factors.subspan(C.size() + 1);
    plan.thirdBodies.multiply(C, thirdBodies);
    plan.falloffs.toFactors(thirdBodies, constants, state.work);
}

/// The product of one side's factors. Two deficits give a negative product like one, or the
/// reaction would deepen them.
template <Deficits deficits>
double massAction(const double* factors, const std::uint32_t* index, std::size_t width) {
    double product = factors[index[0]];
    double lowest = product;
    for (std::size_t i = 1; i < width; ++i) {
        product *= factors[index[i]];
        lowest = std::min(lowest, factors[index[i]]);
    }
    return deficits == Deficits::repaid ? std::copysign(product, lowest) : product;
}

/// `knownWidth` lets the compiler unroll the common shapes; 0 stands for any width.
template <Deficits deficits, bool reversible, std::size_t knownWidth>
void applyMassAction(const ReactionGroup& group, const RateConstants& constants, double FINIB,
                     REACSTATE& state) {
    const std::size_t width = knownWidth != 0 ? knownWidth : group.width;
    const double* factors = state.work.factors.data();
    const std::uint32_t* index = group.factors.data();
    const auto nextSide = [&] {
        return massAction<deficits>(factors, std::exchange(index, index + width), width);
    };
    std::size_t term = group.firstConstant;
    for (const std::uint32_t reaction : group.reactions) {
        double rate = constants.KF[term] * FINIB * nextSide();
        if constexpr (reversible) rate -= constants.KB[term] * nextSide();
        state.RR[reaction] = rate;
        ++term;
    }
}

template <Deficits deficits, bool reversible>
auto kernelOfWidth(std::size_t width) {
    return width == 2   ? applyMassAction<deficits, reversible, 2>
           : width == 3 ? applyMassAction<deficits, reversible, 3>
                        : applyMassAction<deficits, reversible, 0>;
}

template <Deficits deficits>
auto kernelFor(const ReactionGroup& group) {
    return group.reversible ? kernelOfWidth<deficits, true>(group.width)
                            : kernelOfWidth<deficits, false>(group.width);
}

/// Each template runs once per abstracting species, at KH [abstractor] [donor].
CLONED_PER_INSTRUCTION_SET
void applyTemplates(const KINDATA& scheme, const RateConstants& constants,
                    std::span<const double> multipliers, REACSTATE& state) {
    const RatePlan& plan = *scheme.plan;
    const std::size_t count = plan.abstractors.size();
    double* totals = state.RR.data() + scheme.NR();
    double* usedUp = totals + plan.templates.size();
    double* abstractors = state.work.abstractors.data();
    for (std::size_t a = 0; a < count; ++a) {
        abstractors[a] = state.work.factors[plan.abstractors[a]];
        usedUp[a] = 0;
    }
    const double* KH = constants.KH.data();
    for (const auto& [reaction, donor] : plan.templates) {
        const double weight = state.C[donor] * (multipliers.empty() ? 1 : multipliers[reaction]);
        double SUMR = 0;
#pragma omp simd reduction(+ : SUMR)
        for (std::size_t a = 0; a < count; ++a) {
            const double rate = KH[a] * abstractors[a] * weight;
            usedUp[a] += rate;
            SUMR += rate;
        }
        *totals++ = SUMR;
        KH += count;
    }
}

}  // namespace

REACSTATE::REACSTATE(const KINDATA& scheme) {
    for (auto* perSpecies : {&X, &C, &CP, &H, &S, &WDOT, &work.gibbs})
        perSpecies->resize(scheme.NS());
    RR.resize(scheme.plan->rateCount);
    work.factors.resize(scheme.plan->factorCount);
    work.abstractors.resize(scheme.plan->abstractors.size());
}

void COSVEL(const KINDATA& scheme, REACSTATE& state) {
    COSVEL(scheme, state, state.constants);
}

void COSVEL(const KINDATA& scheme, REACSTATE& state, RateConstants& constants) {
    if (!beginRateConstants(scheme, state, constants)) return;
    constants.KB.resize(scheme.plan->backward.size());
    scheme.plan->stoichiometry.multiply(state.work.gibbs, constants.KB);
    finishRateConstants(scheme, constants, state.work);
}

bool beginRateConstants(const KINDATA& scheme, REACSTATE& state, RateConstants& constants) {
    const double T = state.T;
    const bool alternativeSet = state.IDENTEREQ && scheme.IDENTE;
    // Only the temperature column of a Jacobian changes T, so most calls end here.
    if (T == constants.T && alternativeSet == constants.alternativeSet) return false;
    constants.T = T;
    constants.alternativeSet = alternativeSet;

    const RatePlan& plan = *scheme.plan;
    constants.KF.resize(plan.forward.size());
    plan.forward.evaluate(std::log(T), T, constants.KF);

    // KB = KF / KEQ with -ln KEQ = sum of NU (G / RT + ln R'T). Adding the exponents keeps KB
    // right where KF underflows or KEQ leaves the range of a double.
    plan.thermo.reducedGibbsEnergies(T, std::log(gasConstantLitreAtm * T), state.work.gibbs);
    return true;
}

void finishRateConstants(const KINDATA& scheme, RateConstants& constants, RateWorkspace& work) {
    const RatePlan& plan = *scheme.plan;
    const double T = constants.T;
    const double lnT = std::log(T);
    plan.backward.evaluateShifted(lnT, T, constants.KB);

    plan.falloffs.setTemperature(T, constants, work);

    const auto& abstraction =
        constants.alternativeSet ? plan.alternativeAbstraction : plan.abstraction;
    constants.KH.resize(abstraction.size());
    abstraction.evaluate(lnT, T, constants.KH);
}

void VELREZ(const KINDATA& scheme, REACSTATE& state, std::span<const double> multipliers) {
    VELREZ(scheme, state, state.constants, multipliers);
}

void VELREZ(const KINDATA& scheme, REACSTATE& state, Deficits deficits) {
    VELREZ(scheme, state, state.constants, {}, deficits);
}

double prepareFactors(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
                      Deficits deficits) {
    const RatePlan& plan = *scheme.plan;
    const double FINIB = inhibitionFactor(plan, state.C);
    collectFactors(plan, constants, deficits, state);
    return FINIB;
}

void VELREZ(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
            std::span<const double> multipliers, Deficits deficits) {
    const RatePlan& plan = *scheme.plan;
    const double FINIB = prepareFactors(scheme, state, constants, deficits);

    for (const ReactionGroup& group : plan.groups) {
        const auto apply = deficits == Deficits::repaid ? kernelFor<Deficits::repaid>(group)
                                                        : kernelFor<Deficits::ignored>(group);
        apply(group, constants, FINIB, state);
    }
    if (!multipliers.empty()) {
        for (int j = 0; j < scheme.NR(); ++j) state.RR[j] *= multipliers[j];
    }
    if (!plan.templates.empty()) applyTemplates(scheme, constants, multipliers, state);

    plan.production.multiply(state.RR, state.WDOT);
}

void listContributions(const KINDATA& scheme, const REACSTATE& state,
                       std::vector<Contribution>& contributions) {
    const RatePlan& plan = *scheme.plan;
    contributions.clear();
    std::size_t nextTemplate = 0;
    auto KH = state.constants.KH.begin();
    for (int j = 0; j < scheme.NR(); ++j) {
        const auto& reaction = scheme.reactions[j];
        double rate = state.RR[j];
        if (reaction.IABS != scheme_file::noIndex) {
            const double donor = state.C[plan.templates[nextTemplate].donor];
            for (const int k : plan.abstractors) {
                const double share = *KH++ * state.C[k] * donor;
                contributions.push_back({j, scheme.species[k].IRH, share});
                contributions.push_back({j, k, -share});
            }
            rate = state.RR[scheme.NR() + nextTemplate++];
        }
        for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
            if (KNU < scheme.NS()) contributions.push_back({j, KNU, rate * NU});
        }
    }
}

}  // namespace kinetics
