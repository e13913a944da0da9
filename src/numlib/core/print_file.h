// The library's print file, which receives every print, warning and fatal error.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

/// Has the compiler check the arguments that follow the printf format at `position`.
#define PRINTF_FORMAT(position) __attribute__((format(printf, position, (position) + 1)))

namespace numlib {

/// Null until a file is opened, and prints are then dropped. May be set to `stdout`.
inline std::FILE* orvPrintFile = nullptr;

/// The "IfEnabled" prints write only while this is 'Y'.
inline char orvPrintSwitch = 'Y';

/// Empties the named file and makes it the print file; failure is fatal. A program calls this
/// once at start-up. The previous print file is flushed and stays open until the program ends.
void OrvOpenPrintFile(const char* name = "OrvFile.txt");

/// Flushes the print file, closes it if the library opened it, and leaves none. False if
/// something that was printed could not be written.
bool closePrintFile();

/// These add nothing to the text, and return the number of characters written.
int OrvPrintToFile(const char* format, ...) PRINTF_FORMAT(1);
int OrvPrintIfEnabled(const char* format, ...) PRINTF_FORMAT(1);

/// As OrvPrintIfEnabled, and flushes so that the text can be read at once. It does not wait.
void OrvPrintIfEnabledAndPause(const char* format, ...) PRINTF_FORMAT(1);

/// Marks a page break with a prompt when the print file is the console. It does not wait.
void OrvPause();

/// Sets `orvPrintSwitch` to 'N' for as long as it lives.
class SilencedPrints {
public:
    SilencedPrints() { orvPrintSwitch = 'N'; }
    ~SilencedPrints() { orvPrintSwitch = saved_; }
    SilencedPrints(const SilencedPrints&) = delete;
    SilencedPrints& operator=(const SilencedPrints&) = delete;

private:
    char saved_ = orvPrintSwitch;
};

/// The text that printf would write, of any length.
std::string formatted(const char* format, ...) PRINTF_FORMAT(1);
std::string formattedFromList(const char* format, std::va_list arguments);

}  // namespace numlib

/// Declares the string `text`: the enclosing function's `format` applied to its `...`.
#define FORMAT_VARIADIC_ARGUMENTS(text, format)                             \
    std::va_list variadicArguments;                                         \
    va_start(variadicArguments, format);                                    \
    std::string text(numlib::formattedFromList(format, variadicArguments)); \
    va_end(variadicArguments)
