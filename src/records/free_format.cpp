// Free-format input: items separated by blanks or commas.
#include "records/free_format.h"

#include "records/numbers.h"
#include "records/text.h"

namespace records {

template <typename Value, typename Parser>
bool FreeFormatReader::convertNext(Value& value, Parser parse) {
    const auto token = nextToken();
    if (!token) return false;
    if (!token->present) return true;
    const std::optional<Value> parsed = parse(token->text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

bool FreeFormatReader::readItem(int& value) {
    return convertNext(value, parseInteger);
}

bool FreeFormatReader::readItem(double& value) {
    return convertNext(value, parseReal);
}

bool FreeFormatReader::readItem(std::string& value) {
    return convertNext(value, [](const std::string& text) { return text; });
}

/// Moves to the next non-blank character, on a later line if need be; false at the end of input.
bool FreeFormatReader::skipBlanks() {
    while ((rest_ = trimmed(rest_)).empty()) {
        const auto line = lines_ != nullptr ? lines_->next() : std::nullopt;
        if (!line) return false;
        rest_ = *line;
    }
    return true;
}

std::optional<FreeFormatReader::Token> FreeFormatReader::nextToken() {
    if (!skipBlanks()) return std::nullopt;
    if (rest_.front() == '/') return Token{};  // Never consumed, so it answers every later item.
    if (rest_.front() == ',') {
        rest_.remove_prefix(1);
        if (!commaSeparates_) return Token{};
        commaSeparates_ = false;
        return nextToken();
    }
    commaSeparates_ = true;
    if (rest_.front() == '\'' || rest_.front() == '"') return quotedToken();
    const auto word = rest_.substr(0, rest_.find_first_of(" \t,/"));
    rest_.remove_prefix(word.size());
    return Token{std::string(word), true};
}

/// Inside the quotes, a doubled quote stands for one.
std::optional<FreeFormatReader::Token> FreeFormatReader::quotedToken() {
    const char quote = rest_.front();
    Token token{"", true};
    while (true) {
        const auto end = rest_.find(quote, 1);
        if (end == std::string_view::npos) return std::nullopt;
        token.text += rest_.substr(1, end - 1);
        rest_.remove_prefix(end + 1);
        if (!rest_.starts_with(quote)) return token;
        token.text += quote;
    }
}

}  // namespace records
