// A cursor over one line of text.
#pragma once

#include <algorithm>
#include <string_view>

#include "records/text.h"

namespace preprocessor {

using records::isDigit;

constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// A character that a species name can begin with in either syntax.
constexpr bool startsName(char c) {
    return isLetter(c) || c == '[' || c == ']';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    /// Number of characters passed.
    std::size_t column() const { return column_; }
    std::string_view rest() const { return text_.substr(column_); }
    bool atEnd() const { return column_ == text_.size(); }

    /// The character so many places ahead; 0 past the end.
    char next(std::size_t ahead = 0) const {
        return column_ + ahead < text_.size() ? text_[column_ + ahead] : '\0';
    }
    bool nextIsOneOf(std::string_view characters) const {
        return characters.find(next()) != std::string_view::npos;
    }

    void advance(std::size_t count = 1) { column_ = std::min(column_ + count, text_.size()); }

    /// Passes `expected` if it comes next.
    bool take(std::string_view expected) {
        if (!rest().starts_with(expected)) return false;
        advance(expected.size());
        return true;
    }

    /// Passes and returns the characters that `belongs` accepts; it may look ahead with `next`.
    template <typename Predicate>
    std::string_view takeWhile(Predicate belongs) {
        const std::size_t start = column_;
        while (!atEnd() && belongs(next())) ++column_;
        return text_.substr(start, column_ - start);
    }

    void skipBlanks() {
        takeWhile([](char c) { return c == ' '; });
    }

    /// Passes blanks, then the word that follows them.
    std::string_view takeWord() {
        skipBlanks();
        return takeWhile([](char c) { return c != ' '; });
    }

private:
    std::string_view text_;
    std::size_t column_ = 0;
};

}  // namespace preprocessor
