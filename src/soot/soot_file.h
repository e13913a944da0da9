// The text of a SOOT file: its lines, the words and numbers on them, and its errors.
#pragma once

#include <string>
#include <string_view>

#include "kinetics/kindata.h"
#include "records/free_format.h"

namespace soot {

enum class SpeciesRole { reactant, startOfCycle };

/// The index of a species that the soot model needs. Ends the run if the scheme lacks it.
int IFIND(const kinetics::KINDATA& scheme, std::string_view name,
          SpeciesRole role = SpeciesRole::reactant);

/// A cursor in the keyword form of the file. It always rests on a non-blank character or at the
/// end of its line. Every error ends the run.
class SootFile {
public:
    explicit SootFile(std::string_view text) : lines_(text) {}

    void nextLine();
    void dropRestOfLine() { rest_ = {}; }

    /// Whether nothing but a comment is left of the line.
    bool atLineEnd() const { return peek() == '!'; }

    /// The character at the cursor; the end of the line reads as the start of a comment.
    char peek() const { return rest_.empty() ? '!' : rest_.front(); }

    /// Passes `symbol` if it comes next.
    bool accept(char symbol);

    /// A keyword, and the ":" or "=" that may follow it.
    std::string_view DATO();

    /// A decimal number without an exponent; 0 at the end of the line.
    double VALORE();

    /// The same before a species name, which may follow without a blank.
    double coefficient();

    /// The integer part of a number that must lie in a range.
    int integer(std::string_view what, int lowest, int highest);

    /// A mantissa and a decimal exponent, as their product.
    double scaledNumber();

    /// The text up to a blank or one of the `stops`.
    std::string_view word(std::string_view stops = {});

    /// One free-format read, from the next line on.
    void readRecord(std::string_view what, auto&&... items) {
        dropRestOfLine();
        if (!records::readList(lines_, items...)) fail("cannot read " + std::string(what));
    }

    /// Whether the next line starts with more than `count` numbers.
    bool nextLineExceeds(int count);

    void requireRange(std::string_view what, double value, int lowest, int highest) const;
    void warn(std::string_view problem) const;
    [[noreturn]] void fail(std::string_view problem) const;

private:
    void SPAZIO();
    std::string_view take(std::size_t length);
    double parseNumber(std::string_view text) const;

    records::LineReader lines_;
    std::string_view rest_;
};

}  // namespace soot
