// Blank-padded text: trimming, padding, case, words and comments.
#include "records/text.h"

#include <algorithm>

namespace records {

// The searches return npos when they find nothing, and npos + 1 is 0.

int IFIRCH(std::string_view text) {
    return static_cast<int>(text.find_first_not_of(blanks) + 1);
}

int ILASCH(std::string_view text) {
    return static_cast<int>(text.find_last_not_of(blanks) + 1);
}

int IPPLEN(std::string_view line) {
    return ILASCH(line.substr(0, line.find('!')));
}

int CKCOMP(std::string_view word, std::span<const std::string> names) {
    word = trimmed(word);
    if (word.empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (trimmed(names[i]) == word) return static_cast<int>(i + 1);
    }
    return 0;
}

std::string UPCASE(std::string_view text, std::size_t length) {
    std::string result(text);
    for (char& c : std::span(result).first(std::min(length, text.size()))) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string_view trimmedRight(std::string_view text) {
    return text.substr(0, ILASCH(text));
}

std::string_view trimmed(std::string_view text) {
    return trimmedRight(text).substr(std::max(IFIRCH(text) - 1, 0));
}

std::string padded(std::string_view text, std::size_t width) {
    std::string result(text);
    result.resize(width, ' ');
    return result;
}

std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
    return line.substr(std::min(first - 1, line.size()), last - first + 1);
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    for (text = trimmed(text); !text.empty(); text = trimmed(text.substr(result.back().size()))) {
        result.push_back(text.substr(0, text.find_first_of(blanks)));
    }
    return result;
}

}  // namespace records
