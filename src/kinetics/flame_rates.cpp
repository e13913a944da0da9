// Production rates in the flame's cgs units, with a cache per grid point.
#include "kinetics/flame_rates.h"

#include <algorithm>

#include "kinetics/composition.h"
#include "kinetics/constants.h"
#include "kinetics/rate_plan.h"
#include "kinetics/rates.h"
#include "records/floating_point.h"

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

constexpr std::size_t L = RateLanes::mostLanes;

/// y = A x for every lane, with the additions of SparseRows::multiply in the same order: the
/// entries of each chunk in two pairs, each pair summed apart.
void multiplyLanes(const SparseRows& A, const double* x, double* y, std::size_t count) {
    const SparseRows::Chunk* chunk = A.chunks().data();
    for (const std::uint32_t end : A.rowEnds()) {
        double even[L] = {}, odd[L] = {};
        for (; chunk != A.chunks().data() + end; ++chunk) {
            const auto& [values, columns] = *chunk;
            const double v0 = values[0], v1 = values[1], v2 = values[2], v3 = values[3];
            const double *x0 = x + columns[0] * L, *x1 = x + columns[1] * L;
            const double *x2 = x + columns[2] * L, *x3 = x + columns[3] * L;
#pragma omp simd
            for (std::size_t l = 0; l < count; ++l) {
                even[l] += v0 * x0[l] + v2 * x2[l];
                odd[l] += v1 * x1[l] + v3 * x3[l];
            }
        }
#pragma omp simd
        for (std::size_t l = 0; l < count; ++l) y[l] = even[l] + odd[l];
        y += L;
    }
}

/// The constant `term` of every lane: one value for all, or one row of a table.
template <bool shared>
struct LaneConstants {
    const double* values;

    double operator()(std::size_t term, std::size_t l) const {
        return shared ? values[term] : values[term * L + l];
    }
};

/// As applyMassAction of VELREZ, lane by lane, with deficits counting as 0.
template <bool shared, bool reversible, std::size_t knownWidth>
void applyGroup(const ReactionGroup& group, LaneConstants<shared> KF, LaneConstants<shared> KB,
                const double* factors, const double* FINIB, double* RR, std::size_t count) {
    const std::size_t width = knownWidth != 0 ? knownWidth : group.width;
    const std::uint32_t* index = group.factors.data();
    const auto row = [&](std::size_t i) { return factors + index[i] * L; };
    // The factors of one side, multiplied from the first.
    const auto product = [&](double* side) {
        if constexpr (knownWidth == 2) {
            const double *f0 = row(0), *f1 = row(1);
#pragma omp simd
            for (std::size_t l = 0; l < count; ++l) side[l] = f0[l] * f1[l];
        } else if constexpr (knownWidth == 3) {
            const double *f0 = row(0), *f1 = row(1), *f2 = row(2);
#pragma omp simd
            for (std::size_t l = 0; l < count; ++l) side[l] = f0[l] * f1[l] * f2[l];
        } else {
            std::copy_n(row(0), count, side);
            for (std::size_t i = 1; i < width; ++i) {
                const double* f = row(i);
#pragma omp simd
                for (std::size_t l = 0; l < count; ++l) side[l] *= f[l];
            }
        }
        index += width;
    };
    double forward[L], backward[L];
    std::size_t term = group.firstConstant;
    for (const std::uint32_t reaction : group.reactions) {
        product(forward);
        if constexpr (reversible) product(backward);
        double* rate = RR + reaction * L;
#pragma omp simd
        for (std::size_t l = 0; l < count; ++l) {
            double net = KF(term, l) * FINIB[l] * forward[l];
            if constexpr (reversible) net -= KB(term, l) * backward[l];
            rate[l] = net;
        }
        ++term;
    }
}

// Direct calls, so that every kernel is compiled into each clone of RateLanes::evaluate.
template <bool shared, bool reversible>
void applyGroupOfWidth(const ReactionGroup& group, LaneConstants<shared> KF,
                       LaneConstants<shared> KB, const double* factors, const double* FINIB,
                       double* RR, std::size_t count) {
    switch (group.width) {
        case 2: return applyGroup<shared, reversible, 2>(group, KF, KB, factors, FINIB, RR, count);
        case 3: return applyGroup<shared, reversible, 3>(group, KF, KB, factors, FINIB, RR, count);
        default: return applyGroup<shared, reversible, 0>(group, KF, KB, factors, FINIB, RR, count);
    }
}

