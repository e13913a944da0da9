// Feeds the sections of the DAT file line by line, and words its errors.
#include "flowsheet/dat/dat_input.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace flowsheet {

namespace {

constexpr std::size_t longestWord = 15;
constexpr std::string_view inputError = "ERROR IN INPUT FILE";

}  // namespace

DatInput::DatInput(std::string_view text, run::Run& run) : lines_(text), run_(run) {}

bool DatInput::findItem() {
    while (!tokens_.JUMP()) {
        const auto line = rawLine();
        if (!line) return false;
        tokens_ = Tokenizer(*line);
        run_.files.STR.list(tokens_.line());
    }
    return true;
}

void DatInput::nextWord() {
    atEndOfFile_ = !findItem();
    word_ = atEndOfFile_ ? "EOF" : tokens_.READA();
    if (word_.size() > longestWord) {
        reject(fmt::format("A WORD HAS MORE THAN {} CHARACTERS", longestWord));
    }
}

void DatInput::firstWordOfNextLine() {
    tokens_.skipRest();
    nextWord();
}

std::optional<int> DatInput::species() const {
    return atEndOfFile_ ? std::nullopt : run_.scheme.findSpecies(word_);
}

double DatInput::number(std::string_view label) {
    if (const auto value = tokens_.READR()) return *value;
    report(label.empty() ? std::string(inputError) : fmt::format("{} {:5}", inputError, label));
    stopAtLine();
}

int DatInput::truncated(double value) {
    if (std::abs(value) > std::numeric_limits<int>::max()) reject("AN INTEGER IS TOO LARGE");
    return static_cast<int>(value);
}

int DatInput::integer(std::string_view label) {
    return truncated(number(label));
}

double DatInput::numberWithin(double lowest, double highest, std::string_view what) {
    const double value = number();
    if (value < lowest) reject(fmt::format("{} MUST NOT BE BELOW {:G}", what, lowest));
    if (value > highest) reject(fmt::format("{} MUST NOT BE ABOVE {:G}", what, highest));
    return value;
}

double DatInput::nonNegativeNumber(std::string_view what) {
    return numberWithin(0, std::numeric_limits<double>::max(), what);
}

int DatInput::integerUpTo(int highest, std::string_view what) {
    return truncated(numberWithin(std::numeric_limits<double>::lowest(), highest, what));
}

int DatInput::unitNumber() {
    const int unit = integer();
    if (unit < 1 || unit > run::maxUnitNumber) {
        reject(fmt::format("UNIT NUMBERS RUN FROM 1 TO {}", run::maxUnitNumber));
    }
    return unit;
}

std::optional<int> DatInput::listedInteger() {
    const auto value = findItem() ? tokens_.READR() : std::nullopt;
    if (!value) return std::nullopt;
    return truncated(*value);
}

void DatInput::report(std::string_view message) {
    run::ZLKR_WARNING(message);
    run_.files.STR.list(message);
}

void DatInput::stop(std::string_view message) {
    report(message);
    run::STOPPA(run::Outcome::failure);
}

void DatInput::reject(std::string_view reason) {
    report(inputError);
    report(reason);
    stopAtLine();
}

void DatInput::rejectUnknownWord() {
    report(fmt::format("---UNKNOWN CODE NAME---{:5}", word_.substr(0, 5)));
    stopAtLine();
}

void DatInput::stopAtLine() {
    if (is("NORV")) {
        run::ZLKR_WARNING(R"(KEYWORD "NORV" IS NO MORE SUPPORTED:)");
        run::ZLKR_WARNING(R"(USE "TSTEP" INSTEAD.)");
    }
    run::ZLKR_WARNING(tokens_.line());
    stop(fmt::format("ERROR AT LINE {}", lines_.lineNumber()));
}

}  // namespace flowsheet
