// The equation of a reaction in the interchange syntax: "H+O2(+M)<=>HO2(+M)".
#include "preprocessor/input/interchange_equation.h"

#include <fmt/core.h>

#include "preprocessor/failure.h"
#include "preprocessor/input/equation.h"
#include "preprocessor/input/input_file.h"
#include "preprocessor/input/scanner.h"

namespace preprocessor {

namespace {

struct Term {
    double coefficient = 1;
    std::string_view name;
    bool inParentheses = false;  ///< Written as "(+name)".
};

std::string_view RDNUMBR2(Scanner& side) {
    return side.takeWhile(
        [&](char c) { return isDigit(c) || (c == '.' && isDigit(side.next(1))); });
}

bool isNameCharacter(char c) {
    return startsName(c) || isDigit(c) || std::string_view("*-_#.()").find(c) != std::string::npos;
}

/// A name may hold parentheses, as in CH2(S), but "(+" opens a third body.
std::string_view GETCKSPEC(Scanner& side) {
    return side.takeWhile(
        [&](char c) { return isNameCharacter(c) && !side.rest().starts_with("(+"); });
}

/// The name inside "(+...)", up to the parenthesis that closes the group.
std::string_view GETSPEC2(Scanner& side) {
    int depth = 0;
    return side.takeWhile([&](char c) {
        if (c == '(') ++depth;
        return isNameCharacter(c) && (c != ')' || depth-- > 0);
    });
}

Term readTerm(Scanner& side) {
    Term term;
    term.inParentheses = side.take("(+");
    side.skipBlanks();
    if (term.inParentheses) {
        term.name = GETSPEC2(side);
        side.skipBlanks();
        if (!side.take(")")) refuseLine();
    } else {
        if (const auto number = RDNUMBR2(side); !number.empty()) {
            term.coefficient = plainNumber(number);
        }
        side.skipBlanks();
        term.name = GETCKSPEC(side);
    }
    if (term.name.empty()) refuseLine();
    return term;
}

/// Moves to the next term of the side, if there is one. A "+" after a blank may instead be the
/// sign of the first rate parameter.
bool advanceToNextTerm(Scanner& side) {
    const bool afterBlank = side.next() == ' ';
    Scanner ahead = side;
    ahead.skipBlanks();
    if (!ahead.rest().starts_with("(+")) {
        if (ahead.next() != '+' || (afterBlank && Numbers(ahead.rest()).fillsText)) return false;
        ahead.advance();
    }
    side = ahead;
    return true;
}

/// Calls `use` for each term of the side that `text` begins with; returns the text that is left.
template <typename Use>
std::string_view forEachTerm(std::string_view text, Use use) {
    Scanner side(text);
    do {
        use(readTerm(side));
    } while (advanceToNextTerm(side));
    return side.rest();
}

/// Adds the terms of one side to `equation`; returns the specific collider that it names.
std::optional<Slot> PARSCKSIDE(std::string_view text, EquationBuilder& equation, REACVEC& reaction,
                               SPECTAB& species) {
    std::optional<Slot> collider;
    const auto rest = forEachTerm(text, [&](const Term& term) {
        const bool isAnyCollider = term.name == "M" || term.name == "[M]" || term.name == "(M)";
        if (!isAnyCollider && !term.inParentheses) {
            equation.addTerm(term.coefficient, species.ADDSPEC(checkedSpeciesName(term.name)));
            return;
        }
        if (!isAnyCollider) collider = species.ADDSPEC(checkedSpeciesName(term.name));
        reaction.falloff.emplace();
        equation.addTerm(term.coefficient, species.thirdBody());
    });
    if (!isBlank(rest)) refuseLine();
    return collider;
}

}  // namespace

std::string InterchangeLine::equation() const {
    return fmt::format("{}{}{}", reactants, arrow, products);
}

bool isReactionLine(std::string_view line) {
    return line.find_first_of("=>") != std::string_view::npos;
}

InterchangeLine splitReactionLine(std::string_view line) {
    Scanner scanner(line);
    InterchangeLine parts;
    const auto isArrowCharacter = [](char c) { return c == '<' || c == '=' || c == '>'; };
    parts.reactants = scanner.takeWhile([&](char c) { return !isArrowCharacter(c); });
    parts.arrow = scanner.takeWhile(isArrowCharacter);
    if (parts.arrow != "<=>" && parts.arrow != "=" && parts.arrow != "=>" && parts.arrow != ">") {
        refuseLine();
    }
    parts.parameters = forEachTerm(scanner.rest(), [](const Term&) {});
    parts.products = scanner.rest().substr(0, scanner.rest().size() - parts.parameters.size());
    return parts;
}

REACVEC parseEquation(const InterchangeLine& line, SPECTAB& species) {
    REACVEC reaction;
    reaction.reversible = line.arrow == "<=>" || line.arrow == "=";
    EquationBuilder equation(reaction, species);
    equation.keepCoefficientsWhole(isBinReaction(line.equation(), '='));
    PARSCKSIDE(line.reactants, equation, reaction, species);
    equation.startProducts();
    const auto collider = PARSCKSIDE(line.products, equation, reaction, species);
    equation.finish();

    if (collider) {
        for (auto& slot : reaction.falloff->slots) slot.EFF = 0;
        addEfficiency(*reaction.falloff, *collider, 1, species);
    }
    return reaction;
}

}  // namespace preprocessor
