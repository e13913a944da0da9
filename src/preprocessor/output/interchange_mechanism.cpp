// Exports the reactions in the interchange format (.CKI), in cm3, mol and cal.
#include <fmt/core.h>

#include <algorithm>
#include <set>

#include "preprocessor/output/equation_text.h"
#include "preprocessor/output/outputs.h"
#include "preprocessor/output/widened.h"
#include "preprocessor/scheme/units.h"
#include "records/text.h"

namespace preprocessor {

namespace {

constexpr int longestLine = 100;

std::string rateText(const Arrhenius& rate, int order, std::string (*exponent)(double)) {
    return fmt::format(" {} {} {}", widened<"(E10.4)">(rate.A * litresToCubicCentimetres(order)),
                       exponent(rate.n), widened<"(F8.1)">(rate.E));
}

std::string functionLine(const Falloff& falloff) {
    const auto values = functionValuesOf(falloff);
    std::string line = falloff.type == FalloffType::troe ? "TROE/ " : "SRI/ ";
    for (const double value : values) line += "   " + widened<"(G10.4)">(value);
    // Without T**, the closing slash takes its field.
    return line + (values.size() == 3 ? fmt::format("{:>13}", "/") : "/");
}

class MechanismWriter {
public:
    MechanismWriter(const Compilation& result, Console& console)
        : result_(result),
          species_(result.source.species),
          console_(console),
          out_(result.work.outputName(".CKI")) {}

    void write() {
        writeElements();
        line("SPECIES");
        writeAliases(result_.molecules());
        writeAliases(result_.radicals());
        line("END");
        line("REACTIONS");
        writeReactions();
        for (const auto comment : {" !", " ! ABSTRACTION REACTIONS", " !"}) line(comment);
        for (const ExpandedTemplate& expanded : result_.templates) writeAbstractions(expanded);
        line("END");
        out_.close();
    }

private:
    void line(std::string_view text) {
        out_.line(text);
        if (records::ILASCH(text) <= longestLine) return;
        console_.line(
            fmt::format("\nWARNING: error in the interchange output.\nthe length of line\n{}\n"
                        "exceeds the maximum lenght. Max lenght = {}\n",
                        text, longestLine));
    }

    void writeElements() {
        line("ELEMENTS");
        for (int element = 0; element < scheme_file::elementCount; ++element) {
            const auto holdsIt = [&](int index) {
                return result_.species[index].atoms[element] != 0;
            };
            if (std::ranges::any_of(result_.molecules(), holdsIt) ||
                std::ranges::any_of(result_.radicals(), holdsIt)) {
                line(records::padded(scheme_file::elementSymbols[element], 2));
            }
        }
        line("END");
    }

    void writeAliases(std::span<const int> members) {
        constexpr std::size_t perLine = 5;
        for (std::size_t first = 0; first < members.size(); first += perLine) {
            std::string text;
            for (const int index :
                 members.subspan(first, std::min(perLine, members.size() - first))) {
                text += fmt::format("{:14} ", result_.species[index].alias);
            }
            line(text);
        }
    }

    void writeReactions() {
        std::set<int> repeated;
        for (const REACVEC& reaction : result_.source.REACTAB)
            repeated.insert(reaction.duplicateOf);
        int number = 0;
        for (const REACVEC& reaction : result_.source.REACTAB) {
            ++number;
            if (reaction.site) continue;
            if (reaction.falloffType() == FalloffType::none) {
                writePlainRate(reaction);
            } else {
                writePressureDependentRate(reaction);
            }
            if (reaction.falloff) writeEfficiencies(*reaction.falloff);
            if (reaction.duplicateOf != 0 || repeated.contains(number)) line(" DUPLICATE");
            if (reaction.declaredDuplicate) line(" DUPLICATE");
        }
    }

    std::vector<Entry> withoutThirdBody(std::span<const Entry> side) const {
        std::vector<Entry> entries(side.begin(), side.end());
        std::erase_if(entries, [&](const Entry& entry) { return entry.KNU == species_.ITHI(); });
        return entries;
    }

    /// A pressure-dependent reaction and one with a specific collider take the form "A+B(+M)".
    std::string sideText(std::span<const Entry> side, const REACVEC& reaction) const {
        const bool specific = reaction.falloff && reaction.falloff->hasSpecificCollider();
        if (!specific && reaction.falloffType() == FalloffType::none) {
            return RNORM(side, reaction, species_, &Species::alias);
        }
        return fmt::format("{}(+{})",
                           RNORM(withoutThirdBody(side), reaction, species_, &Species::alias),
                           specific ? species_[reaction.falloff->slots.front().KTB].alias : "M");
    }

