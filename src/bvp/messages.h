// The layout of the solver's messages, and how its routines stop on bad input.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "records/fatal_error.h"
#include "records/output_file.h"

namespace bvp {

/// Bad input to the solver. Its message has been printed, and is also `what()`.
class ERROR : public records::FatalError {
public:
    using records::FatalError::FatalError;
};

/// Where the solver prints. Without `OUTPUT` nothing is written, not even to `copy`.
struct Output {
    records::TextFile* OUTPUT = nullptr;
    records::TextFile* copy = nullptr;  ///< Receives the activity and completion messages too.
};

/// Prints for one routine, under that routine's name.
class Messages {
public:
    struct Value {
        int number;
        std::string_view label;
    };

    Messages(Output output, std::string_view routine) : output_(output), routine_(routine) {}

    Messages of(std::string_view routine) const { return {output_, routine}; }

    /// An empty line, then the routine's name and the text, which may hold line breaks.
    void say(std::string_view text) const;

    /// As `say`, to both files.
    void announce(std::string_view text) const;

    /// One line under the text of a message, indented like it.
    void indented(std::string_view text) const;

    void emptyLine() const;

    /// Prints the text and the values, and throws `ERROR`.
    [[noreturn]] void fail(std::string_view text, std::initializer_list<Value> values = {}) const;

private:
    Output output_;
    std::string_view routine_;
};

/// The decimal logarithm of a value in 9 columns; "NULL" for zero and "?" for a negative value.
std::string LOGSTR(double value);

}  // namespace bvp
