// Input files, read whole and then taken line by line or value by value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

/// The bytes of a file; nothing when it is missing, unreadable or a folder.
std::optional<std::string> readFile(const std::string& path);

/// The lines of a text, without their LF or CR LF. They stay valid as long as the reader does.
class LineReader {
public:
    explicit LineReader(std::string_view text = {}) : text_(text.begin(), text.end()) {}

    static std::optional<LineReader> open(const std::string& path);

    /// Nothing at the end of the text.
    std::optional<std::string_view> next();

    /// Makes next() return the last line once more.
    void back();
    void rewind();

    bool atEnd() const { return position_ == text_.size(); }

    /// Number of the last line read, counted from 1.
    int lineNumber() const { return lineNumber_; }

private:
    std::vector<char> text_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
};

/// Reads what a ByteFile wrote. Reading past the end throws a FatalError that names the file, and
/// does so before allocating, so a corrupt count is harmless.
class ByteReader {
public:
    ByteReader(std::string bytes, std::string name)
        : bytes_(std::move(bytes)), name_(std::move(name)) {}

    static std::optional<ByteReader> open(const std::string& path);

    std::int32_t integer();
    double real();
    std::vector<std::int32_t> integers(std::size_t count);
    std::vector<double> reals(std::size_t count);

    /// A text of fixed length, with its padding.
    std::string text(std::size_t length);

    /// The contents of the next unformatted record.
    ByteReader record();

    std::size_t remaining() const { return bytes_.size() - position_; }
    const std::string& name() const { return name_; }

private:
    std::string_view take(std::size_t count, std::size_t size);
    template <typename Value>
    std::vector<Value> values(std::size_t count);

    std::string bytes_;
    std::string name_;
    std::size_t position_ = 0;
};

}  // namespace records
