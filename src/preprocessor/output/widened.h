// Numbers for files that are read back, where a field of asterisks would lose the value.
#pragma once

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

}  // namespace preprocessor
