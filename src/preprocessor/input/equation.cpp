// What both reaction syntaxes do with the terms of an equation and with its third body.
#include "preprocessor/input/equation.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "preprocessor/failure.h"

namespace preprocessor {

void EquationBuilder::addTerm(double coefficient, Slot slot) {
    const double sign = atProducts_ ? 1 : -1;
    countRadicals(sign * coefficient, slot);
    while (!wholeCoefficients_ && coefficient > 1) {
        addEntry(sign, slot);
        coefficient -= 1;
    }
    addEntry(sign * coefficient, slot);
}

void EquationBuilder::addEntry(double NU, Slot slot) {
    if (reaction_.entries.size() == maxEntries)
        refuseLine("TOO MANY SPECIES FOUND FOR REACTION:", 4);
    reaction_.entries.push_back({NU, slot});
}

void EquationBuilder::countRadicals(double NU, Slot slot) {
    if (species_.isRadical(slot) || slot == species_.genericR()) {
        reaction_.radicalChange += NU;
        if (!atProducts_) reaction_.radicalReactants -= NU;
    }
    const bool isBiradical = !species_.isGeneric(slot) && species_[slot].name == "O";
    if (isBiradical) reaction_.radicalChange += NU;
}

void EquationBuilder::startProducts() {
    if (atProducts_) FATALERR("MORE THAN ONE ARROW IN REACTION");
    atProducts_ = true;
    reaction_.reactantCount = static_cast<int>(reaction_.entries.size());
}

void EquationBuilder::finish() const {
    const auto change = atomChange(reaction_, species_);
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        if (std::abs(change[element]) > atomTolerance) {
            FATALERR(fmt::format("ATOM {:2} UNBALANCED FOR {:#.6g}",
                                 scheme_file::elementSymbols[element], change[element]));
        }
    }
    if (reaction_.reactants().empty() || reaction_.products().empty()) {
        FATALERR("A REACTION NEEDS REACTANTS, AN ARROW AND PRODUCTS");
    }
}

bool isBinReaction(std::string_view text, char arrow) {
    // Lumped schemes are written for exactly this test, which compares the distance between the
    // first two "BIN"s with the columns of the first and of the arrow.
    const auto first = text.find("BIN");
    if (first == std::string_view::npos) return false;
    const auto second = text.find("BIN", first + 1);
    const auto arrowAt = text.find(arrow);
    if (second == std::string_view::npos || arrowAt == std::string_view::npos) return false;
    const auto distance = second - first;
    return distance > first + 1 && arrowAt + 1 > distance;
}

double plainNumber(std::string_view characters) {
    std::string digits;
    for (const char character : characters) {
        const bool isSurplusPoint = character == '.' && digits.find('.') != std::string::npos;
        if (character != '-' && !isSurplusPoint) digits += character;
    }
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return characters.find('-') == std::string_view::npos ? value : -value;
}

std::string checkedSpeciesName(std::string_view name) {
    if (name.size() > scheme_file::nameWidth) {
        FATALERR(fmt::format("SPECIES NAME LONGER THAN 15 CHARACTERS: {}", name));
    }
    return std::string(name);
}

void addEfficiency(Falloff& falloff, Slot collider, double efficiency, const SPECTAB& species) {
    // A specific collider needs one unused slot to be known by.
    const int capacity = scheme_file::maxEfficiencies - (falloff.hasSpecificCollider() ? 1 : 0);
    if (falloff.efficiencyCount == capacity) FATALERR(tooManyEfficiencies);

    const bool isRepeated =
        std::ranges::count(falloff.efficiencies(), collider, &scheme_file::Efficiency::KTB) > 0;
    if (isRepeated || !species.isChemical(collider) || efficiency < 0) {
        FATALERR("REPEATED OR MEANINGLESS THIRD BODY EFFICIENCY FOR " + species[collider].name);
    }
    falloff.slots[falloff.efficiencyCount++] = {collider, efficiency};
}

bool setFalloffFunction(Falloff& falloff, FalloffType type, std::span<const double> values) {
    const std::size_t needed = type == FalloffType::linearCentre ? 2 : 3;
    if (values.size() < needed || values.size() > falloff.FPAR.size()) return false;
    std::ranges::copy(values, falloff.FPAR.begin());
    if (type == FalloffType::sri && values.size() == needed) falloff.FPAR[needed] = 1;  // d
    return true;
}

}  // namespace preprocessor
