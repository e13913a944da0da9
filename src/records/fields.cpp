// Single values as text in fields of given width.
#include "records/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace records {

namespace {

/// The characters of one number; the longest is the fixed form of the largest double.
class NumberText {
public:
    void push(char c) { characters_[size_++] = c; }
    void push(int count, char c) {
        for (int i = 0; i < count; ++i) push(c);
    }
    void push(std::string_view text) {
        std::memcpy(characters_.data() + size_, text.data(), text.size());
        size_ += static_cast<int>(text.size());
    }
    template <typename... How>
    void pushNumber(auto value, How... how) {
        char* start = characters_.data();
        const auto end =
            std::to_chars(start + size_, start + characters_.size(), value, how...).ptr;
        size_ = static_cast<int>(end - start);
    }
    int size() const { return size_; }
    std::string_view view() const { return {characters_.data(), static_cast<std::size_t>(size_)}; }

private:
    std::array<char, 360> characters_;
    int size_ = 0;
};

/// A magnitude as 0.d1 d2 ... dn times ten to the `exponent`; zero has exponent 0.
struct Decimal {
    std::array<char, 32> digits;
    int count = 0;
    int exponent = 0;

    std::string_view view() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};

constexpr int largestPower = 300;

constexpr auto powersOfTen = [] {
    std::array<double, 2 * largestPower + 1> powers{};
    long double power = 1;
    for (int i = 0; i <= largestPower; ++i, power *= 10) {
        powers[largestPower + i] = static_cast<double>(power);
        powers[largestPower - i] = static_cast<double>(1 / power);
    }
    return powers;
}();

double powerOfTen(int exponent) {
    return powersOfTen[largestPower + exponent];
}

/// Splits the "d.ddde+xx" that to_chars makes of a positive value.
Decimal fromScientific(std::string_view text) {
    Decimal decimal;
    const auto letter = text.find('e');
    for (const char c : text.substr(0, letter)) {
        if (c != '.') decimal.digits[decimal.count++] = c;
    }
    std::from_chars(text.data() + letter + 2, text.data() + text.size(), decimal.exponent);
    decimal.exponent = 1 + (text[letter + 1] == '-' ? -decimal.exponent : decimal.exponent);
    return decimal;
}

constexpr int mostQuickDigits = 11;

/// The whole number nearest to a product of at most `mostQuickDigits` digits. Rounding like this is
/// several times faster than an exact conversion, and gives the same digits unless the product lies
/// within its own error of a tie: then there is no answer.
std::optional<std::uint64_t> nearestUnlessTied(double product) {
    const auto below = static_cast<std::int64_t>(product);
    const double fraction = product - static_cast<double>(below);
    if (std::abs(fraction - 0.5) < 1e-4) return std::nullopt;
    return below + (fraction > 0.5);
}

bool roundQuickly(double magnitude, int count, Decimal& decimal) {
    if (count > mostQuickDigits || magnitude < 1e-280 || magnitude > 1e280) return false;
    const int binaryExponent =
        static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52) - 1023;
    int exponent = ((binaryExponent * 78913) >> 18) + 1;  // 78913 / 2^18 is log10(2)
    exponent += magnitude >= powerOfTen(exponent);

    const auto digits = nearestUnlessTied(magnitude * powerOfTen(count - exponent));
    if (!digits) return false;
    char* first = decimal.digits.data();
    const auto written = std::to_chars(first, first + decimal.digits.size(), *digits).ptr - first;
    decimal.count = count;
    decimal.exponent = exponent + (written > count);  // 99.96 may have become 100.0
    return true;
}

Decimal roundToDigits(double magnitude, int count) {
    Decimal decimal;
    if (magnitude == 0) {
        decimal.digits.fill('0');
        decimal.count = count;
    } else if (!roundQuickly(magnitude, count, decimal)) {
        NumberText exact;
        exact.pushNumber(magnitude, std::chars_format::scientific, count - 1);
        decimal = fromScientific(exact.view());
    }
    return decimal;
}

void appendField(std::string& out, std::string_view text, int width) {
    const int padding = width - static_cast<int>(text.size());
    if (padding < 0) {
        out.append(std::max(width, 0), '*');
    } else {
        out.append(padding, ' ').append(text);
    }
}

/// A zero in front of the point is given up before the field overflows.
void appendSigned(std::string& out, bool negative, std::string_view text, int width) {
    if (static_cast<int>(text.size()) + negative > width && text.size() > 2 &&
        text.starts_with("0.")) {
        text.remove_prefix(1);
    }
    const int padding = width - static_cast<int>(text.size()) - negative;
    if (padding < 0) {
        out.append(std::max(width, 0), '*');
        return;
    }
    out.append(width, ' ');
    char* start = out.data() + out.size() - text.size();
    std::memcpy(start, text.data(), text.size());
    if (negative) start[-1] = '-';
}

