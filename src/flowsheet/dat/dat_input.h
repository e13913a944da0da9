// The DAT file as a sequence of words and numbers, with its echo and its error reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flowsheet/dat/tokenizer.h"
#include "records/input_file.h"
#include "run/run.h"

namespace flowsheet {

/// Temperatures (K) and pressures (atm) above these are taken for typing errors.
inline constexpr double highestTemperature = 1e5;
inline constexpr double highestPressure = 1e7;
/// Likewise the amounts of a stream's species, in any unit, the mass flow (kg/s) of a fuel that
/// gets its air, and the fractions of a splitter or a separator; their sums and products stay far
/// from overflow below this.
inline constexpr double highestAmount = 1e30;
/// Likewise more output steps, engine cycles or recycle passes: such a run would never end.
inline constexpr int mostRepetitions = 100000;

/// A section is entered with its keyword as the current word, and ends with the first word that
/// is not its own as the current word. The end of the file reads as the word EOF.
class DatInput {
public:
    /// Every line that is read is echoed to the .STR file.
    DatInput(std::string_view text, run::Run& run);

    /// Makes the next word, of this line or a later one, the current word.
    void nextWord();
    /// Drops the rest of the line first.
    void firstWordOfNextLine();

    const std::string& word() const { return word_; }
    bool is(std::string_view keyword) const { return word_ == keyword; }
    bool begins(std::string_view keyword) const { return word_.starts_with(keyword); }
    bool atEndOfFile() const { return atEndOfFile_; }
    /// The species that the current word names, if any.
    std::optional<int> species() const;

    /// Takes the number that must follow on this line; `label` is added to the error message.
    double number(std::string_view label = {});
    /// The same, truncated towards zero.
    int integer(std::string_view label = {});
    /// The same, refusing a value outside the bounds; `what` names it in the message.
    double numberWithin(double lowest, double highest, std::string_view what);
    double nonNegativeNumber(std::string_view what);
    /// An integer of at most `highest`.
    int integerUpTo(int highest, std::string_view what);
    int unitNumber();
    /// Takes the next item of a list, of this line or a later one, if it is a number.
    std::optional<int> listedInteger();

    /// The next line as it stands, without an echo.
    std::optional<std::string_view> rawLine() { return lines_.next(); }

    /// Writes `message` to the console and the .STR file.
    void report(std::string_view message);
    /// Reports `message` and ends the run.
    [[noreturn]] void stop(std::string_view message);
    /// Reports an input error for `reason`, shows the current line and its number, and ends the
    /// run.
    [[noreturn]] void reject(std::string_view reason);
    [[noreturn]] void rejectUnknownWord();

private:
    /// Reads lines until an item is at hand; false at the end of the file.
    bool findItem();
    int truncated(double value);
    [[noreturn]] void stopAtLine();

    records::LineReader lines_;
    run::Run& run_;
    Tokenizer tokens_;
    std::string word_;
    bool atEndOfFile_ = false;
};

}  // namespace flowsheet
