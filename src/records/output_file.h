// Buffered text and byte files. Any failure to create or write one throws a FatalError.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/record.h"

namespace records {

enum class OpenMode {
    replace,       ///< Created, or emptied, at once.
    append,        ///< Created if missing, and written at its end.
    onFirstWrite,  ///< Like `replace`, but left alone if nothing is ever written.
    whenComplete,  ///< Takes the place of the old file on close(); without close(), nothing does.
};

/// What text and byte files share. A default-constructed file only collects its contents().
/// The destructor flushes but cannot report a failure: a successful run close()s every file.
class OutputFile {
public:
    OutputFile();
    explicit OutputFile(std::string path, OpenMode mode = OpenMode::replace);
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

    void flush();
    void close();

    /// Flushes every file of the process as far as it can, for an end that runs no destructors.
    static void flushAll() noexcept;

    /// Empty for the console, a closed file and one in memory.
    const std::string& path() const { return path_; }

    /// All that was written to a file in memory.
    const std::string& contents() const { return buffer_; }

protected:
    void attachToConsole();

    /// The buffer to append to, emptied first when it is full.
    std::string& buffer() {
        if (buffer_.size() >= flushSize_) flush();
        return buffer_;
    }

    /// Someone watching a terminal wants to see each record at once.
    void endRecord() {
        if (interactive_) flush();
    }

private:
    static constexpr int notOpen = -1;
    static constexpr std::size_t flushSize_ = 1 << 15;

    void swap(OutputFile& other) noexcept;
    void followLink();
    void open();
    std::string pathWritten() const;
    [[noreturn]] void fail(std::string_view action);

    std::string path_;
    OpenMode mode_ = OpenMode::replace;
    int descriptor_ = notOpen;
    bool interactive_ = false;
    std::string buffer_;
};

class TextFile : public OutputFile {
public:
    using OutputFile::OutputFile;

    /// Standard output. A program makes one and passes it on.
    static TextFile console();

    /// One record: `file.write<"(1X,A,I4)">(name, count)`. A range counts as its elements.
    template <FormatText layout>
    void write(const auto&... items) {
        write(format<layout>, items...);
    }

    void write(Format layout, const auto&... items) {
        {
            FormattedRecord line(buffer(), layout);
            (line.operator<<(items), ...);
        }
        endRecord();
    }

    /// One list-directed record; without items, an empty line.
    void list(const auto&... items) {
        {
            ListRecord line(buffer());
            (line.operator<<(items), ...);
        }
        endRecord();
    }

    /// A record whose items come from a loop: `auto row = file.record<"(9E12.4)">(); row << x;`.
    template <FormatText layout>
    FormattedRecord record() {
        return {buffer(), format<layout>};
    }
    FormattedRecord record(Format layout) { return {buffer(), layout}; }
    ListRecord listRecord() { return ListRecord(buffer()); }

    /// The text as it is, and a line end.
    void line(std::string_view text = {});

    /// The text as it is, leaving the line open.
    void put(std::string_view text);
};

/// A text blank-padded or cut to a fixed number of bytes.
struct FixedText {
    std::string_view text;
    std::size_t length;
};

/// Little-endian 32-bit integers, IEEE doubles and fixed-length texts, with nothing between them.
class ByteFile : public OutputFile {
public:
    using OutputFile::OutputFile;

    /// Items are of type int, double or FixedText, or contiguous ranges of int or double.
    void write(const auto&... items) {
        std::string& out = buffer();
        (append(out, items), ...);
    }

    /// An unformatted record: the items between two copies of their length in bytes.
    void writeRecord(const auto&... items) {
        std::string bytes;
        (append(bytes, items), ...);
        const auto length = static_cast<std::int32_t>(bytes.size());
        write(length, FixedText{bytes, bytes.size()}, length);
    }

private:
    static void append(std::string& out, std::int32_t value) { append(out, std::span(&value, 1)); }
    static void append(std::string& out, double value) { append(out, std::span(&value, 1)); }
    static void append(std::string& out, std::span<const std::int32_t> values);
    static void append(std::string& out, std::span<const double> values);
    static void append(std::string& out, FixedText text);
};

}  // namespace records
