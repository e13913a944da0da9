// The scheme rearranged for speed. Whatever depends on the scheme alone is resolved here, once,
// so that an evaluation is a few passes over flat arrays without a branch on the kind of reaction.
#pragma once

#include <cstdint>
#include <vector>

#include "kinetics/falloff.h"
#include "kinetics/kernels.h"
#include "kinetics/kindata.h"

namespace kinetics {

/// Ordinary reactions of one shape. Each runs at
///
///     KF * (product of `width` factors) - KB * (product of `width` factors),
///
/// the second term only if reversible.
///
/// A factor is an element of one vector that holds the concentrations, then the number 1 (to pad
/// a short side), then the fall-off factors, then the other third-body concentrations.
struct ReactionGroup {
    bool reversible = false;
    std::size_t width = 0;
    std::size_t firstConstant = 0;  ///< Position of the first reaction in `KF` and `KB`.
    std::vector<std::uint32_t> reactions;
    std::vector<std::uint32_t> factors;  ///< Per reaction the forward ones, then the backward ones.
};

struct TemplateReaction {
    int reaction;
    int donor;  ///< The molecule that gives up the hydrogen atom.
};

struct RatePlan {
    explicit RatePlan(const KINDATA& scheme);

    ThermoFits thermo;

    std::vector<ReactionGroup> groups;  ///< The reversible ones first.
    ExponentialTerms forward;
    ExponentialTerms backward;  ///< The forward terms again, as far as they are reversible.
    SparseRows stoichiometry;   ///< Per term of `backward`, the coefficient of each species.

    std::size_t factorCount = 0;
    SparseRows thirdBodies;  ///< Their concentrations, from those of the species.
    FalloffTable falloffs;

    SparseRows inhibition;  ///< One row, that gives `SINIB`.

    std::vector<int> abstractors;  ///< Empty when there is no template.
    std::vector<TemplateReaction> templates;
    ExponentialTerms abstraction, alternativeAbstraction;

    std::size_t rateCount = 0;  ///< Length of `RR`.
    SparseRows production;      ///< Gives `WDOT` from `RR`.
};

}  // namespace kinetics
