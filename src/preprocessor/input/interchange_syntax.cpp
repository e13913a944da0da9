// The interchange reaction syntax: a reaction line, then auxiliary lines in any order.
#include <fmt/core.h>

#include <cmath>

#include "preprocessor/failure.h"
#include "preprocessor/input/equation.h"
#include "preprocessor/input/interchange_equation.h"
#include "preprocessor/input/reaction_syntax.h"
#include "preprocessor/input/scanner.h"
#include "records/text.h"

namespace preprocessor {

namespace {

constexpr std::size_t lineWidth = 100;
constexpr int maxIgnoredLines = 9;

/// A keyword or a species name: everything up to a blank or a slash.
std::string_view GETTOKEN(Scanner& line) {
    line.skipBlanks();
    return line.takeWhile([](char c) { return c != ' ' && c != '/'; });
}

/// A line in upper case and without its comment.
std::string statementOf(std::string_view line) {
    return records::UPCASE(withoutComment(line));
}

bool endsSection(std::string_view statement) {
    Scanner line(statement);
    return !isReactionLine(statement) && GETTOKEN(line) == "END";
}

bool isIgnoredKeyword(std::string_view word) {
    return word == "FORD" ||
           (word.starts_with("DUP") && std::string_view("DUPLICATES").starts_with(word));
}

/// A is kept as a factor and a whole power of ten, like the parameters of the own syntax.
RateParameters splitPowerOfTen(const Arrhenius& rate) {
    const double log10A = std::log10(rate.A);
    const double power = std::trunc(log10A);
    return {std::pow(10.0, log10A - power), power, rate.n, rate.E};
}

/// Gives a reaction the text that it would have in the own syntax.
void setText(REACVEC& reaction, const InterchangeLine& line) {
    const RateParameters& rate = reaction.rate;
    std::string text = fmt::format("{}/{:.3f}/{:#.0f}/{:.3f}/{:.1f}/", line.equation(), rate.factor,
                                   rate.log10A, rate.n, rate.E);
    std::erase(text, ' ');
    reaction.setText(std::move(text));
}

/// Reads one reaction with its auxiliary lines.
class ReactionReader {
public:
    ReactionReader(const ReactionSource& source, Console& console, records::TextFile* echo)
        : source_(source), console_(console), echo_(echo) {}

    std::optional<InterchangeStatement> read() {
        readAuxiliaryLines();  // Before the first reaction, only comments and ignored keywords.
        reactionLine_ = takeLine();
        if (endsSection(reactionLine_)) return std::nullopt;

        if (reactionLine_.find('/') != std::string::npos) refuseLine();
        const InterchangeLine parts = splitReactionLine(reactionLine_);
        reaction_ = parseEquation(parts, source_.species);
        lineRate_ = readLineRate(parts.parameters);
        reaction_.rate = splitPowerOfTen(lineRate_);
        setText(reaction_, parts);

        readAuxiliaryLines();
        applyPressureDependence();
        auto reverse = splitOffReverse(parts);
        convertUnits(reaction_);
        return InterchangeStatement{std::move(reaction_), std::move(reverse)};
    }

private:
    std::string takeLine() {
        const std::string_view line = source_.file.nextLine();
        if (echo_ != nullptr && !isBlank(line)) echo_->line(records::trimmedRight(line));
        std::string statement = statementOf(line);
        if (statement.size() > lineWidth) FATALERR("LINE TOO LONG: TEXT PAST COLUMN 100");
        return statement;
    }

    [[noreturn]] void refuseValues(std::string_view text) const {
        throw records::FatalError(
            fmt::format("ERROR in READING REACTION:\n{}\nlinea: {}", reactionLine_, text));
    }

    [[noreturn]] void refuseReaction(std::string_view reason) const {
        FATALERR(fmt::format("{} IN REACTION:\n{}", reason, reactionLine_));
    }

    std::vector<double> valuesOf(std::string_view text) const {
        Numbers numbers(text);
        if (!numbers.fillsText) refuseValues(text);
        return std::move(numbers.values);
    }

    Arrhenius arrheniusOf(std::string_view text) const {
        const auto values = valuesOf(text);
        if (values.size() != 3) refuseValues(text);
        return {values[0], values[1], values[2]};
    }

    Arrhenius positive(const Arrhenius& rate) const {
        if (rate.A <= 0) refuseReaction("FREQUENCY FACTOR NOT POSITIVE");
        return rate;
    }

    /// Words after the three numbers are a remark.
    Arrhenius readLineRate(std::string_view parameters) const {
        const auto values = Numbers(parameters).values;
        if (values.size() < 3) refuseValues(reactionLine_);
        const Arrhenius rate{values[0], values[1], values[2]};
        if (rate.A < 1e-40) {
            console_.line("Error: Frequency factor too low in reaction:");
            console_.line(reactionLine_);
        }
        return positive(rate);
    }