/// The digits with the point after the first `whole` of them.
void pushMantissa(NumberText& text, std::string_view digits, int whole) {
    if (whole == 0) text.push('0');
    text.push(digits.substr(0, whole));
    text.push('.');
    text.push(digits.substr(whole));
}

void pushFixed(NumberText& text, double magnitude, int decimals) {
    const bool quick = magnitude >= 1 && magnitude < powerOfTen(mostQuickDigits - decimals);
    if (const auto whole =
            quick ? nearestUnlessTied(magnitude * powerOfTen(decimals)) : std::nullopt) {
        NumberText digits;
        digits.pushNumber(*whole);
        pushMantissa(text, digits.view(), digits.size() - decimals);
        return;
    }
    text.pushNumber(magnitude, std::chars_format::fixed, decimals);
    if (decimals == 0) text.push('.');
}

void appendFixed(std::string& out, double value, int width, int decimals) {
    NumberText text;
    pushFixed(text, std::abs(value), decimals);
    const bool negative =
        value < 0 && text.view().find_first_not_of("0.") != std::string_view::npos;
    appendSigned(out, negative, text.view(), width);
}

int digitCount(int exponent) {
    return std::abs(exponent) >= 100 ? 3 : std::abs(exponent) >= 10 ? 2 : 1;
}

void pushExponent(NumberText& text, int exponent, int digits) {
    text.push('E');
    text.push(exponent < 0 ? '-' : '+');
    text.push(digits - digitCount(exponent), '0');
    text.pushNumber(std::abs(exponent));
}

void appendExponentForm(std::string& out, double value, const Descriptor& field, int whole) {
    Decimal decimal = roundToDigits(std::abs(value), field.decimals + whole);
    const auto exponent = [&] { return value == 0 ? 0 : decimal.exponent - whole; };
    int exponentDigits = field.exponentDigits == 0 ? 2 : field.exponentDigits;
    if (digitCount(exponent()) > exponentDigits) {
        if (field.exponentDigits != 0) {
            out.append(field.width, '*');
            return;
        }
        decimal = roundToDigits(std::abs(value), std::max(decimal.count - 1, 1));
        exponentDigits = 3;
    }
    NumberText text;
    pushMantissa(text, decimal.view(), whole);
    pushExponent(text, exponent(), exponentDigits);
    appendSigned(out, value < 0, text.view(), field.width);
}

void appendGeneral(std::string& out, double value, const Descriptor& field, bool leadingDigit) {
    const Decimal decimal = roundToDigits(std::abs(value), field.decimals);
    if (decimal.exponent < 0 || decimal.exponent > field.decimals) {
        appendExponentForm(out, value, field, leadingDigit);
        return;
    }
    const int blanks = 2 + (field.exponentDigits == 0 ? 2 : field.exponentDigits);
    NumberText text;
    pushMantissa(text, decimal.view(), value == 0 ? 1 : decimal.exponent);
    text.push(blanks, ' ');
    appendSigned(out, value < 0, text.view(), field.width);
}

std::string_view nonFiniteName(double value) {
    return std::isnan(value) ? "NaN" : std::signbit(value) ? "-Inf" : "Inf";
}

}  // namespace

void appendInteger(std::string& out, long long value, int width) {
    NumberText text;
    text.pushNumber(value);
    appendField(out, text.view(), width == 0 ? text.size() : width);
}

void appendText(std::string& out, std::string_view text, int width) {
    if (width == 0) {
        out.append(text);
    } else {
        appendField(out, text.substr(0, width), width);
    }
}

void appendReal(std::string& out, double value, const Descriptor& field, bool leadingDigit) {
    if (!std::isfinite(value)) {
        appendField(out, nonFiniteName(value), field.width);
    } else if (field.kind == Descriptor::Kind::fixed) {
        appendFixed(out, value, field.width, field.decimals);
    } else if (field.kind == Descriptor::Kind::exponent) {
        appendExponentForm(out, value, field, leadingDigit);
    } else {
        appendGeneral(out, value, field, leadingDigit);
    }
}

void appendExactReal(std::string& out, double value) {
    constexpr int fewestDigits = 15;
    constexpr int width = 25;
    if (!std::isfinite(value)) {
        appendField(out, nonFiniteName(value), width);
        return;
    }
    NumberText shortest;
    shortest.pushNumber(std::abs(value), std::chars_format::scientific);
    Decimal decimal = fromScientific(shortest.view());
    while (decimal.count < fewestDigits) decimal.digits[decimal.count++] = '0';

    const bool plain = decimal.exponent >= 0 && decimal.exponent < fewestDigits;
    NumberText text;
    pushMantissa(text, decimal.view(), plain ? decimal.exponent : 1);
    if (!plain) pushExponent(text, decimal.exponent - 1, 2);
    appendSigned(out, value < 0, text.view(), width);
}

}  // namespace records
