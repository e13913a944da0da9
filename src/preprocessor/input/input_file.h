// A text file of the scheme, read line by line or as free-format items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preprocessor/failure.h"
#include "records/free_format.h"
#include "records/input_file.h"

namespace preprocessor {

/// Stops the run with a message that puts the blame on `reader`.
[[noreturn]] void refuseUnreadableFile(const std::string& path, std::string_view reader);

inline constexpr std::string_view defaultReader = "reader program";

/// The bytes of a file. Stops the run if it is missing or unreadable.
std::string contentsOf(const std::string& path, std::string_view reader = defaultReader);

/// Tabs read as blanks.
class InputFile {
public:
    explicit InputFile(const std::string& path, std::string_view reader = defaultReader);

    bool atEnd() const { return lines_.atEnd(); }
    /// The end of the file is a fatal error in these three.
    std::string_view nextLine();
    std::string_view nextLineBesidesComments();
    std::string_view peekLine();
    /// Passes one line, if there is one.
    void skipLine() { lines_.next(); }
    /// Passes blank lines; false if the file ends first.
    bool skipBlankLines();
    /// The line read last.
    std::string_view CURLINE();

    records::LineReader& lines() { return lines_; }

    /// Returns `read(*this)`. A SchemeError on the way learns which line was being read.
    template <typename Read>
    auto readWith(Read read) {
        try {
            return read(*this);
        } catch (SchemeError& error) {
            error.CURLINE = CURLINE();
            throw;
        }
    }

private:
    std::string path_;
    records::LineReader lines_;
};

/// One free-format read in which every item is required; `complaint` is the message if one is
/// missing or unreadable.
class ItemList {
public:
    /// Items from the next line of a file, and as many further lines as it takes.
    ItemList(InputFile& file, std::string_view complaint)
        : items_(file.lines()), complaint_(complaint) {}
    /// Items from one line.
    explicit ItemList(std::string_view line, std::string_view complaint = unexpectedCharacter)
        : items_(line), complaint_(complaint) {}

    std::string word();
    int integer();
    double real();

private:
    records::FreeFormatReader items_;
    std::string_view complaint_;
};

bool isBlank(std::string_view line);
/// True if the line holds a "!" comment and nothing else.
bool isComment(std::string_view line);
std::string_view withoutComment(std::string_view line);

/// The numbers that `text` begins with, separated by blanks or commas.
struct Numbers {
    explicit Numbers(std::string_view text);

    std::vector<double> values;
    bool fillsText = true;  ///< Nothing else follows them.
};

}  // namespace preprocessor
