// What the harnesses of the library's files share: a leading byte that chooses the variant (the
// precision twin, the reading member, ...) and the file made of the bytes after it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numlib/core/errors.h"
#include "support/harness.h"

namespace fuzz {

struct LibraryFile {
    unsigned choice;   ///< The leading byte.
    std::string path;  ///< The rest of the input, written to a file of the work folder.
};

/// Nothing for an empty input. The library's warnings are silenced: they would only slow the
/// fuzzing down, and the reader's output is not what is checked.
inline std::optional<LibraryFile> libraryFile(std::span<const std::byte> input,
                                              std::string_view name) {
    if (input.empty()) return std::nullopt;
    numlib::orvWarningMode = -1;
    return LibraryFile{std::to_integer<unsigned>(input.front()),
                       writeFile(name, asText(input.subspan(1))).string()};
}

}  // namespace fuzz
