// The library's string: a counted sequence of 8-bit characters, indexed from 1.
#include "numlib/containers/character_string.h"

#include <cctype>
#include <functional>
#include <new>
#include <vector>

namespace numlib {
namespace {

/// Every failure of a file operation is reported as one to open it.
FileMessages stringFileMessages(const std::string& fileName, const char* label) {
    const std::string message =
        fileMessage(OrvString::classText, reason::cannotOpen, fileName, kind::function, label);
    return {message, message};
}

}  // namespace

std::string OrvString::blanks(int n) {
    try {
        return std::string(std::size_t(std::max(n, 0)), ' ');
    } catch (const std::bad_alloc&) {
        fail(classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
}

void OrvString::Initialize(int n) {
    characters_ = blanks(n);
    drawNumber();
}

OrvString& OrvString::operator=(const OrvString& s) {
    if (this != &s) characters_ = s.characters_;
    return *this;
}

OrvString& OrvString::operator=(OrvString&& s) noexcept {
    characters_.swap(s.characters_);
    s.characters_.clear();
    return *this;
}

OrvString& OrvString::operator=(const char* s) {
    std::string characters(s);
    if (characters_.empty() || characters.size() != characters_.size()) drawNumber();
    characters_ = std::move(characters);
    return *this;
}

OrvString& OrvString::operator=(char c) {
    std::ranges::fill(characters_, c);
    return *this;
}

void OrvString::UpperCase() {
    for (char& c : characters_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void OrvString::LowerCase() {
    for (char& c : characters_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void OrvString::ShiftRight(char c) {
    if (characters_.empty()) return;
    std::shift_right(characters_.begin(), characters_.end(), 1);
    characters_.front() = c;
}

void OrvString::ShiftLeft(char c) {
    if (characters_.empty()) return;
    std::shift_left(characters_.begin(), characters_.end(), 1);
    characters_.back() = c;
}

void OrvString::Insert(int i, char c) {
    const std::size_t offset = std::size_t(std::max(i, 1) - 1);
    std::string characters = characters_;
    if (offset < characters.size()) {
        characters.insert(characters.begin() + std::ptrdiff_t(offset), c);
    } else {
        characters += blanks(static_cast<int>(offset - characters.size()));
        characters.push_back(c);
    }
    rebuild(std::move(characters));
}

void OrvString::Insert(int i, const OrvString& s) {
    const std::size_t offset = std::min(std::size_t(std::max(i, 1) - 1), characters_.size());
    std::string characters = characters_;
    characters.insert(offset, s.characters_);
    rebuild(std::move(characters));
}

void OrvString::DeleteElement(int i) {
    std::string characters = characters_;
    if (i >= 1 && i <= Size()) characters.erase(std::size_t(i - 1), 1);
    rebuild(std::move(characters));
}

void OrvString::DeleteElements(const OrvVectorInt& positions) {
    std::vector<int> descending(positions.elements().begin(), positions.elements().end());
    std::ranges::sort(descending, std::greater());
    if (std::ranges::adjacent_find(descending) != descending.end()) {
        OrvFatalError("%sThe elements in OrvString must be different%sDeleteElements", classText,
                      kind::function);
    }
    for (const int i : descending) DeleteElement(i);
}

void OrvString::SwapElements(int i, int k) {
    if (i < 1 || i > Size() || k < 1 || k > Size()) return;
    std::swap(characters_[std::size_t(i - 1)], characters_[std::size_t(k - 1)]);
}

int OrvString::Locate(char c) const {
    const std::size_t found = characters_.find(c);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

void OrvString::CopyToCharArray(char* buffer) const {
    std::ranges::copy(characters_, buffer);
    buffer[characters_.size()] = '\n';
}

void OrvString::rebuild(std::string characters) {
    characters_ = std::move(characters);
    skipNumbers(1);
}

void OrvString::resize(int n, bool noBlank) {
    if (!noBlank || n < Size()) {
        characters_ = noBlank ? characters_.substr(0, std::size_t(std::max(n, 0))) : blanks(n);
        return;
    }
    characters_ += blanks(n - Size());
}

// Files and printing

void OrvString::read(ContainerReader& reader, Encoding encoding) {
    const int length = reader.read<int>();
    if (encoding == Encoding::text && length > 0) reader.readCharacter();  // the separator
    // Memory grows with what the file holds, not with the length it claims.
    std::string characters;
    for (int k = 0; k < length; ++k) characters.push_back(reader.readCharacter());
    characters_ = std::move(characters);
}

void OrvString::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d\n", Size()));
    writer.addText(characters_);
    writer.save(fileName, stringFileMessages(fileName, "Save"));
}

void OrvString::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(Size());
    writer.addText(characters_);
    writer.save(fileName, stringFileMessages(fileName, "Save"));
}

void OrvString::PrintObject() const {
    OrvPrintToFile("\nOrvString No.%d\nSize %d\n", objectNumber(), Size());
    PrintString();
}

void OrvString::PrintString() const {
    for (const char c : characters_) OrvPrintToFile("%c", c);
}

void Delete(OrvString* s) {
    s->Clear();
}

void ChangeDimensions(int n, OrvString* s, bool noBlank) {
    s->resize(n, noBlank);
}

void Reverse(OrvString* s) {
    std::ranges::reverse(s->text());
}

void Sort(OrvString* s) {
    std::ranges::sort(s->text(), [](char a, char b) {
        return static_cast<signed char>(a) < static_cast<signed char>(b);
    });
}

void Swap(OrvString* a, OrvString* b) {
    a->text().swap(b->text());
}

void Load(OrvString* s, const std::string& fileName) {
    ContainerReader reader(fileName, Encoding::text, stringFileMessages(fileName, "Load"));
    s->read(reader, Encoding::text);
}

void Load(OrvString* s, Binary, const std::string& fileName) {
    ContainerReader reader(fileName, Encoding::binary, stringFileMessages(fileName, "Load"));
    s->read(reader, Encoding::binary);
}

}  // namespace numlib
