// Reading and writing the text and binary files of containers, whatever their shape.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numlib {

/// Select the binary and the (row, column, value) forms of a file operation.
struct Binary {};
struct Sparse {};
inline constexpr Binary binaryFile;
inline constexpr Sparse sparseFile;

/// The texts of the fatal errors of one file operation.
struct FileMessages {
    std::string cannotOpen;
    std::string cannotTransfer;  ///< The file is short or malformed, or a write failed.
};

/// A class's message about a file, from a `reason::` and a `kind::`.
std::string fileMessage(const char* classText, const char* why, const std::string& fileName,
                        const char* where, const char* label);

enum class Encoding { text, binary };

/// A real as the text readers take it: besides the usual forms, an infinity, a NaN or a
/// hexadecimal form; nothing when the word is no number.
std::optional<double> parseRealWord(std::string_view word);

/// Hands out the numbers of a file in order. Text is separated by any white space. Whatever is
/// missing or is no number is fatal.
class ContainerReader {
public:
    ContainerReader(const std::string& fileName, Encoding encoding, FileMessages messages);

    /// Whether nothing is left, but for white space in a text.
    bool atEnd();
    /// The next character itself, white space included.
    char readCharacter();
    /// The messages of the reads that follow.
    void setMessages(FileMessages messages) { messages_ = std::move(messages); }

    template <class T>
    T read();

    /// Memory grows with what the file holds, not with what its header claims.
    template <class T>
    std::vector<T> read(std::int64_t count) {
        std::vector<T> values;
        while (std::ssize(values) < count) values.push_back(read<T>());
        return values;
    }

private:
    [[noreturn]] void failToRead() const;
    std::string_view nextWord();

    Encoding encoding_;
    FileMessages messages_;
    std::string content_;
    std::size_t position_ = 0;
};

/// Collects the content of a file, and writes it in one go.
class ContainerWriter {
public:
    /// Adds each value as text in a printf format.
    template <class T>
    void addText(const char* format, std::span<const T> values);
    void addText(std::string_view text) { content_ += text; }

    /// Adds the values as they lie in memory.
    template <class T>
    void addBytes(std::span<const T> values) {
        content_.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    }
    template <class T>
    void addBytesOf(T value) {
        addBytes(std::span<const T>(&value, 1));
    }

    void save(const std::string& fileName, const FileMessages& messages) const;

private:
    std::string content_;
};

}  // namespace numlib
