// Reaction lines such as "$1 + H = $2 + H2 / 2.5 11 0 16000".
#include "soot/reaction_lines.h"

#include <fmt/core.h>

#include "records/text.h"

namespace soot {

namespace {

using records::isDigit;

bool startsTerm(char c) {
    return c == '(' || isDigit(c) || (c >= 'A' && c <= 'Z');
}

/// Adds one line to a reaction. The classes, the size dependences and the arrow belong to the
/// reaction as a whole: the last line to state them holds.
class LineParser {
public:
    LineParser(SootFile& file, const kinetics::KINDATA& scheme, SootReaction& reaction)
        : file_(file), scheme_(scheme), reaction_(reaction) {}

    void ESAM() {
        if (file_.atLineEnd()) return;
        do {
            if (file_.accept('$')) {
                readClass();
            } else if (startsTerm(file_.peek())) {
                readTerm();
            }
        } while (file_.accept('+') || acceptArrow());

        if (!file_.accept('/'))
            return file_.warn("no rate follows the reaction, so it is left out");
        line_.SRPAR = readRate(file_);
        reaction_.lines.push_back(line_);
    }

private:
    template <class Value>
    Value& thisSide(Sides<Value>& sides) const {
        return pastArrow_ ? sides.right : sides.left;
    }

    bool acceptArrow() {
        const bool reversible = file_.accept('=');
        if (!reversible && !file_.accept('>')) return false;
        if (pastArrow_) file_.fail("a reaction line has two arrows");
        reaction_.reversible = reversible;
        pastArrow_ = true;
        return true;
    }

    void readClass() {
        const int sootClass = file_.integer("a class number", 1, maxClasses) - 1;
        thisSide(reaction_.ICLS) = sootClass;
        const int gainOnTheRight = reaction_.ICLS.left == sootClass ? 0 : 1;
        reaction_.ISG[sootClass] = pastArrow_ ? gainOnTheRight : -1;
    }

    void readTerm() {
        std::vector<Term>& terms = thisSide(line_.SRSTO);
        if (terms.size() == maxTerms) {
            file_.fail(fmt::format("more than {} species on one side of a reaction", maxTerms));
        }
        if (file_.accept('(')) thisSide(reaction_.SRAB)[terms.size()] = readSizeDependence();
        terms.push_back(DETT());
    }

    SizeDependence readSizeDependence() {
        const auto numberBefore = [this](char end) {
            const double number = file_.VALORE();
            if (!file_.accept(end)) file_.fail("a pair must be written as (a,b)");
            return number;
        };
        return {.a = numberBefore(','), .b = numberBefore(')')};
    }

    Term DETT() {
        return {.coefficient = isDigit(file_.peek()) ? file_.coefficient() : 1,
                .species = IFIND(scheme_, file_.word("+=>"))};
    }

    SootFile& file_;
    const kinetics::KINDATA& scheme_;
    SootReaction& reaction_;
    ReactionLine line_;
    bool pastArrow_ = false;
};

SootReaction readReaction(SootFile& file, const kinetics::KINDATA& scheme) {
    int lineCount = 0;
    file.readRecord("the number of lines of a reaction", lineCount);
    file.requireRange("the number of lines", lineCount, 1, maxLines);

    SootReaction reaction;
    for (int line = 0; line < lineCount; ++line) {
        file.nextLine();
        LineParser(file, scheme, reaction).ESAM();
    }
    if (!reaction.ICLS.left) file.fail("the reaction has no class on its left");
    if (reaction.reversible && !reaction.ICLS.right) {
        file.fail("the reaction is reversible but has no class on its right");
    }
    return reaction;
}

}  // namespace

std::vector<SootReaction> REAZIONI(SootFile& file, int NRSOOT, const kinetics::KINDATA& scheme) {
    std::vector<SootReaction> reactions(NRSOOT);
    for (int block = 0; block < NRSOOT; ++block) {
        int number = 0;
        file.readRecord("a reaction number", number);
        file.requireRange("a reaction number", number, 1, NRSOOT);
        SootReaction& reaction = reactions[number - 1];
        if (reaction.ICLS.left) file.fail(fmt::format("reaction {} is given twice", number));
        reaction = readReaction(file, scheme);
    }
    file.dropRestOfLine();
    return reactions;
}

Arrhenius readRate(SootFile& file) {
    constexpr int largestPower = 40;  // An energy lands there when a number is left out.
    const Arrhenius rate{.A = file.scaledNumber(), .n = file.VALORE(), .E = file.VALORE()};
    file.requireRange("a temperature exponent", rate.n, -largestPower, largestPower);
    return rate;
}

}  // namespace soot
