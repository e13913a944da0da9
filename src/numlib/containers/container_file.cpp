// Reading and writing the text and binary files of containers, whatever their shape.
#include "numlib/containers/container_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "numlib/core/constants.h"
#include "numlib/core/errors.h"
#include "records/floating_point.h"
#include "records/input_file.h"
#include "records/numbers.h"
#include "records/output_file.h"

namespace numlib {
namespace {

static_assert(std::endian::native == std::endian::little, "binary files are little-endian");

constexpr const char* whiteSpace = " \t\n\v\f\r";

/// A word that is a number only as the C library reads it: an infinity, a NaN or a hexadecimal
/// form. A finite form that overflows is no number.
std::optional<double> parseSpecialReal(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const records::MaskedFloatingPointFaults overflowIsTestedBelow;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || (errno == ERANGE && std::isinf(value))) {
        return std::nullopt;
    }
    return value;
}

template <class T>
auto parse(std::string_view word) {
    if constexpr (std::integral<T>) {
        return records::parseInteger(word);
    } else {
        const std::optional<double> number = records::parseReal(word);
        return number ? number : parseSpecialReal(word);
    }
}

}  // namespace

std::optional<double> parseRealWord(std::string_view word) {
    return parse<double>(word);
}

std::string fileMessage(const char* classText, const char* why, const std::string& fileName,
                        const char* where, const char* label) {
    return formatted("%s%s%s%s%s", classText, why, fileName.c_str(), where, label);
}

ContainerReader::ContainerReader(const std::string& fileName, Encoding encoding,
                                 FileMessages messages)
    : encoding_(encoding), messages_(std::move(messages)) {
    std::optional<std::string> content = records::readFile(fileName);
    if (!content) OrvFatalError("%s", messages_.cannotOpen.c_str());
    content_ = std::move(*content);
}

bool ContainerReader::atEnd() {
    if (encoding_ == Encoding::text) position_ = content_.find_first_not_of(whiteSpace, position_);
    return position_ >= content_.size();
}

char ContainerReader::readCharacter() {
    if (position_ >= content_.size()) failToRead();
    return content_[position_++];
}

template <class T>
T ContainerReader::read() {
    if (atEnd()) failToRead();
    if (encoding_ == Encoding::text) {
        const auto number = parse<T>(nextWord());
        if (!number) failToRead();
        if constexpr (std::floating_point<T>) {
            // A number beyond the range of a float saturates; an infinity stays one.
            if (std::isinf(*number)) return static_cast<T>(*number);
        }
        return narrowTo<T>(*number);
    }
    T value{};
    if (content_.size() - position_ < sizeof value) failToRead();
    std::memcpy(&value, content_.data() + position_, sizeof value);
    position_ += sizeof value;
    return value;
}

void ContainerReader::failToRead() const {
    OrvFatalError("%s", messages_.cannotTransfer.c_str());
}

std::string_view ContainerReader::nextWord() {
    const std::size_t start = position_;
    position_ = std::min(content_.find_first_of(whiteSpace, start), content_.size());
    return std::string_view(content_).substr(start, position_ - start);
}

template <class T>
void ContainerWriter::addText(const char* format, std::span<const T> values) {
    for (const T value : values) content_ += formatted(format, value);
}

void ContainerWriter::save(const std::string& fileName, const FileMessages& messages) const {
    const std::string* failure = &messages.cannotOpen;
    try {
        records::TextFile file(fileName);
        failure = &messages.cannotTransfer;
        file.put(content_);
        file.close();
    } catch (const records::FatalError&) {
        OrvFatalError("%s", failure->c_str());
    }
}

template int ContainerReader::read();
template float ContainerReader::read();
template double ContainerReader::read();
template void ContainerWriter::addText(const char*, std::span<const int>);
template void ContainerWriter::addText(const char*, std::span<const float>);
template void ContainerWriter::addText(const char*, std::span<const double>);

}  // namespace numlib
