// What the harnesses of the library's files share: the leading byte that picks what is read and
// how, the file that holds the rest, and fatal errors that stay off the terminal.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "support/harness.h"

namespace fuzz {

/// The first byte of an input picks the twin, the form or the member to read with; the rest is
/// the file.
class LibraryInput {
public:
    explicit LibraryInput(std::span<const std::byte> input)
        : choice_(input.empty() ? 0U : std::to_integer<unsigned>(input.front())),
          file_(asText(input.empty() ? input : input.subspan(1))) {}

    /// The next of the choices packed in the first byte, one of `count` (at least 1).
    unsigned pick(unsigned count) {
        const unsigned picked = choice_ % count;
        choice_ /= count;
        return picked;
    }
    bool pickFlag() { return pick(2) == 1; }

    /// Writes the file under `name` into the work folder and returns its path.
    std::string write(std::string_view name) const { return writeFile(name, file_).string(); }

private:
    unsigned choice_;
    std::string_view file_;
};

/// While it lives, what the library shows on standard error (each fatal error's text) goes
/// nowhere; the error is still thrown. Sanitizer and fuzzer reports do not go through `stderr`'s
/// stream, and an exception that leaves the harness finds the stream restored.
class QuietStandardError {
public:
    QuietStandardError() {
        static std::FILE* const nowhere = std::fopen("/dev/null", "w");
        if (nowhere != nullptr) stderr = nowhere;
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
    ~QuietStandardError() { stderr = saved_; }

private:
    std::FILE* saved_ = stderr;
};

/// Where values read are kept, so that reading them is not left out.
inline volatile double keptValue = 0;

template <class T>
void keep(T value) {
    keptValue = static_cast<double>(value);
}

/// A shape that does not match its storage is a finding.
inline void requireShape(bool matches) {
    if (!matches) {
        constexpr std::string_view text = "The object read has a shape its elements do not fill\n";
        // Past the quieted stream, straight to the terminal.
        [[maybe_unused]] const auto written = ::write(2, text.data(), text.size());
        std::abort();
    }
}

}  // namespace fuzz
