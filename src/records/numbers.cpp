// Numbers in input text.
#include "records/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "records/floating_point.h"
#include "records/text.h"

namespace records {

namespace {

using Error = NumberList::Error;

constexpr std::string_view digits = "0123456789";

/// Removes a leading sign and says whether it was a minus.
bool takeSign(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

std::optional<double> parseScaled(std::string_view text, int impliedDecimals) {
    const bool negative = takeSign(text);
    const auto mantissa = text.substr(0, text.find_first_not_of("0123456789."));
    const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
    if (points > 1 || mantissa.find_first_of(digits) == std::string_view::npos) return std::nullopt;

    long long exponent = points == 0 ? -impliedDecimals : 0;
    if (auto rest = text.substr(mantissa.size()); !rest.empty()) {
        if (rest.find_first_of("EeDd") == 0) rest.remove_prefix(1);
        const auto written = parseInteger(rest);
        if (!written) return std::nullopt;
        exponent += *written;
    }
    const std::string plain = std::string(mantissa) + 'e' + std::to_string(exponent);
    const MaskedFloatingPointFaults overflowIsAnAnswer;
    const double value = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

/// The fields between blanks and commas; a comma that no field precedes makes an empty one.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (auto rest = trimmed(line.substr(0, IPPLEN(line))); !rest.empty();) {
        fields.push_back(rest.substr(0, rest.find_first_of(" \t,")));
        rest = trimmed(rest.substr(fields.back().size()));
        if (rest.starts_with(',')) rest = trimmed(rest.substr(1));
    }
    return fields;
}

/// Stores the fields that `values` has room for; returns the first that is no number.
std::optional<std::string_view> convertFields(std::span<const std::string_view> fields,
                                              std::size_t longestField, std::span<double> values) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].empty()) continue;
        const auto value = parseReal(fields[i]);
        if (!value || fields[i].size() > longestField) return fields[i];
        if (i < values.size()) values[i] = *value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> parseInteger(std::string_view text) {
    const bool negative = takeSign(text);
    if (text.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;
    int value = 0;
    if (std::from_chars(text.begin(), text.end(), value).ec != std::errc{}) return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> parseReal(std::string_view text) {
    return parseScaled(text, 0);
}

std::optional<double> parseRealField(std::string_view field, int impliedDecimals) {
    std::string compact(field);
    std::erase_if(compact, [](char c) { return blanks.find(c) != std::string_view::npos; });
    return compact.empty() ? 0.0 : parseScaled(compact, impliedDecimals);
}

NumberList IPPARR(std::string_view text, int card, int expected, std::span<double> values,
                  TextFile& messages) {
    const auto fields = splitFields(text);
    const int most = std::abs(expected);
    const auto badField = convertFields(fields, text.size(), values.first(most));
    NumberList list{static_cast<int>(fields.size())};
    if (badField) {
        list.error = Error::syntax;
    } else if (list.found > most) {
        list.error = Error::tooMany;
    } else if (list.found < expected) {
        list.error = Error::tooFew;
    }
    if (!list.failed() || card < 0) return list;

    if (card != 0) messages.list("!! ERROR IN DATA STATEMENT NUMBER", card);
    if (badField) {
        messages.list(*badField);
        messages.list("SYNTAX ERROR, OR ILLEGAL VALUE");
    } else if (list.error == Error::tooMany) {
        messages.list(" TOO MANY DATA ITEMS.  NUMBER EXPECTED = ", most);
    } else {
        messages.list(" TOO FEW DATA ITEMS.  NUMBER FOUND = ", list.found,
                      "  NUMBER EXPECTED = ", most);
    }
    return list;
}

NumberList CKXNUM(std::string_view line, std::span<double> values, TextFile& messages) {
    constexpr int longestLine = 80;
    constexpr std::size_t longestField = 16;
    const auto complain = [&](std::string_view complaint) {
        messages.list(complaint);
        messages.list(line);
    };
    if (IPPLEN(line) > longestLine) {
        complain(" Error in CKXNUM...line length > 80 ");
        return {0, Error::syntax};
    }
    const auto fields = splitFields(line);
    const int found = static_cast<int>(fields.size());
    const bool tooMany = fields.size() > values.size();
    if (convertFields(fields, longestField, tooMany ? std::span<double>() : values)) {
        complain(" Syntax errors in CKXNUM...");
        return {0, Error::syntax};
    }
    if (fields.empty() || fields.size() == values.size()) return {found};

    complain(" Error in CKXNUM...");
    messages.list(values.size(), " values expected, ", found, " values found.");
    return {found, tooMany ? Error::tooMany : Error::tooFew};
}

SpeciesAndNumbers CKSNUM(std::string_view line, std::span<const std::string> names,
                         std::span<double> values, TextFile& messages) {
    line = trimmed(line.substr(0, IPPLEN(line)));
    if (line.empty()) return {};
    const auto name = line.substr(0, line.find_first_of(blanks));
    SpeciesAndNumbers result{CKCOMP(name, names)};
    if (result.species == 0) {
        messages.list(" Error in CKSNUM...", name, " not found...");
        result.failed = true;
    }
    if (!values.empty()) {
        const auto numbers = CKXNUM(line.substr(name.size()), values, messages);
        result.found = numbers.found;
        result.failed = result.failed || numbers.failed();
    }
    return result;
}

}  // namespace records
