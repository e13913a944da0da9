// One output record in the making, either by a format or list-directed. Items are added with <<:
// integers, reals, texts, characters, and ranges of these. The record ends with the object.
#pragma once

#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "records/format.h"

namespace records {

namespace detail {

template <typename Record, typename Item>
void addItem(Record& record, const Item& item) {
    if constexpr (std::same_as<Item, char>) {
        record.addText({&item, 1});
    } else if constexpr (std::integral<Item>) {
        record.addInteger(static_cast<long long>(item));
    } else if constexpr (std::floating_point<Item>) {
        record.addReal(item);
    } else if constexpr (std::convertible_to<const Item&, std::string_view>) {
        record.addText(item);
    } else {
        for (const auto& element : item) addItem(record, element);
    }
}

}  // namespace detail

class FormattedRecord {
public:
    FormattedRecord(std::string& out, Format format) : out_(out), format_(format) {}
    ~FormattedRecord();
    FormattedRecord(const FormattedRecord&) = delete;
    FormattedRecord& operator=(const FormattedRecord&) = delete;

    FormattedRecord& operator<<(const auto& item) {
        detail::addItem(*this, item);
        return *this;
    }

    void addInteger(long long value);
    void addReal(double value);
    void addText(std::string_view text);

private:
    struct Group {
        std::size_t start;
        int passesLeft;
    };

    bool advanceToField();
    void apply(const Descriptor& control);
    const Descriptor& takeField();
    void placeBlanks();

    std::string& out_;
    Format format_;
    std::size_t position_ = 0;
    std::size_t reversion_ = 0;
    int fieldUses_ = 0;
    std::array<Group, maxGroupDepth> groups_{};
    int depth_ = 0;
    int blanksToPlace_ = 0;  ///< Of nX, written only once a character follows them on the line.
    bool leadingDigit_ = false;
    bool lineStaysOpen_ = false;
};

/// One blank, then the items: texts as they are, numbers set off by blanks.
class ListRecord {
public:
    explicit ListRecord(std::string& out) : out_(out) {}
    ~ListRecord() { out_ += '\n'; }
    ListRecord(const ListRecord&) = delete;
    ListRecord& operator=(const ListRecord&) = delete;

    ListRecord& operator<<(const auto& item) {
        detail::addItem(*this, item);
        return *this;
    }

    void addInteger(long long value);
    void addReal(double value);
    void addText(std::string_view text);

private:
    std::string& out_;
    bool afterText_ = false;
};

/// The text of one record without its last line end: `formatted(format<"(F6.2)">, x)`.
std::string formatted(Format layout, const auto&... items) {
    std::string text;
    {
        FormattedRecord record(text, layout);
        (record.operator<<(items), ...);
    }
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

template <FormatText layout>
std::string formatted(const auto&... items) {
    return formatted(format<layout>, items...);
}

/// The text of one list-directed record without its line end.
std::string listed(const auto&... items) {
    std::string text;
    {
        ListRecord record(text);
        (record.operator<<(items), ...);
    }
    text.pop_back();
    return text;
}

}  // namespace records
