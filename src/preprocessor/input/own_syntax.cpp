// The own reaction syntax: "H2+O2>2OH/1/13.2/0/48000/", with its fall-off lines and templates.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "preprocessor/failure.h"
#include "preprocessor/input/equation.h"
#include "preprocessor/input/reaction_syntax.h"
#include "preprocessor/input/scanner.h"
#include "preprocessor/scheme/scheme.h"
#include "records/text.h"

namespace preprocessor {

namespace {

constexpr std::size_t lineWidth = 80;
constexpr int maxLinesOfReaction = 10;

std::string_view RDNUMBER(Scanner& line) {
    return line.takeWhile([](char c) { return isDigit(c) || c == '.' || c == '-'; });
}

std::string GETSPEC(Scanner& line) {
    return checkedSpeciesName(line.takeWhile([](char c) { return startsName(c) || isDigit(c); }));
}

void checkWidth(const Scanner& line) {
    if (line.column() > lineWidth) FATALERR("REACTION RUNS PAST COLUMN 80");
}

/// Reads the value after the next "/". Two slashes in a row stand for 0.
double readParameter(Scanner& line) {
    line.skipBlanks();
    if (!line.take("/")) refuseLine();
    line.skipBlanks();
    const std::string_view number = RDNUMBER(line);
    checkWidth(line);
    const bool hasDigits = number.find_first_not_of(".-") != std::string_view::npos;
    const bool endsProperly = line.atEnd() || line.nextIsOneOf("/ !");
    if (!(hasDigits ? endsProperly : line.nextIsOneOf("/"))) refuseLine();
    return plainNumber(number);
}

/// Reads one reaction up to and including its parameters.
class ReactionReader {
public:
    ReactionReader(const ReactionSource& source, REACVEC& reaction)
        : source_(source), reaction_(reaction), equation_(reaction, source.species) {}

    /// Reads the tokens of one line; true if the parameters were among them.
    bool readLine(std::string_view text) {
        if (++lines_ > maxLinesOfReaction) FATALERR("LINE TOO LONG");
        const std::size_t lineStart = rawText_.size();
        rawText_ += records::padded(text, lineWidth);
        const auto soFar = std::string_view(rawText_).substr(0, rawText_.find_first_of("!/"));
        equation_.keepCoefficientsWhole(isBinReaction(soFar, '>'));

        Scanner line(text);
        for (line.skipBlanks(); !line.atEnd(); line.skipBlanks()) {
            if (line.nextIsOneOf("!")) {
                // The equation goes on on the next line.
                rawText_.resize(lineStart + line.column());
                rawText_.resize(std::max(rawText_.size(), lineStart + lineWidth), ' ');
                return false;
            }
            if (line.nextIsOneOf("/")) {
                finish(line);
                return true;
            }
            readToken(line);
            checkWidth(line);
        }
        return false;
    }

private:
    void readToken(Scanner& line) {
        if (line.take("*")) return;
        if (isDigit(line.next()) || line.next() == '.') {
            coefficient_ = plainNumber(RDNUMBER(line));
            if (coefficient_ < 0) refuseLine();
            return;
        }
        if (startsName(line.next())) {
            equation_.addTerm(coefficient_, slotOf(GETSPEC(line)));
        } else if (line.nextIsOneOf(">=~#")) {
            readArrow(line);
        } else if (!line.take("+")) {
            refuseLine();
        }
        coefficient_ = 1;
    }

    Slot slotOf(const std::string& name) {
        if (name == "[M]") return source_.species.thirdBody();
        if (name == "RH") return source_.species.genericRH();
        if (name != "R") return source_.species.ADDSPEC(name);
        reaction_.site.emplace();
        return source_.species.genericR();
    }

    void readArrow(Scanner& line) {
        equation_.startProducts();
        reaction_.reversible = line.nextIsOneOf("=#");
        if (line.nextIsOneOf("~#")) reaction_.falloff.emplace();
        line.advance();
    }

