// Scanning a SOOT file.
#include "soot/soot_file.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "records/numbers.h"
#include "records/text.h"
#include "run/console.h"

namespace soot {

namespace {

constexpr std::string_view numberStops = " \t),!";
constexpr std::string_view coefficientStops = " \t),!ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int largestExponent = 100;

}  // namespace

int IFIND(const kinetics::KINDATA& scheme, std::string_view name, SpeciesRole role) {
    if (const auto found = scheme.findSpecies(name.substr(0, scheme_file::nameWidth)))
        return *found;
    run::ZLKR_WARNING(role == SpeciesRole::startOfCycle
                          ? "LA SPECIE DI INIZIO DEL CICLO DI ACCRESCIMENTO:"
                          : "LA SPECIE :");
    run::ZLKR_WARNING(records::padded(name, scheme_file::nameWidth));
    run::fail("NON E PRESENTE NELLO SCHEMA CINETICO DETTAGLIATO");
}

void SootFile::nextLine() {
    const auto line = lines_.next();
    if (!line) fail("the file ends before END");
    rest_ = *line;
    SPAZIO();
}

bool SootFile::accept(char symbol) {
    if (peek() != symbol) return false;
    take(1);
    return true;
}

std::string_view SootFile::DATO() {
    const std::string_view token = take(rest_.find_first_of(" \t:=", 1));
    if (!accept(':')) accept('=');
    return token;
}

double SootFile::VALORE() {
    if (peek() == ',' || peek() == ')') fail(fmt::format("'{}' in place of a number", peek()));
    return parseNumber(take(rest_.find_first_of(numberStops)));
}

double SootFile::coefficient() {
    return parseNumber(take(rest_.find_first_of(coefficientStops)));
}

int SootFile::integer(std::string_view what, int lowest, int highest) {
    const double value = std::trunc(VALORE());
    requireRange(what, value, lowest, highest);
    return static_cast<int>(value);
}

double SootFile::scaledNumber() {
    const double mantissa = VALORE();
    const double exponent = VALORE();
    requireRange("a decimal exponent", exponent, -largestExponent, largestExponent);
    return mantissa * std::pow(10.0, exponent);
}

std::string_view SootFile::word(std::string_view stops) {
    return take(std::min(rest_.find_first_of(records::blanks), rest_.find_first_of(stops)));
}

bool SootFile::nextLineExceeds(int count) {
    auto line = lines_.next();
    while (line && records::trimmed(*line).empty()) line = lines_.next();
    if (!line) return false;
    lines_.back();
    std::vector<double> numbers(count + 1);
    return records::readList(*line, numbers);
}

void SootFile::requireRange(std::string_view what, double value, int lowest, int highest) const {
    if (value >= lowest && value <= highest) return;
    fail(fmt::format("{} must be from {} to {}, not {:g}", what, lowest, highest, value));
}

void SootFile::warn(std::string_view problem) const {
    run::ZLKR_WARNING(
        fmt::format("WARNING IN SOOT FILE, LINE {}: {}", lines_.lineNumber(), problem));
}

void SootFile::fail(std::string_view problem) const {
    run::fail(fmt::format("ERROR IN SOOT FILE, LINE {}: {}", lines_.lineNumber(), problem));
}

void SootFile::SPAZIO() {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(records::blanks), rest_.size()));
}

std::string_view SootFile::take(std::size_t length) {
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    SPAZIO();
    return taken;
}

/// Only the digits, the first point and a minus sign anywhere count.
double SootFile::parseNumber(std::string_view text) const {
    std::string digits = "0";
    for (const unsigned char c : text) {
        if (std::isalpha(c)) fail(fmt::format("'{}' is not a plain decimal number", text));
        if (std::isdigit(c) || (c == '.' && digits.find('.') == std::string::npos)) {
            digits += static_cast<char>(c);
        }
    }
    const auto value = records::parseReal(digits);
    if (!value || *value > std::pow(10.0, largestExponent)) fail("a number is too large");
    return text.find('-') == std::string_view::npos ? *value : -*value;
}

}  // namespace soot
