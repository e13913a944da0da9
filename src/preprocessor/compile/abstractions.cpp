// Expands each hydrogen-abstraction template R + XH > RH + X over the abstracting species.
#include "preprocessor/compile/abstractions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace preprocessor {

namespace {

/// Finds the explicit reactions that state an abstraction themselves.
class ExplicitReactions {
public:
    explicit ExplicitReactions(const std::vector<REACVEC>& reactions) {
        for (const REACVEC& reaction : reactions) {
            if (reaction.site || reaction.reactantCount != 2) continue;
            add(reaction.reactants(), reaction.products(), reaction.number);
            if (reaction.reversible && reaction.products().size() == 2) {
                add(reaction.products(), reaction.reactants(), reaction.number);
            }
        }
    }

    /// The number of the last reaction that is `abstraction` by `abstractor`; 0 if there is none.
    int find(const REACVEC& abstraction, const Abstractor& abstractor) const {
        const auto candidates = byReactants_.find(pairOf(abstractor.radical, donorOf(abstraction)));
        if (candidates == byReactants_.end()) return 0;

        std::vector<Entry> products(abstraction.products().begin(), abstraction.products().end());
        products.front().KNU = abstractor.molecule;
        int found = 0;
        for (const Direction& candidate : candidates->second) {
            if (std::ranges::is_permutation(products, candidate.products, {}, &Entry::KNU,
                                            &Entry::KNU)) {
                found = candidate.number;
            }
        }
        return found;
    }

private:
    struct Direction {
        std::span<const Entry> products;
        int number = 0;
    };

    static std::pair<Slot, Slot> pairOf(Slot first, Slot second) {
        return std::minmax(first, second);
    }

    void add(std::span<const Entry> reactants, std::span<const Entry> products, int number) {
        byReactants_[pairOf(reactants[0].KNU, reactants[1].KNU)].push_back({products, number});
    }

    std::map<std::pair<Slot, Slot>, std::vector<Direction>> byReactants_;
};

/// The energy correction of a hydrogen type, cal/mol.
double energyCorrection(const Scheme& scheme, int type) {
    return type > 0 ? scheme.CORRTAB[type - 1].HEN : 0.0;
}

/// The share of an energy correction that a radical feels: the more reactive it is, the less.
double selectivity(double abstractorEnergy) {
    constexpr double energyScale = 13500;  // cal/mol
    return std::cbrt(abstractorEnergy / energyScale);
}

/// `HTR`: the type of the hydrogen atom that an abstractor gains, as told by the last template
/// that takes it off again; 0 if no template does.
int reverseHydrogenType(const Scheme& scheme, const Abstractor& abstractor) {
    int type = 0;
    for (const REACVEC& reaction : scheme.REACTAB) {
        if (reaction.site && donorOf(reaction) == abstractor.molecule &&
            formedSpeciesOf(reaction) == abstractor.radical) {
            type = reaction.site->type;
        }
    }
    return type;
}

/// The reference energy of the radical that a template forms; 0 if it is no abstractor.
double formedRadicalEnergy(const Scheme& scheme, const REACVEC& abstraction) {
    const auto formed = formedSpeciesOf(abstraction);
    if (!formed) return 0;
    const auto row = std::ranges::find(scheme.ABSTAB, *formed, &Abstractor::radical);
    return row == scheme.ABSTAB.end() ? 0 : row->E;
}

/// The reference energy, corrected for the bond that breaks and for the bond that forms.
double activationEnergy(const Scheme& scheme, const REACVEC& abstraction,
                        const Abstractor& abstractor, int HTR) {
    const double formedEnergy = formedRadicalEnergy(scheme, abstraction);
    const double breaking =
        energyCorrection(scheme, abstraction.site->type) * selectivity(abstractor.E);
    const double forming =
        formedEnergy == 0 ? 0 : energyCorrection(scheme, HTR) * (1 - selectivity(formedEnergy));
    return abstractor.E + (breaking - forming);
}

/// A exp(-E/RT) rewritten as A' T^2 exp(-E'/RT), equal in value and slope at 1000 K.
Arrhenius withSquaredTemperature(const Arrhenius& plain) {
    constexpr double T0 = 1000;
    constexpr double n = 2;
    return {plain.A * std::exp(-n) / (T0 * T0), n, plain.E - n * scheme_file::gasConstant * T0};
}

}  // namespace

std::vector<ExpandedTemplate> expandTemplates(const Scheme& scheme,
                                              scheme_file::CompiledScheme& compiled) {
    std::vector<ExpandedTemplate> expanded;
    for (int position = 0; position < compiled.NR(); ++position) {
        if (scheme.REACTAB[position].site) expanded.push_back({position, {}});
    }
    if (expanded.empty()) return expanded;

    const ExplicitReactions explicitReactions(scheme.REACTAB);
    std::vector<Abstractor> abstractors = scheme.ABSTAB;
    std::ranges::sort(abstractors, {}, &Abstractor::radical);
    for (const Abstractor& abstractor : abstractors) {
        const int index = scheme.species.solverIndex(abstractor.radical);
        const int HTR = reverseHydrogenType(scheme, abstractor);
        for (auto& [position, generated] : expanded) {
            const REACVEC& abstraction = scheme.REACTAB[position];
            auto& rates = compiled.templates[compiled.reactions[position].IABS];
            const Arrhenius estimate{compiled.species[index].AABS * rates.AHT, 0,
                                     activationEnergy(scheme, abstraction, abstractor, HTR)};
            const Arrhenius rate = withSquaredTemperature(estimate);
            const int OVR = explicitReactions.find(abstraction, abstractor);
            generated.push_back({index, estimate, rate, OVR});
            rates.AH[index] = OVR == 0 ? rate.A : 0;
            rates.EH[index] = rate.E;
        }
    }
    return expanded;
}

}  // namespace preprocessor