    void finish(Scanner& line) {
        std::erase_if(rawText_, [](char c) { return c == ' ' || c == '*'; });
        reaction_.setText(rawText_);
        equation_.finish();
        if (!usesGenericSpeciesProperly(reaction_, source_.species)) {
            FATALERR("MISFORMED ABSTRACTIATION REACTION");
        }
        if (reaction_.site) {
            readHydrogenSite(line);
        } else {
            reaction_.rate = {readParameter(line), readParameter(line), readParameter(line),
                              readParameter(line)};
        }
    }

    void readHydrogenSite(Scanner& line) {
        reaction_.site->count = readParameter(line);
        const double type = readParameter(line);
        if (type < 0 || type > maxHydrogenTypes || type != std::trunc(type)) {
            FATALERR(fmt::format("NO CORRECTION FOR HYDROGEN TYPE {}", type));
        }
        reaction_.site->type = static_cast<int>(type);
    }

    const ReactionSource& source_;
    REACVEC& reaction_;
    EquationBuilder equation_;
    std::string rawText_;  ///< The lines, comments blanked, each filled up to 80 columns.
    int lines_ = 0;
    double coefficient_ = 1;
};

/// Reads the lines that follow a fall-off reaction.
class FalloffReader {
public:
    FalloffReader(const ReactionSource& source, Falloff& falloff)
        : source_(source),
          falloff_(falloff),
          complaint_(fmt::format("{}\n{}", unexpectedCharacter, source.file.CURLINE())) {}

    void read() {
        ItemList counts(source_.file, complaint_);
        const int type = counts.integer();
        const int efficiencyCount = counts.integer();
        if (efficiencyCount > scheme_file::maxEfficiencies) FATALERR(tooManyEfficiencies);
        if (efficiencyCount < 0) refuseLine(complaint_);
        if (type < 0 || type > static_cast<int>(FalloffType::chemicallyActivated)) {
            FATALERR(fmt::format("UNKNOWN FALL-OFF TYPE {}", type));
        }
        falloff_.type = static_cast<FalloffType>(type);

        if (falloff_.type != FalloffType::none) readHighPressureLimit();
        if (!functionValuesOf(falloff_).empty()) readFunctionValues();
        if (efficiencyCount > 0) readEfficiencies(efficiencyCount);
    }

private:
    void readHighPressureLimit() {
        ItemList items(source_.file, complaint_);
        falloff_.high = {items.real(), items.real(), items.real()};
        if (falloff_.high.A < 0) refuseLine(complaint_);
    }

    void readFunctionValues() {
        const Numbers line(withoutComment(source_.file.nextLine()));
        if (!line.fillsText || !setFalloffFunction(falloff_, falloff_.type, line.values)) {
            refuseLine(complaint_);
        }
    }

    void readEfficiencies(int count) {
        ItemList items(source_.file, complaint_);
        for (int read = 0; read < count; ++read) {
            const std::string name = items.word();
            const double efficiency = items.real();
            addEfficiency(falloff_, source_.species.ADDSPEC(name), efficiency, source_.species);
        }
    }

    const ReactionSource& source_;
    Falloff& falloff_;
    std::string complaint_;
};

OwnStatement::Kind kindOf(std::string_view line) {
    const std::string_view text = records::trimmed(withoutComment(line));
    if (text.empty()) return OwnStatement::Kind::endOfSection;
    return text == "DUPLICATE" ? OwnStatement::Kind::duplicateMark : OwnStatement::Kind::reaction;
}

}  // namespace

OwnStatement PARSREAC(const ReactionSource& source) {
    std::string line = records::UPCASE(source.file.nextLineBesidesComments());
    OwnStatement statement{kindOf(line), {}};
    if (statement.kind != OwnStatement::Kind::reaction) return statement;

    REACVEC& reaction = statement.reaction;
    ReactionReader reader(source, reaction);
    while (!reader.readLine(line)) {
        line = records::UPCASE(source.file.nextLineBesidesComments());
        if (kindOf(line) != OwnStatement::Kind::reaction) FATALERR("REACTION WITHOUT PARAMETERS");
    }
    if (reaction.falloff) FalloffReader(source, *reaction.falloff).read();
    if (!reaction.site) {
        const int order = orderOfRate(reaction.reactantCount, reaction.falloffType());
        convertToLitresAndCalories(reaction, order, source.units);
    }
    return statement;
}

}  // namespace preprocessor
