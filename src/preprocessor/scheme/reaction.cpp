// One reaction as the kinetic files state it, whichever syntax they use.
#include "preprocessor/scheme/reaction.h"

#include <algorithm>
#include <cmath>

namespace preprocessor {

Arrhenius RateParameters::arrhenius() const {
    return {factor * std::pow(10.0, log10A), n, E};
}

void REACVEC::setText(std::string compactText) {
    constexpr std::size_t keptOfLongText = 76;
    RBLOCK = std::move(compactText);
    if (RBLOCK.size() > blockWidth) RBLOCK.resize(blockWidth);
    RTEXT = RBLOCK.substr(0, RBLOCK.find('/'));
    if (RTEXT.size() >= scheme_file::textWidth) RTEXT = RTEXT.substr(0, keptOfLongText) + "...";
}

std::span<const double> functionValuesOf(const Falloff& falloff) {
    const std::span<const double> values = falloff.FPAR;
    switch (falloff.type) {
        case FalloffType::troe: return values.first(values[3] == 0 ? 3 : 4);  // T** is optional.
        case FalloffType::sri: return values;
        case FalloffType::linearCentre: return values.first(2);
        default: return {};
    }
}

Slot donorOf(const REACVEC& abstraction) {
    return abstraction.reactants().back().KNU;
}

std::optional<Slot> formedSpeciesOf(const REACVEC& abstraction) {
    if (abstraction.products().size() != 2) return std::nullopt;
    return abstraction.products().back().KNU;
}

std::array<double, scheme_file::elementCount> atomChange(const REACVEC& reaction,
                                                         const SPECTAB& species) {
    std::array<double, scheme_file::elementCount> change{};
    for (const auto& [NU, KNU] : reaction.entries) {
        if (KNU == species.genericRH()) change[scheme_file::hydrogen] += NU;
        if (!species.isChemical(KNU)) continue;  // R, RH and THIRD
        for (int element = 0; element < scheme_file::elementCount; ++element) {
            change[element] += NU * species[KNU].atoms[element];
        }
    }
    return change;
}

bool usesGenericSpeciesProperly(const REACVEC& reaction, const SPECTAB& species) {
    const auto generics = std::ranges::count_if(
        reaction.entries, [&](const Entry& entry) { return species.isGeneric(entry.KNU); });
    if (!reaction.site) return generics == 0;
    if (generics != 2 || reaction.reactantCount != 2 || reaction.products().empty()) return false;

    const auto formed = formedSpeciesOf(reaction);
    return reaction.reactants().front().KNU == species.genericR() &&
           species.isMolecule(donorOf(reaction)) &&
           reaction.products().front().KNU == species.genericRH() &&
           !(formed && species.isMolecule(*formed)) && !reaction.reversible && !reaction.falloff;
}

}  // namespace preprocessor