template <bool shared>
void applyGroups(const RatePlan& plan, LaneConstants<shared> KF, LaneConstants<shared> KB,
                 const double* factors, const double* FINIB, double* RR, std::size_t count) {
    for (const ReactionGroup& group : plan.groups) {
        if (group.reversible) {
            applyGroupOfWidth<shared, true>(group, KF, KB, factors, FINIB, RR, count);
        } else {
            applyGroupOfWidth<shared, false>(group, KF, KB, factors, FINIB, RR, count);
        }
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

RateLanes::RateLanes(const KINDATA& scheme)
    : scheme_(scheme), usable_(scheme.plan->templates.empty()) {
    const RatePlan& plan = *scheme.plan;
    C_.resize(scheme.NS() * L);
    factors_.resize(plan.factorCount * L);
    RR_.resize(plan.rateCount * L);
    WDOT_.resize(scheme.NS() * L);
    FINIB_.resize(L);
    constants_.resize(L);
}

void RateLanes::load(std::size_t lane, REACSTATE& state, double PDYN, double TFL, Values YFL,
                     const RateConstants& constants) {
    setState(scheme_, state, PDYN, TFL, YFL);
    for (std::size_t k = 0; k < state.C.size(); ++k) C_[k * L + lane] = state.C[k];
    constants_[lane] = &constants;
}

CLONED_PER_INSTRUCTION_SET
void RateLanes::evaluate(std::size_t count, Values multipliers) {
    const RatePlan& plan = *scheme_.plan;
    const std::size_t NS = scheme_.NS();
    multiplyLanes(plan.inhibition, C_.data(), FINIB_.data(), count);
#pragma omp simd
    for (std::size_t l = 0; l < count; ++l) FINIB_[l] = 1 / (1 + FINIB_[l]);

    double* factors = factors_.data();
#pragma omp simd
    for (std::size_t i = 0; i < NS * L; ++i) factors[i] = C_[i] > 0 ? C_[i] : 0;
    std::fill_n(factors + NS * L, L, 1.0);
    double* thirdBodies = factors + (NS + 1) * L;
    multiplyLanes(plan.thirdBodies, factors, thirdBodies, count);
    for (std::size_t l = 0; l < count; ++l) {
        const RateConstants& constants = *constants_[l];
        falloffValues_.resize(plan.falloffs.size());
        for (std::size_t i = 0; i < falloffValues_.size(); ++i) {
            falloffValues_[i] = thirdBodies[i * L + l];
        }
        plan.falloffs.toFactors(falloffValues_, constants, work_);
        for (std::size_t i = 0; i < falloffValues_.size(); ++i) {
            thirdBodies[i * L + l] = falloffValues_[i];
        }
    }

    const bool shared = std::all_of(constants_.begin(), constants_.begin() + count,
                                    [&](const RateConstants* c) { return c == constants_[0]; });
    if (shared) {
        applyGroups<true>(plan, {constants_[0]->KF.data()}, {constants_[0]->KB.data()}, factors,
                          FINIB_.data(), RR_.data(), count);
    } else {
        const auto transpose = [&](auto member, std::vector<double>& table) {
            const std::size_t size = (constants_[0]->*member).size();
            table.resize(size * L);
            for (std::size_t l = 0; l < count; ++l) {
                const std::vector<double>& values = constants_[l]->*member;
                for (std::size_t term = 0; term < size; ++term) table[term * L + l] = values[term];
            }
        };
        transpose(&RateConstants::KF, KF_);
        transpose(&RateConstants::KB, KB_);
        applyGroups<false>(plan, {KF_.data()}, {KB_.data()}, factors, FINIB_.data(), RR_.data(),
                           count);
    }
    if (!multipliers.empty()) {
        for (int j = 0; j < scheme_.NR(); ++j) {
            double* rate = RR_.data() + j * L;
            for (std::size_t l = 0; l < count; ++l) rate[l] *= multipliers[j];
        }
    }
    multiplyLanes(plan.production, RR_.data(), WDOT_.data(), count);
}

void RateLanes::rates(std::size_t lane, std::span<double> WDOTF) const {
    for (std::size_t k = 0; k < static_cast<std::size_t>(scheme_.NS()); ++k) {
        WDOTF[k] = WDOT_[k * L + lane] * litresPerCm3;
    }
}

}  // namespace kinetics
