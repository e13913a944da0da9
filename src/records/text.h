// Blank-padded text: trimming, padding, case, words and comments. A tab counts as a blank.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace records {

inline constexpr std::string_view blanks = " \t";

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Position of the first non-blank character, counted from 1; 0 when there is none.
int IFIRCH(std::string_view text);

/// Position of the last non-blank character, counted from 1; 0 when there is none.
int ILASCH(std::string_view text);

/// Length of a line up to its last non-blank character before any "!" comment.
int IPPLEN(std::string_view line);

/// Position, counted from 1, of the first name equal to `word` apart from surrounding blanks;
/// 0 when there is none or the word is blank.
int CKCOMP(std::string_view word, std::span<const std::string> names);

/// The text with its first `length` characters in upper case.
std::string UPCASE(std::string_view text, std::size_t length = std::string_view::npos);

std::string lowerCase(std::string_view text);

std::string_view trimmed(std::string_view text);
std::string_view trimmedRight(std::string_view text);

/// The text cut, or padded on the right with blanks, to `width` characters.
std::string padded(std::string_view text, std::size_t width);

/// The columns `first` to `last` of a line, counted from 1, as far as the line has them.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last);

/// The blank-separated words of a text.
std::vector<std::string_view> words(std::string_view text);

}  // namespace records
