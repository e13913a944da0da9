// The word and number syntax of the DAT file.
#include "flowsheet/dat/tokenizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "records/floating_point.h"

namespace flowsheet {

namespace {

constexpr std::string_view separators = " ,/=:;%_\"";
constexpr std::string_view wordEnds = " ,/=:;%_\"!";
constexpr std::string_view numberMarks = "+-.ED";

bool startsWithAnyOf(std::string_view text, std::string_view characters) {
    return !text.empty() && characters.find(text.front()) != std::string_view::npos;
}

/// Removes the first character of `text` if it is one of `characters`.
bool takeAnyOf(std::string_view& text, std::string_view characters) {
    if (!startsWithAnyOf(text, characters)) return false;
    text.remove_prefix(1);
    return true;
}

double takeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    takeAnyOf(text, "+-");
    return negative ? -1 : 1;
}

struct Digits {
    double value = 0;
    double scale = 1;  ///< Ten to the number of digits.

    bool any() const { return scale > 1; }
};

Digits takeDigits(std::string_view& text) {
    Digits digits;
    for (; startsWithAnyOf(text, "0123456789"); text.remove_prefix(1)) {
        digits.value = 10 * digits.value + (text.front() - '0');
        digits.scale *= 10;
    }
    return digits;
}

/// Negative powers are those of one tenth in single precision, so 1.E-3 is 1.0000000447E-3.
/// Stored cases reproduce their results only with this rule.
double powerOfTen(double exponent) {
    constexpr double beyondAnyDouble = 1000;
    double base = exponent < 0 ? 0.1F : 10.0F;
    double power = 1;
    for (int n = static_cast<int>(std::min(std::abs(exponent), beyondAnyDouble)); n > 0; n /= 2) {
        if (n % 2 == 1) power *= base;
        base *= base;
    }
    return power;
}

/// A lone sign or point counts as 0, and an exponent letter without digits as E0.
std::optional<double> takeNumber(std::string_view& text) {
    const records::MaskedFloatingPointFaults overflowIsTestedBelow;
    const std::size_t length = text.size();
    const double sign = takeSign(text);
    const Digits whole = takeDigits(text);
    const bool hasPoint = takeAnyOf(text, ".");
    const Digits fraction = hasPoint ? takeDigits(text) : Digits{};
    double value = (whole.value + fraction.value / fraction.scale) * sign;
    if ((whole.any() || hasPoint) && takeAnyOf(text, "ED")) {
        const double exponentSign = takeSign(text);
        value *= powerOfTen(exponentSign * takeDigits(text).value);
    }
    if (text.size() == length || startsWithAnyOf(text, numberMarks) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Tokenizer::Tokenizer(std::string_view line) : line_(line) {
    line_.resize(lineWidth, ' ');
}

bool Tokenizer::JUMP() {
    position_ = std::min(line_.find_first_not_of(separators, position_), lineWidth);
    return position_ < lineWidth && line_[position_] != '!';
}

std::string_view Tokenizer::READA() {
    if (!JUMP()) return {};
    const auto word = rest().substr(0, rest().find_first_of(wordEnds));
    position_ += word.size();
    return word;
}

std::optional<double> Tokenizer::READR() {
    if (!JUMP()) return std::nullopt;
    auto text = rest();
    const auto value = takeNumber(text);
    if (value) position_ = lineWidth - text.size();
    return value;
}

std::optional<int> Tokenizer::READI() {
    if (!JUMP()) return std::nullopt;
    auto text = rest();
    const double sign = takeSign(text);
    const Digits digits = takeDigits(text);
    if (!digits.any() || digits.value > std::numeric_limits<int>::max()) return std::nullopt;
    position_ = lineWidth - text.size();
    return static_cast<int>(sign * digits.value);
}

}  // namespace flowsheet