    /// Reads up to the next reaction or the end of the section.
    void readAuxiliaryLines() {
        while (true) {
            const std::string ahead = statementOf(source_.file.peekLine());
            if (isReactionLine(ahead) || endsSection(ahead)) return;
            const std::string statement = takeLine();
            for (Scanner line(statement); !line.atEnd(); line.skipBlanks()) readItem(line);
        }
    }

    /// One "WORD / values /" of an auxiliary line.
    void readItem(Scanner& line) {
        const std::string_view word = GETTOKEN(line);
        line.skipBlanks();
        const bool hasValues = line.take("/");
        const auto values = line.takeWhile([&](char c) { return hasValues && c != '/'; });
        line.take("/");

        if (isIgnoredKeyword(word)) {
            if (++ignoredLines_ > maxIgnoredLines) FATALERR("LINE TOO LONG");
        } else if (!hasValues || word.empty() || reactionLine_.empty()) {
            FATALERR("NEITHER A REACTION NOR THE DATA OF ONE");
        } else if (word == "REV") {
            setOnce(reverseRate_, arrheniusOf(values), word);
        } else if (!reaction_.falloff) {
            refuseReaction(fmt::format("UNKNOWN KEYWORD, OR NO THIRD BODY FOR {}", word));
        } else {
            readThirdBodyItem(word, values);
        }
    }

    void readThirdBodyItem(std::string_view word, std::string_view text) {
        if (word == "LOW") return setOnce(low_, positive(arrheniusOf(text)), word);
        if (word == "HIGH") return setOnce(high_, positive(arrheniusOf(text)), word);

        if (word == "TROE" || word == "SRI") {
            const auto type = word == "TROE" ? FalloffType::troe : FalloffType::sri;
            setOnce(function_, type, "TROE OR SRI");
            if (!setFalloffFunction(*reaction_.falloff, type, valuesOf(text))) refuseValues(text);
            return;
        }
        const Slot collider = source_.species.ADDSPEC(checkedSpeciesName(word));
        const auto values = valuesOf(text);
        if (values.size() != 1) refuseValues(text);
        addEfficiency(*reaction_.falloff, collider, values.front(), source_.species);
    }

    template <typename Value>
    void setOnce(std::optional<Value>& target, const Value& value, std::string_view keyword) const {
        if (target) refuseReaction(fmt::format("MORE THAN ONE {}", keyword));
        target = value;
    }

    /// The main rate is always the low-pressure limit, whichever limit the reaction line gave.
    void applyPressureDependence() {
        if (low_ && high_) refuseReaction("BOTH LOW AND HIGH");
        if (function_ && !low_) refuseReaction("TROE OR SRI WITHOUT LOW");
        if (low_) {
            reaction_.falloff->type = function_.value_or(FalloffType::lindemann);
            reaction_.falloff->high = lineRate_;
            reaction_.rate = splitPowerOfTen(*low_);
        } else if (high_) {
            reaction_.falloff->type = FalloffType::chemicallyActivated;
            reaction_.falloff->high = *high_;
        }
    }

    /// A REV line makes the reaction irreversible and, unless its A is nil, adds the reverse one.
    std::optional<REACVEC> splitOffReverse(const InterchangeLine& forward) {
        if (!reverseRate_) return std::nullopt;
        if (reaction_.falloffType() != FalloffType::none) refuseReaction("REV WITH LOW OR HIGH");
        reaction_.reversible = false;
        if (std::abs(reverseRate_->A) < 1e-30) return std::nullopt;

        const InterchangeLine backward{forward.products, "=>", forward.reactants, {}};
        REACVEC reverse = parseEquation(backward, source_.species);
        reverse.falloff = reaction_.falloff;
        reverse.rate = splitPowerOfTen(positive(*reverseRate_));
        setText(reverse, backward);
        convertUnits(reverse);
        return reverse;
    }

    void convertUnits(REACVEC& reaction) const {
        const int order =
            interchangeOrderOfRate(reaction.RBLOCK, reaction.reactantCount, reaction.falloffType());
        convertToLitresAndCalories(reaction, order, source_.units);
    }

    const ReactionSource& source_;
    Console& console_;
    records::TextFile* echo_;

    std::string reactionLine_;
    REACVEC reaction_;
    Arrhenius lineRate_;
    std::optional<Arrhenius> low_, high_, reverseRate_;
    std::optional<FalloffType> function_;
    int ignoredLines_ = 0;
};

}  // namespace

std::optional<InterchangeStatement> PARSCKRE(const ReactionSource& source, Console& console,
                                             records::TextFile* echo) {
    return ReactionReader(source, console, echo).read();
}

}  // namespace preprocessor
