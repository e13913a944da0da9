// Single values as text in fields of given width.
#include "records/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "records/floating_point.h"

namespace records {

namespace {

/// The characters of one number; the longest is the fixed form of the largest double.
class NumberText {
public:
    template <typename... How>
    explicit NumberText(auto value, How... how) {
        char* start = characters_.data();
        size_ = static_cast<int>(
            std::to_chars(start, start + characters_.size(), value, how...).ptr - start);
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
        const NumberText exact(magnitude, std::chars_format::scientific, count - 1);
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

/// A number up to any exponent.
struct Mantissa {
    bool negative;
    std::string_view digits;
    int whole;  ///< Digits in front of the point. With none, a 0 stands there if there is room.
};

/// Appends a field that ends in `trailing` blanks and returns where these begin; null on overflow.
char* appendMantissa(std::string& out, Mantissa number, int trailing, int width) {
    const int count = static_cast<int>(number.digits.size());
    const int padding = width - trailing - count - 1 - number.negative;
    if (padding < 0) {
        out.append(width, '*');
        return nullptr;
    }
    out.append(width, ' ');
    char* end = out.data() + out.size() - trailing;
    char* start = end - count - 1;
    for (int i = 0; i < count; ++i) start[i + (i >= number.whole)] = number.digits[i];
    start[number.whole] = '.';
    if (number.whole == 0 && padding > 0) *--start = '0';
    if (number.negative) *--start = '-';
    return end;
}

void appendFixed(std::string& out, double value, int width, int decimals) {
    const auto append = [&](std::string_view digits) {
        const bool negative = value < 0 && digits.find_first_not_of('0') != digits.npos;
        appendMantissa(out, {negative, digits, static_cast<int>(digits.size()) - decimals}, 0,
                       width);
    };
    const double magnitude = std::abs(value);
    if (magnitude >= 1 && magnitude < powerOfTen(mostQuickDigits - decimals)) {
        const auto digits = nearestUnlessTied(magnitude * powerOfTen(decimals));
        if (digits) return append(NumberText(*digits).view());
    }
    std::string digits(NumberText(magnitude, std::chars_format::fixed, decimals).view());
    if (digits.starts_with("0.")) digits.erase(0, 1);
    std::erase(digits, '.');
    append(digits);
}

int digitCount(int exponent) {
    return std::abs(exponent) >= 100 ? 3 : std::abs(exponent) >= 10 ? 2 : 1;
}

void appendScientific(std::string& out, Mantissa number, int exponent, int exponentDigits,
                      int width) {
    char* end = appendMantissa(out, number, 2 + exponentDigits, width);
    if (end == nullptr) return;
    end[0] = 'E';
    end[1] = exponent < 0 ? '-' : '+';
    for (int i = exponentDigits, rest = std::abs(exponent); i > 0; --i, rest /= 10) {
        end[1 + i] = static_cast<char>('0' + rest % 10);
    }
}

/// `decimal` is the value rounded to the field's decimals and `whole` more digits.
void appendExponentForm(std::string& out, double value, const Decimal& decimal,
                        const Descriptor& field, int whole) {
    const auto append = [&](const Decimal& rounded, int exponentDigits) {
        appendScientific(out, {value < 0, rounded.view(), whole},
                         value == 0 ? 0 : rounded.exponent - whole, exponentDigits, field.width);
    };
    const int exponentDigits = field.exponentDigits == 0 ? 2 : field.exponentDigits;
    if (digitCount(decimal.exponent - whole) <= exponentDigits) {
        append(decimal, exponentDigits);
    } else if (field.exponentDigits == 0) {
        append(roundToDigits(std::abs(value), std::max(decimal.count - 1, 1)), 3);
    } else {
        out.append(field.width, '*');
    }
}

void appendGeneral(std::string& out, double value, const Descriptor& field, bool leadingDigit) {
    const Decimal decimal = roundToDigits(std::abs(value), field.decimals);
    if (decimal.exponent >= 0 && decimal.exponent <= field.decimals) {
        const int blanks = 2 + (field.exponentDigits == 0 ? 2 : field.exponentDigits);
        appendMantissa(out, {value < 0, decimal.view(), value == 0 ? 1 : decimal.exponent}, blanks,
                       field.width);
    } else if (leadingDigit) {
        appendExponentForm(out, value, roundToDigits(std::abs(value), field.decimals + 1), field,
                           1);
    } else {
        appendExponentForm(out, value, decimal, field, 0);
    }
}

/// The name of an infinity or NaN, judged by its bits: comparing a signalling NaN would raise a
/// trapped fault.
std::string_view nonFiniteName(double value) {
    constexpr std::uint64_t fractionBits = 0x000F'FFFF'FFFF'FFFF;
    return (std::bit_cast<std::uint64_t>(value) & fractionBits) != 0 ? "NaN"
           : std::signbit(value)                                     ? "-Inf"
                                                                     : "Inf";
}

}  // namespace

void appendInteger(std::string& out, long long value, int width) {
    const NumberText text(value);
    appendField(out, text.view(), width == 0 ? text.size() : width);
}

void appendText(std::string& out, std::string_view text, int width) {
    if (width == 0) {
        out.append(text);
    } else {
        appendField(out, text.substr(0, width), width);
    }
}

[[gnu::flatten]] void appendReal(std::string& out, double value, const Descriptor& field,
                                 bool leadingDigit) {
    if (!isFiniteByBits(value)) {
        appendField(out, nonFiniteName(value), field.width);
    } else if (field.kind == Descriptor::Kind::fixed) {
        appendFixed(out, value, field.width, field.decimals);
    } else if (field.kind == Descriptor::Kind::exponent) {
        appendExponentForm(out, value,
                           roundToDigits(std::abs(value), field.decimals + leadingDigit), field,
                           leadingDigit);
    } else {
        appendGeneral(out, value, field, leadingDigit);
    }
}

void appendExactReal(std::string& out, double value) {
    constexpr int fewestDigits = 15;
    constexpr int width = 25;
    if (!isFiniteByBits(value)) {
        appendField(out, nonFiniteName(value), width);
        return;
    }
    const NumberText shortest(std::abs(value), std::chars_format::scientific);
    Decimal decimal = fromScientific(shortest.view());
    while (decimal.count < fewestDigits) decimal.digits[decimal.count++] = '0';

    if (decimal.exponent >= 0 && decimal.exponent < fewestDigits) {
        appendMantissa(out, {value < 0, decimal.view(), decimal.exponent}, 0, width);
    } else {
        const int exponent = decimal.exponent - 1;
        appendScientific(out, {value < 0, decimal.view(), 1}, exponent,
                         std::max(digitCount(exponent), 2), width);
    }
}

}  // namespace records
