// Numbers for files that are read back, and counts that a large scheme can carry past their
// field: a field of asterisks would lose the value.
#pragma once

#include <fmt/core.h>

#include <string>

#include "records/fields.h"
#include "records/format.h"

namespace preprocessor {

/// `widened<"(F6.2)">(x)`: x in that field, or in the narrowest wider one that holds it.
template <records::FormatText layout>
std::string widened(double value) {
    for (records::Descriptor field = records::format<layout>.front();; ++field.width) {
        std::string text;
        records::appendReal(text, value, field, false);
        if (!text.starts_with('*')) return text;
    }
}

/// `number` right-aligned in `width` columns, or in as many more as it takes.
inline std::string widened(long long number, int width) {
    return fmt::format("{:>{}}", number, width);
}

}  // namespace preprocessor