    /// Padded so that the numbers of short equations line up, but for the wider arrow "=>" and the
    /// two pairs of parentheses.
    std::string equationText(const REACVEC& reaction) const {
        const std::string_view arrow = reaction.reversible ? "=" : "=>";
        const std::size_t parentheses = reaction.falloffType() == FalloffType::none ? 0 : 4;
        const std::string text = fmt::format("{}{}{}", sideText(reaction.reactants(), reaction),
                                             arrow, sideText(reaction.products(), reaction));
        return fmt::format("{:{}}", text, 38 + arrow.size() + parentheses);
    }

    void writePlainRate(const REACVEC& reaction) {
        const std::string equation = equationText(reaction);
        const int order =
            interchangeOrderOfRate(equation, reaction.reactantCount, FalloffType::none);
        line(equation + rateText(reaction.rate.arrhenius(), order,
                                 reaction.falloff ? widened<"(F6.3)"> : widened<"(F7.3)">));
        if (order < reaction.reactantCount && !reaction.reversible && !reaction.falloff) {
            line(" FORD /H 0.0/");
        }
    }

    void writePressureDependentRate(const REACVEC& reaction) {
        const Falloff& falloff = *reaction.falloff;
        const int withThirdBody =
            static_cast<int>(withoutThirdBody(reaction.reactants()).size()) + 1;
        const int order = orderOfRate(withThirdBody, falloff.type);
        const Arrhenius low = reaction.rate.arrhenius();
        if (falloff.type == FalloffType::chemicallyActivated) {
            line(equationText(reaction) + rateText(low, order, widened<"(F6.3)">));
            line("HIGH/" + rateText(falloff.high, order - 1, widened<"(F7.3)">) + "/");
        } else {
            line(equationText(reaction) + rateText(falloff.high, order - 1, widened<"(F6.3)">));
            line(" LOW/" + rateText(low, order, widened<"(F7.3)">) + "/");
        }
        if (falloff.type == FalloffType::troe || falloff.type == FalloffType::sri) {
            line(functionLine(falloff));
        }
    }

    void writeEfficiencies(const Falloff& falloff) {
        std::string text;
        const std::size_t inEquation = falloff.hasSpecificCollider() ? 1 : 0;
        for (const auto& [slot, efficiency] : falloff.efficiencies().subspan(inEquation)) {
            text += fmt::format("{}/{}/", species_[slot].alias, widened<"(F6.2)">(efficiency));
        }
        if (!text.empty()) line(text);
    }

    void writeAbstractions(const ExpandedTemplate& expanded) {
        const REACVEC& abstraction = result_.source.REACTAB[expanded.reaction];
        line(fmt::format(" ! ABSTRACTION REACTION N. {:3}",
                         result_.compiled.reactions[expanded.reaction].IABS + 1));
        line(fmt::format(" ! {}>{}", sideText(abstraction.reactants(), abstraction),
                         sideText(abstraction.products(), abstraction)));
        line(" ! NUMBER OF H ABSTRACTED:  " + widened<"(F4.1)">(abstraction.site->count));
        line(fmt::format(" ! TYPE OF H ABSTRACTED:    {:2}", abstraction.site->type));
        for (const GeneratedReaction& reaction : expanded.generated) {
            if (reaction.OVR == 0) writeGenerated(abstraction, reaction);
        }
    }

    void writeGenerated(const REACVEC& abstraction, const GeneratedReaction& reaction) {
        const Species& radical = result_.species[reaction.abstractor];
        const Species& molecule =
            result_.species[result_.compiled.species[reaction.abstractor].IRH];
        const auto formed = formedSpeciesOf(abstraction);
        const bool changesNothing = formed && species_[*formed].alias == radical.alias &&
                                    species_[donorOf(abstraction)].alias == molecule.alias;
        if (changesNothing) return;
        line(fmt::format(
            "{} {} {} {}",
            generatedEquation(abstraction, radical, molecule, "=>", species_, &Species::alias),
            widened<"(E10.4)">(reaction.rate.A * litresToCubicCentimetres(2)),
            widened<"(F3.1)">(reaction.rate.n), widened<"(F9.2)">(reaction.rate.E)));
    }

    const Compilation& result_;
    const SPECTAB& species_;
    Console& console_;
    records::TextFile out_;
};

}  // namespace

void writeInterchangeMechanism(const Compilation& result, Console& console) {
    MechanismWriter(result, console).write();
}

}  // namespace preprocessor
