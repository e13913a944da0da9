// Splits one line of the DAT file into words and numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace flowsheet {

/// A cursor on one line. Items are set apart by blanks or any of , / = : ; % _ " and a "!"
/// starts a comment.
class Tokenizer {
public:
    static constexpr std::size_t lineWidth = 80;

    /// Keeps the first 80 columns of `line`.
    explicit Tokenizer(std::string_view line = {});

    /// The line, padded to its 80 columns.
    const std::string& line() const { return line_; }

    /// Skips separators; false when nothing but a comment is left.
    bool JUMP();

    /// Takes the next word; empty when the line has none left.
    std::string_view READA();

    /// Takes the next number, which ends at the first character that cannot continue it: "300K"
    /// is 300 and the word K. When the next item is no finite number, it stays untaken.
    std::optional<double> READR();

    /// Takes the next integer, or leaves the item untaken.
    std::optional<int> READI();

    void skipRest() { position_ = lineWidth; }

private:
    std::string_view rest() const { return std::string_view(line_).substr(position_); }

    std::string line_;
    std::size_t position_ = 0;
};

}  // namespace flowsheet
