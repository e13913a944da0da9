// Input files, read whole and then taken line by line or value by value.
#include "records/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/fatal_error.h"

namespace records {

std::optional<std::string> readFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    // The size is only a guess: a pipe has none.
    struct stat status {};
    const bool sized = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    std::string bytes(sized ? status.st_size + 1 : 4096, '\0');
    std::size_t filled = 0;
    ssize_t count = 0;
    do {
        if (filled == bytes.size()) bytes.resize(2 * filled);
        count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count > 0) filled += count;
    } while (count > 0 || (count < 0 && errno == EINTR));
    bytes.resize(filled);
    ::close(descriptor);
    if (count < 0) return std::nullopt;
    return bytes;
}

std::optional<LineReader> LineReader::open(const std::string& path) {
    const auto text = readFile(path);
    if (!text) return std::nullopt;
    return LineReader(*text);
}

std::optional<std::string_view> LineReader::next() {
    if (atEnd()) return std::nullopt;
    const std::string_view rest(text_.data() + position_, text_.size() - position_);
    auto line = rest.substr(0, rest.find('\n'));
    position_ += line.size() + (line.size() < rest.size());
    ++lineNumber_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

void LineReader::back() {
    if (lineNumber_ == 0) return;
    --lineNumber_;
    --position_;
    while (position_ > 0 && text_[position_ - 1] != '\n') --position_;
}

void LineReader::rewind() {
    position_ = 0;
    lineNumber_ = 0;
}

std::optional<ByteReader> ByteReader::open(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return ByteReader(std::move(*bytes), path);
}

std::string_view ByteReader::take(std::size_t count, std::size_t size) {
    if (count > remaining() / size) throw FatalError("File " + name_ + " is too short or corrupt");
    const auto bytes = std::string_view(bytes_).substr(position_, count * size);
    position_ += bytes.size();
    return bytes;
}

template <typename Value>
std::vector<Value> ByteReader::values(std::size_t count) {
    const auto bytes = take(count, sizeof(Value));
    std::vector<Value> result(count);
    if (count > 0) std::memcpy(result.data(), bytes.data(), bytes.size());
    return result;
}

std::int32_t ByteReader::integer() {
    std::int32_t value = 0;
    std::memcpy(&value, take(1, sizeof value).data(), sizeof value);
    return value;
}

double ByteReader::real() {
    double value = 0;
    std::memcpy(&value, take(1, sizeof value).data(), sizeof value);
    return value;
}

std::vector<std::int32_t> ByteReader::integers(std::size_t count) {
    return values<std::int32_t>(count);
}

std::vector<double> ByteReader::reals(std::size_t count) {
    return values<double>(count);
}

std::string ByteReader::text(std::size_t length) {
    return std::string(take(length, 1));
}

ByteReader ByteReader::record() {
    const std::int32_t length = integer();
    ByteReader contents(text(static_cast<std::uint32_t>(length)), name_);
    if (integer() != length) throw FatalError("File " + name_ + " is corrupt");
    return contents;
}

}  // namespace records
