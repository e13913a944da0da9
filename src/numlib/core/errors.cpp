// Fatal errors and warnings of the numerical library, and the words its messages are made of.
#include "numlib/core/errors.h"

namespace numlib {

void OrvFatalError(const char* format, ...) {
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    showMessage("Error in OrvMath Library", text);
    OrvPrintToFile("\nFatal Error!!\n%s", text.c_str());
    closePrintFile();
    throw LibraryError(text);
}

void OrvFatalErrorUnspecified() {
    OrvFatalError("Fatal Error");
}

void fail(const char* classText, const char* why, const char* where, const char* label) {
    OrvFatalError("%s%s%s%s", classText, why, where, label);
}

void OrvWarningMessage(const char* format, ...) {
    if (orvWarningMode == -1) return;
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    if (orvWarningMode == 1) showMessage("Warning", text);
    OrvPrintToFile("\nWarning!!\n%s", text.c_str());
}

void OrvWarningMessageUnspecified() {
    OrvWarningMessage("%s", "");
}

void showMessage(const char* caption, const std::string& text) {
    std::string line = std::string(caption) + ": ";
    for (const char character : text) {
        if (character != '\n') {
            line += character;
        } else if (line.back() != ' ') {
            line += ' ';
        }
    }
    if (line.back() == ' ') line.pop_back();
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace numlib
