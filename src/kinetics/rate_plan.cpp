// Rearranges the scheme for speed.
#include "kinetics/rate_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "records/fatal_error.h"
#include "records/floating_point.h"

namespace kinetics {

using scheme_file::Arrhenius;
using scheme_file::Falloff;
using scheme_file::FalloffType;
using scheme_file::noIndex;
using scheme_file::Reaction;

namespace {

using Row = std::vector<SparseRows::Entry>;

/// An ordinary reaction in terms of factors, before it is placed in its group.
struct MassAction {
    int reaction = 0;
    Arrhenius constant;
    int thirdBodyFactor = 0;
    std::vector<int> forward, backward;
};

bool fallsOff(const KINDATA& scheme, const Reaction& reaction) {
    return reaction.IFALL != noIndex && scheme.falloffs[reaction.IFALL].type != FalloffType::none;
}

std::vector<MassAction> ordinaryReactions(const KINDATA& scheme) {
    std::vector<MassAction> ordinary;
    ordinary.reserve(scheme.NR());
    for (int j = 0; j < scheme.NR(); ++j) {
        const Reaction& reaction = scheme.reactions[j];
        if (reaction.IABS != noIndex) continue;
        ordinary.push_back({j, {reaction.AR, reaction.BR, reaction.ER}, scheme.ITHIRD, {}, {}});
    }
    return ordinary;
}

Row thirdBodyRow(const KINDATA& scheme, const Falloff& falloff) {
    const double unlisted = falloff.hasSpecificCollider() ? 0 : 1;
    Row row{{scheme.ITHIRD, unlisted}};
    for (const auto& [KTB, EFF] : falloff.efficiencies()) row.push_back({KTB, EFF - unlisted});
    return row;
}

void requireLimitsOfOneSign(const Reaction& reaction, const Falloff& falloff) {
    if ((reaction.AR < 0 && falloff.high.A > 0) || (reaction.AR > 0 && falloff.high.A < 0)) {
        throw records::FatalError("The two pressure limits differ in sign: " + reaction.REACTXT);
    }
}

/// The fall-off table takes the differences of the limits' exponents and energies, and for SRI
/// the high-pressure factor times d and its exponent plus e. A file can hold any finite numbers;
/// these must stay finite too.
void requireRepresentableLimits(const Reaction& reaction, const Falloff& falloff) {
    constexpr double largest = std::numeric_limits<double>::max();
    const auto differenceOverflows = [](double a, double b) {
        return (a < 0) != (b < 0) && std::abs(a) > largest - std::abs(b);
    };
    const bool sri = falloff.type == FalloffType::sri;
    if (differenceOverflows(reaction.BR, falloff.high.n) ||
        differenceOverflows(reaction.ER, falloff.high.E) ||
        (sri && records::productOverflows(std::abs(falloff.high.A), std::abs(falloff.FPAR[3]))) ||
        (sri && differenceOverflows(falloff.high.n, -falloff.FPAR[4]))) {
        throw records::FatalError("The pressure limits lie beyond the range of numbers: " +
                                  reaction.REACTXT);
    }
}

/// Gives each reaction with a third body of its own a factor, the fall-off reactions first.
void planThirdBodies(const KINDATA& scheme, std::vector<MassAction>& ordinary, RatePlan& plan) {
    plan.factorCount = scheme.NS() + 1;
    for (const bool falloffPass : {true, false}) {
        for (MassAction& law : ordinary) {
            const Reaction& reaction = scheme.reactions[law.reaction];
            if (reaction.IFALL == noIndex || fallsOff(scheme, reaction) != falloffPass) continue;
            const Falloff& falloff = scheme.falloffs[reaction.IFALL];
            law.thirdBodyFactor = static_cast<int>(plan.factorCount++);
            plan.thirdBodies.addRow(thirdBodyRow(scheme, falloff));
            if (!falloffPass) continue;
            requireLimitsOfOneSign(reaction, falloff);
            requireRepresentableLimits(reaction, falloff);
            law.constant = plan.falloffs.add(falloff, law.constant);
        }
    }
}

/// One factor per entry, whatever its coefficient, leaving out the species `skipped`.
std::vector<int> sideFactors(const KINDATA& scheme, const MassAction& law,
                             std::span<const scheme_file::Entry> side, std::optional<int> skipped) {
    const bool falloff = fallsOff(scheme, scheme.reactions[law.reaction]);
    std::vector<int> factors;
    if (falloff) factors.push_back(law.thirdBodyFactor);
    for (const auto& entry : side) {
        if (entry.KNU == scheme.ITHIRD) {
            if (!falloff) factors.push_back(law.thirdBodyFactor);
        } else if (entry.KNU != skipped) {
            factors.push_back(entry.KNU);
        }
    }
    return factors;
}

void assignFactors(const KINDATA& scheme, std::vector<MassAction>& ordinary) {
    const auto IHYD = scheme.findSpecies("H");
    for (MassAction& law : ordinary) {
        const Reaction& reaction = scheme.reactions[law.reaction];
        // In the lumped reactions of heavy "BIN" species, H atoms only close the atom balance.
        const bool lumped = reaction.NREAC > 2 && reaction.REACTXT.find("BIN") != std::string::npos;
        law.forward =
            sideFactors(scheme, law, scheme.reactantsOf(reaction), lumped ? IHYD : std::nullopt);
        if (reaction.IREV) law.backward = sideFactors(scheme, law, scheme.productsOf(reaction), {});
    }
}

void addToGroup(const KINDATA& scheme, const MassAction& law, ReactionGroup& group,
                RatePlan& plan) {
    const auto addSide = [&, one = scheme.NS()](const std::vector<int>& side) {
        group.factors.insert(group.factors.end(), side.begin(), side.end());
        group.factors.insert(group.factors.end(), group.width - side.size(), one);
    };
    group.reactions.push_back(law.reaction);
    addSide(law.forward);
    plan.forward.add(law.constant);
    if (!group.reversible) return;

    addSide(law.backward);
    plan.backward.add(law.constant);
    Row coefficients;
    for (const auto& [NU, KNU] : scheme.entriesOf(scheme.reactions[law.reaction])) {
        coefficients.push_back({KNU, NU});
    }
    plan.stoichiometry.addRow(std::move(coefficients));
}

void planOrdinaryReactions(const KINDATA& scheme, RatePlan& plan) {
    auto ordinary = ordinaryReactions(scheme);
    planThirdBodies(scheme, ordinary, plan);
    assignFactors(scheme, ordinary);

    // Constants of one temperature dependence stand together, so that the rate constants
    // without one (n = E = 0) take no exponential.
    std::map<std::tuple<bool, std::size_t, bool>, std::vector<const MassAction*>> byShape;
    for (const MassAction& law : ordinary) {
        const auto width = std::max({law.forward.size(), law.backward.size(), std::size_t{2}});
        const bool constant = law.constant.n == 0 && law.constant.E == 0;
        byShape[{!scheme.reactions[law.reaction].IREV, width, constant}].push_back(&law);
    }
    plan.forward.reserve(ordinary.size());
    plan.backward.reserve(ordinary.size());
    std::size_t placed = 0;
    for (const auto& [shape, laws] : byShape) {
        ReactionGroup group{!std::get<0>(shape), std::get<1>(shape), placed, {}, {}};
        for (const MassAction* law : laws) addToGroup(scheme, *law, group, plan);
        placed += laws.size();
        plan.groups.push_back(std::move(group));
    }
}

/// Molecules with at least as many carbon atoms as pairs of hydrogen atoms slow the forward
/// rates. A scheme that declares no radicals does not tell which its molecules are, and is exempt.
Row inhibitionWeights(const KINDATA& scheme) {
    constexpr double unsaturated = 98.328842F;
    constexpr double carbonRich = 501.92697F;
    Row weights;
    if (scheme.IRAD1() == scheme.NS()) return weights;
    for (int k = 0; k < scheme.ITHIRD; ++k) {
        const auto& atoms = scheme.species[k].EL;
        const long long carbon = atoms[scheme_file::carbon];
        const long long excess = carbon - atoms[scheme_file::hydrogen] / 2;
        if (excess >= 0) weights.push_back({k, excess <= 2 ? unsaturated : carbonRich});
    }
    return weights;
}

void planTemplates(const KINDATA& scheme, RatePlan& plan) {
    if (scheme.templates.empty()) return;
    for (int k = 0; k < scheme.NS(); ++k) {
        if (scheme.species[k].IABSF) plan.abstractors.push_back(k);
    }
    for (int j = 0; j < scheme.NR(); ++j) {
        const Reaction& reaction = scheme.reactions[j];
        if (reaction.IABS == noIndex) continue;
        const auto reactants = scheme.reactantsOf(reaction);
        const auto donor = std::find_if(reactants.begin(), reactants.end(),
                                        [&](const auto& entry) { return entry.KNU < scheme.NS(); });
        plan.templates.push_back({j, donor->KNU});

        const auto& rates = scheme.templates[reaction.IABS];
        for (const int k : plan.abstractors) {
            plan.abstraction.add({rates.AH[k], 2, rates.EH[k]});
            if (scheme.IDENTE) plan.alternativeAbstraction.add({rates.AH2[k], 2, rates.EH2[k]});
        }
    }
}

void planProduction(const KINDATA& scheme, RatePlan& plan) {
    std::vector<Row> rows(scheme.NS());
    int nextRate = scheme.NR();
    for (int j = 0; j < scheme.NR(); ++j) {
        const Reaction& reaction = scheme.reactions[j];
        const int rate = reaction.IABS == noIndex ? j : nextRate++;
        for (const auto& [NU, KNU] : scheme.entriesOf(reaction)) {
            if (KNU < scheme.NS()) rows[KNU].push_back({rate, NU});
        }
    }
    for (const int k : plan.abstractors) {
        rows[k].push_back({nextRate, -1});
        rows[scheme.species[k].IRH].push_back({nextRate++, 1});
    }
    plan.rateCount = nextRate;
    for (Row& row : rows) plan.production.addRow(std::move(row));
}

}  // namespace

RatePlan::RatePlan(const KINDATA& scheme) : thermo(scheme.species) {
    planOrdinaryReactions(scheme, *this);
    inhibition.addRow(inhibitionWeights(scheme));
    planTemplates(scheme, *this);
    planProduction(scheme, *this);
}

}  // namespace kinetics
