// A diagnostic print of single reactions.
#include "kinetics/reaction_print.h"

#include <cmath>

#include "records/text.h"

namespace kinetics {

using scheme_file::noIndex;

namespace {

/// Names cut to five characters, each after its coefficient unless that reads 1.0x.
std::string compactSide(const KINDATA& scheme, std::span<const scheme_file::Entry> side) {
    std::string text;
    for (const auto& [NU, KNU] : side) {
        if (!text.empty()) text += '+';
        const auto coefficient = records::formatted<"(F4.2)">(std::abs(NU));
        if (!coefficient.starts_with("1.0")) text += coefficient;
        if (KNU < scheme.NS()) {
            text += scheme.NAMES[KNU].substr(0, 5);
        } else {
            text += KNU == scheme.IGENR() ? "R" : "RH";
        }
    }
    return text;
}

}  // namespace

void STAMPAR(const KINDATA& scheme, int IR, records::TextFile& console, ReactionPrintFiles& files) {
    const auto& reaction = scheme.reactions.at(IR - 1);
    console.list(IR, reaction.firstEntry + 1);
    if (reaction.IABS != noIndex) {
        const auto& abstraction = scheme.templates[reaction.IABS];
        files.templates.list(abstraction.AHT, abstraction.IHT);
    } else {
        files.factors.write<"(I4,1PE9.2)">(IR, reaction.AR);
        files.exponents.write<"(I4,F6.2)">(IR, reaction.BR);
        files.energies.write<"(I4,F10.2)">(IR, reaction.ER);
    }
    const char arrow = reaction.IFALL != noIndex ? '#' : reaction.IREV ? '=' : '>';
    const auto equation = compactSide(scheme, scheme.reactantsOf(reaction)) + arrow +
                          compactSide(scheme, scheme.productsOf(reaction));
    files.equations.write<"(I4,2X,A55)">(IR, records::padded(equation, 55));
}

}  // namespace kinetics
