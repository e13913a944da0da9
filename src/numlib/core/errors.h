// Fatal errors and warnings of the numerical library, and the words its messages are made of.
#pragma once

#include <string>
#include <utility>

#include "numlib/core/print_file.h"
#include "records/fatal_error.h"

namespace numlib {

/// What went wrong.
namespace reason {
inline constexpr const char* indexOutOfRange = "\nIndex out of range\n";
inline constexpr const char* noRoomInHeap = "\nNo room in heap\n";
inline constexpr const char* cannotOpen = "\nCan't open FILE\n";
inline constexpr const char* cannotRead = "\nCan't read FILE\n";
inline constexpr const char* cannotWrite = "\nCan't write FILE\n";
inline constexpr const char* dimensionCheck = "\nDimension check failure\n";
inline constexpr const char* notImplemented = "\nFunction not implemented\n";
}  // namespace reason

/// The sort of operation in which it went wrong.
namespace kind {
inline constexpr const char* function = "\nFunction: ";
inline constexpr const char* constructor = "\nConstructor: ";
inline constexpr const char* op = "\nOperator: ";
}  // namespace kind

/// Thrown by OrvFatalError. The message has been shown already, so `what()` is empty.
class LibraryError : public records::FatalError {
public:
    explicit LibraryError(std::string text) : FatalError(""), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// A user's function throws this to break out of an integration or a nonlinear search.
class OrvExceptionHandling {};

/// 1: warnings go to standard error and to the print file; -1: nowhere; otherwise to the file.
inline signed char orvWarningMode = 1;

/// Setting this to 1 asks a running integration or nonlinear search to stop at its next check.
inline char orvStopFlag = 0;

/// Shows the message on standard error, writes it to the print file, closes that file and throws
/// LibraryError.
[[noreturn]] void OrvFatalError(const char* format, ...) PRINTF_FORMAT(1);
[[noreturn]] void OrvFatalErrorUnspecified();

/// The usual fatal error of a class: its text, a `reason::`, a `kind::` and the operation's label.
[[noreturn]] void fail(const char* classText, const char* why, const char* where,
                       const char* label);

/// Reports according to `orvWarningMode`, and returns.
void OrvWarningMessage(const char* format, ...) PRINTF_FORMAT(1);
void OrvWarningMessageUnspecified();

/// Writes "caption: text" on standard error, the text's line breaks turned into blanks.
void showMessage(const char* caption, const std::string& text);

}  // namespace numlib
