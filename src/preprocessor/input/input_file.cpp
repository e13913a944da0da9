// A text file of the scheme, read line by line or as free-format items.
#include "preprocessor/input/input_file.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>

#include "preprocessor/input/scanner.h"
#include "records/numbers.h"
#include "records/text.h"

namespace preprocessor {

void refuseUnreadableFile(const std::string& path, std::string_view reader) {
    throw records::FatalError(fmt::format(" Error from {}...cannot read {} ...", reader, path));
}

std::string contentsOf(const std::string& path, std::string_view reader) {
    if (access(path.c_str(), F_OK) != 0) {
        throw records::FatalError(fmt::format(" >> Cannot find file {:80}\n", path));
    }
    auto contents = records::readFile(path);
    if (!contents) refuseUnreadableFile(path, reader);
    return std::move(*contents);
}

InputFile::InputFile(const std::string& path, std::string_view reader) : path_(path) {
    std::string text = contentsOf(path, reader);
    std::ranges::replace(text, '\t', ' ');
    lines_ = records::LineReader(text);
}

std::string_view InputFile::nextLine() {
    const auto line = lines_.next();
    if (!line) FATALERR("UNEXPECTED END OF FILE " + path_);
    return *line;
}

std::string_view InputFile::nextLineBesidesComments() {
    std::string_view line = nextLine();
    while (isComment(line)) line = nextLine();
    return line;
}

std::string_view InputFile::peekLine() {
    const std::string_view line = nextLine();
    lines_.back();
    return line;
}

bool InputFile::skipBlankLines() {
    while (!atEnd() && isBlank(peekLine())) skipLine();
    return !atEnd();
}

std::string_view InputFile::CURLINE() {
    lines_.back();
    return lines_.next().value_or("");
}

std::string ItemList::word() {
    std::string text;
    if (!items_.read(text) || text.empty()) refuseLine(complaint_);
    return text;
}

int ItemList::integer() {
    const auto value = records::parseInteger(word());
    if (!value) refuseLine(complaint_);
    return *value;
}

double ItemList::real() {
    const auto value = records::parseReal(word());
    if (!value) refuseLine(complaint_);
    return *value;
}

bool isBlank(std::string_view line) {
    return records::IFIRCH(line) == 0;
}

bool isComment(std::string_view line) {
    return records::trimmed(line).starts_with('!');
}

std::string_view withoutComment(std::string_view line) {
    return line.substr(0, records::IPPLEN(line));
}

Numbers::Numbers(std::string_view text) {
    Scanner scanner(text);
    for (scanner.skipBlanks(); !scanner.atEnd(); scanner.skipBlanks()) {
        const auto word = scanner.takeWhile([](char c) { return c != ' ' && c != ','; });
        const auto value = records::parseReal(word);
        if (!value) {
            fillsText = false;
            return;
        }
        values.push_back(*value);
        scanner.skipBlanks();
        scanner.take(",");
    }
}

}  // namespace preprocessor
