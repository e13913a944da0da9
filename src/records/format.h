// Record formats such as "(I4,2X,1P,3(E12.5,1X),/)", parsed at compile time.
//
//   Iw        integer               A, Aw     text, whole or in w columns (cut, or right-aligned)
//   Fw.d      fixed point           nX        n blanks
//   Ew.d[Ee]  exponent form         'text'    the text; '' stands for an apostrophe
//   Gw.d[Ee]  fixed or exponent     /         ends the line
//   1P, 0P    1.23E+02, 0.123E+03   $         leaves the line open
//
// A number in front of a descriptor or a parenthesised group repeats it. The record ends at the
// first data descriptor without an item. Items left over at the end start a new line at the last
// top-level group, or at the start when there is none. The blanks of nX only count once a
// character follows them on their line: a line does not end in them, unless $ leaves it open.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

#include "records/text.h"

namespace records {

/// One step of a parsed format.
struct Descriptor {
    enum class Kind : char {
        integer,
        fixed,
        exponent,
        general,
        text,
        spacing,
        literal,
        newLine,
        keepLineOpen,
        scale,
        groupStart,
        groupEnd
    };

    Kind kind = Kind::literal;
    int repeat = 1;          ///< Also the count of nX and the factor of nP.
    int width = 0;           ///< 0: as wide as the item.
    int decimals = 0;        ///< d of w.d.
    int exponentDigits = 0;  ///< e of Ee, or 0.
    std::string_view literal{};

    constexpr bool takesItem() const { return kind <= Kind::text; }
};

/// A parsed format, without its outer parentheses.
using Format = std::span<const Descriptor>;

inline constexpr int maxGroupDepth = 4;

namespace detail {

class FormatParser {
public:
    /// `out` needs room for one descriptor per character of `text`.
    constexpr FormatParser(std::string_view text, std::span<Descriptor> out)
        : text_(text), out_(out) {}

    /// Returns the number of descriptors. A malformed constant format does not compile.
    constexpr std::size_t parse() {
        require(take('('));
        parseGroup(0);
        require(position_ == text_.size());
        return count_;
    }

private:
    using Kind = Descriptor::Kind;

    static constexpr void require(bool wellFormed) {
        if (!wellFormed) throw std::logic_error("malformed record format");
    }

    constexpr bool take(char c) {
        if (position_ == text_.size() || text_[position_] != c) return false;
        ++position_;
        return true;
    }

    constexpr int number(int absent) {
        const auto start = position_;
        int value = 0;
        while (position_ < text_.size() && isDigit(text_[position_])) {
            value = 10 * value + (text_[position_++] - '0');
        }
        return position_ == start ? absent : value;
    }

    constexpr void add(const Descriptor& descriptor) { out_[count_++] = descriptor; }

    constexpr void parseGroup(int depth) {
        while (!take(')')) {
            if (take(',') || take(' ')) continue;
            const int repeat = number(1);
            require(position_ < text_.size());
            const char letter = text_[position_++];
            if (letter == '(') {
                require(depth < maxGroupDepth && repeat > 0);
                add({Kind::groupStart, repeat});
                parseGroup(depth + 1);
                add({Kind::groupEnd});
            } else {
                parseDescriptor(letter, repeat);
            }
        }
    }

    constexpr void parseDescriptor(char letter, int repeat) {
        require(repeat > 0 || letter == 'P' || letter == 'X');
        switch (letter) {
            case 'I': return add({Kind::integer, repeat, number(0)});
            case 'A': return add({Kind::text, repeat, number(0)});
            case 'F': return parseReal(Kind::fixed, repeat);
            case 'E': return parseReal(Kind::exponent, repeat);
            case 'G': return parseReal(Kind::general, repeat);
            case 'X': return add({Kind::spacing, repeat});
            case '/': return add({Kind::newLine, repeat});
            case '$': return add({Kind::keepLineOpen});
            case 'P': require(repeat <= 1); return add({Kind::scale, repeat});
            case '\'': return parseLiteral();
            default: require(false);
        }
    }

    constexpr void parseReal(Kind kind, int repeat) {
        Descriptor real{kind, repeat, number(0)};
        require(real.width > 0 && take('.'));
        real.decimals = number(0);
        if (kind != Kind::fixed && take('E')) real.exponentDigits = number(0);
        require(real.decimals <= 30 && (kind == Kind::fixed || real.decimals > 0));
        add(real);
    }

    /// A doubled apostrophe ends one piece of text, apostrophe included, and starts the next.
    constexpr void parseLiteral() {
        for (bool doubled = true; doubled;) {
            const auto start = position_;
            while (!take('\'')) require(++position_ <= text_.size());
            const auto length = position_ - start;
            doubled = take('\'');
            add({.literal = text_.substr(start, doubled ? length : length - 1)});
        }
    }

    std::string_view text_;
    std::span<Descriptor> out_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

}  // namespace detail

/// A format's text as a template argument.
template <std::size_t N>
struct FormatText {
    char characters[N]{};

    constexpr FormatText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) characters[i] = text[i];
    }

    constexpr std::string_view view() const { return {characters, N - 1}; }

    constexpr std::size_t descriptorCount() const {
        std::array<Descriptor, N> room{};
        return detail::FormatParser(view(), room).parse();
    }
};

/// `format<"(1X,I4)">` converts to a `Format`.
template <FormatText text>
inline constexpr auto format = [] {
    std::array<Descriptor, text.descriptorCount()> descriptors{};
    detail::FormatParser(text.view(), descriptors).parse();
    return descriptors;
}();

}  // namespace records
