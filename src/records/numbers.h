// Numbers in input text. Nothing here yields NaN or infinity: such input does not convert.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/output_file.h"

namespace records {

/// Optional sign and digits, and nothing else.
std::optional<int> parseInteger(std::string_view text);

/// Optional sign, digits with an optional point, and an optional exponent: E or D in either case,
/// or just a sign, as in 1.5-3. A value too small for a double is 0.
std::optional<double> parseReal(std::string_view text);

/// A fixed-column real field: blanks are ignored, an empty field is 0, and a number without a
/// point has its last `impliedDecimals` digits behind one.
std::optional<double> parseRealField(std::string_view field, int impliedDecimals = 0);

/// The outcome of reading a list of reals separated by blanks or commas, up to any "!".
struct NumberList {
    enum class Error { none, syntax, tooFew, tooMany };

    int found = 0;
    Error error = Error::none;

    bool failed() const { return error != Error::none; }
};

/// Reads exactly `expected` reals, or at most -`expected`, into `values`; an empty item between
/// commas keeps its value. Errors are reported on `messages` unless `card`, the line's number or
/// 0, is negative.
NumberList IPPARR(std::string_view text, int card, int expected, std::span<double> values,
                  TextFile& messages);

/// Reads exactly `values.size()` reals and reports errors. A short line stores what it has, a long
/// line nothing, and a line that holds nothing at all is no error.
NumberList CKXNUM(std::string_view line, std::span<double> values, TextFile& messages);

struct SpeciesAndNumbers {
    int species = 0;  ///< Counted from 1; 0 when the line is empty or the name unknown.
    int found = 0;
    bool failed = false;
};

/// Reads a species name and then, like CKXNUM, `values.size()` reals.
SpeciesAndNumbers CKSNUM(std::string_view line, std::span<const std::string> names,
                         std::span<double> values, TextFile& messages);

}  // namespace records
