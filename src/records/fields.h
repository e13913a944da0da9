// Single values as text in fields of given width. A value that does not fit becomes asterisks.
#pragma once

#include <string>
#include <string_view>

#include "records/format.h"

namespace records {

/// Iw; a width of 0 fits the value.
void appendInteger(std::string& out, long long value, int width);

/// Aw: cut on the right or padded on the left; a width of 0 fits the text.
void appendText(std::string& out, std::string_view text, int width);

/// Fw.d, Ew.d[Ee] or Gw.d[Ee]; `leadingDigit` is the scale factor 1P, which leaves F alone.
/// An exponent of three digits in a field made for two takes the room of the last decimal, so
/// that the letter E stays and any tool can read the number.
void appendReal(std::string& out, double value, const Descriptor& field, bool leadingDigit);

/// At least 15 significant digits, and as many as it takes to read back the same value.
void appendExactReal(std::string& out, double value);

}  // namespace records
