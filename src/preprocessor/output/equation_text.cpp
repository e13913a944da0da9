// Writes the sides of an equation anew from its entries, for the exports.
#include "preprocessor/output/equation_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace preprocessor {

namespace {

/// True if the text of a reaction holds the two terms "NAME+NAME".
bool isWrittenTwice(const std::string& name, const REACVEC& reaction) {
    std::string terms = fmt::format("+{}+", reaction.RBLOCK.substr(0, reaction.RBLOCK.find('/')));
    const auto isSeparator = [](char c) {
        return std::string_view("<=>~#(").find(c) != std::string::npos;
    };
    std::string twice = fmt::format("+{0}+{0}+", name);
    std::ranges::replace_if(terms, isSeparator, '+');
    std::ranges::replace_if(twice, isSeparator, '+');
    return terms.find(twice) != std::string::npos;
}

/// Plain decimals, since a coefficient cannot take an exponent; nothing for 1.
std::string coefficientText(double coefficient) {
    std::string text = fmt::format("{:.10f}", coefficient);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) text.pop_back();
    return text == "1" ? std::string() : text;
}

std::string nameOf(Slot slot, const SPECTAB& species, std::string Species::*naming) {
    if (slot == species.genericR()) return "R";
    if (slot == species.genericRH()) return "RH";
    return slot == species.ITHI() ? "M" : species[slot].*naming;
}

}  // namespace

std::string RNORM(std::span<const Entry> side, const REACVEC& reaction, const SPECTAB& species,
                  std::string Species::*naming) {
    std::string text;
    double coefficient = 0;
    for (std::size_t entry = 0; entry < side.size(); ++entry) {
        const auto [NU, slot] = side[entry];
        coefficient += std::abs(NU);
        const bool goesOn = std::abs(NU) == 1 && entry + 1 < side.size() &&
                            side[entry + 1].KNU == slot && species.isChemical(slot) &&
                            !isWrittenTwice(species[slot].name, reaction);
        if (goesOn) continue;
        if (!text.empty()) text += '+';
        text += coefficientText(coefficient) + nameOf(slot, species, naming);
        coefficient = 0;
    }
    return text;
}

std::string generatedEquation(const REACVEC& abstraction, const Species& radical,
                              const Species& molecule, std::string_view arrow,
                              const SPECTAB& species, std::string Species::*naming) {
    const auto side = [&](const Species& first, std::span<const Entry> entries) {
        const std::string others = RNORM(entries.subspan(1), abstraction, species, naming);
        return others.empty() ? first.*naming : first.*naming + "+" + others;
    };
    return fmt::format("{}{}{}", side(radical, abstraction.reactants()), arrow,
                       side(molecule, abstraction.products()));
}

}  // namespace preprocessor
