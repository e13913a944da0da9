// Free-format input: items separated by blanks or commas, over as many lines as it takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "records/input_file.h"

namespace records {

/// One read. A text item is a word or a quoted string. An empty item between commas keeps its
/// value, and so do all items after a "/". What is left of the last line is dropped.
class FreeFormatReader {
public:
    explicit FreeFormatReader(std::string_view line) : rest_(line) {}
    explicit FreeFormatReader(LineReader& lines) : lines_(&lines) {}

    /// Reads int, double and std::string items, and ranges of them. False when an item does not
    /// convert or the input ends first.
    [[nodiscard]] bool read(auto&&... items) { return (readItem(items) && ...); }

private:
    struct Token {
        std::string text;
        bool present = false;
    };

    bool readItem(int& value);
    bool readItem(double& value);
    bool readItem(std::string& value);
    bool readItem(auto& range) {
        for (auto& item : range) {
            if (!readItem(item)) return false;
        }
        return true;
    }

    template <typename Value, typename Parser>
    bool convertNext(Value& value, Parser parse);
    std::optional<Token> nextToken();
    std::optional<Token> quotedToken();
    bool skipBlanks();

    LineReader* lines_ = nullptr;
    std::string_view rest_;
    bool commaSeparates_ = false;  // After a value, the next comma is a separator and no item.
};

/// `readList(lines, name, count)` or `readList(text, ...)`: one free-format read.
[[nodiscard]] bool readList(auto&& source, auto&&... items) {
    return FreeFormatReader(source).read(items...);
}

}  // namespace records
