// The library's print file, which receives every print, warning and fatal error.
#include "numlib/core/print_file.h"

#include <memory>
#include <vector>

#include "numlib/core/errors.h"

namespace numlib {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

/// Every print file that the library has opened and not closed.
std::vector<OwnedFile>& openedFiles() {
    static std::vector<OwnedFile> files;
    return files;
}

void flushPrintFile() {
    if (orvPrintFile != nullptr) std::fflush(orvPrintFile);
}

int print(const std::string& text) {
    if (orvPrintFile == nullptr) return 0;
    return static_cast<int>(std::fwrite(text.data(), 1, text.size(), orvPrintFile));
}

}  // namespace

void OrvOpenPrintFile(const char* name) {
    flushPrintFile();
    OwnedFile file(std::fopen(name, "w"));
    if (!file) OrvFatalError("%s", reason::cannotOpen);
    orvPrintFile = openedFiles().emplace_back(std::move(file)).get();
}

bool closePrintFile() {
    flushPrintFile();
    const bool complete = orvPrintFile == nullptr || std::ferror(orvPrintFile) == 0;
    std::erase_if(openedFiles(), [](const OwnedFile& file) { return file.get() == orvPrintFile; });
    orvPrintFile = nullptr;
    return complete;
}

int OrvPrintToFile(const char* format, ...) {
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    return print(text);
}

int OrvPrintIfEnabled(const char* format, ...) {
    if (orvPrintSwitch != 'Y') return 0;
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    return print(text);
}

void OrvPrintIfEnabledAndPause(const char* format, ...) {
    if (orvPrintSwitch != 'Y') return;
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    print(text);
    flushPrintFile();
}

void OrvPause() {
    if (orvPrintFile == stdout) print("\n>>>>>>Press any key to continue\n");
}

std::string formatted(const char* format, ...) {
    FORMAT_VARIADIC_ARGUMENTS(text, format);
    return text;
}

std::string formattedFromList(const char* format, std::va_list arguments) {
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? length : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

}  // namespace numlib
