// How the pre-processor stops on bad input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/fatal_error.h"

namespace preprocessor {

/// A fault in the scheme. The console shows its message, the line at fault and a closing line.
/// A plain records::FatalError, as for a missing file, shows only its message.
class SchemeError : public records::FatalError {
public:
    explicit SchemeError(std::string_view message, std::optional<int> indent = std::nullopt)
        : FatalError(std::string(message)), quoteIndent(indent) {}

    /// The line at fault, if any: the reader of a file fills it in as the error passes.
    std::string CURLINE;
    /// Set if the message goes on with that line, after so many blanks.
    std::optional<int> quoteIndent;
};

[[noreturn]] inline void FATALERR(std::string_view message) {
    throw SchemeError(message);
}

inline constexpr std::string_view unexpectedCharacter = "UNEXPECTED CHARACTER IN LINE:";

/// FATALERR with a message that ends by quoting the line at fault.
[[noreturn]] inline void refuseLine(std::string_view complaint = unexpectedCharacter,
                                    int indent = 0) {
    throw SchemeError(complaint, indent);
}

}  // namespace preprocessor
