// What the harnesses of the library's files share: a leading byte that chooses the variant (the
// precision twin, the reading member, ...) and the file made of the bytes after it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "numlib/containers/container_file.h"
#include "numlib/core/errors.h"
#include "support/harness.h"

namespace fuzz {

struct LibraryFile {
    unsigned choice;   ///< The leading byte.
    std::string path;  ///< The rest of the input, written to a file of the work folder.
};

/// Nothing for an empty input. The library's warnings are silenced: they would only slow the
/// fuzzing down, and the reader's output is not what is checked.
inline std::optional<LibraryFile> libraryFile(std::span<const std::byte> input,
                                              std::string_view name) {
    if (input.empty()) return std::nullopt;
    numlib::orvWarningMode = -1;
    return LibraryFile{std::to_integer<unsigned>(input.front()),
                       writeFile(name, asText(input.subspan(1))).string()};
}

/// The next of the choices packed in the leading byte: one of `count`, taken off `choice`.
inline unsigned pick(unsigned& choice, unsigned count) {
    const unsigned picked = choice % count;
    choice /= count;
    return picked;
}
inline bool pickFlag(unsigned& choice) {
    return pick(choice, 2) == 1;
}

/// An object of class M read from the file as a caller reads it: by the file constructor or by
/// Load, text or binary.
template <class M>
M readObject(const std::string& name, bool binary, bool construct) {
    if (construct) return binary ? M(numlib::binaryFile, name) : M(name);
    M A;
    if (binary) {
        Load(&A, numlib::binaryFile, name);
    } else {
        Load(&A, name);
    }
    return A;
}

/// Calls `read` with a zero of the twin's element type, float or double.
template <class Read>
void forTwin(bool twinDouble, Read read) {
    if (twinDouble) {
        read(0.0);
    } else {
        read(0.0F);
    }
}

/// While it lives, what the library shows on standard error (the text of each fatal error, which
/// would fill the fuzzer's log) goes nowhere; the error is still thrown. Sanitizer and fuzzer
/// reports do not go through `stderr`'s stream, and an exception that leaves the harness finds
/// the stream restored.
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

/// An object read whose shape its elements do not fill is a finding.
inline void requireShape(bool matches) {
    if (!matches) {
        constexpr std::string_view text = "The object read has a shape its elements do not fill\n";
        // Past a quieted stream, straight to the terminal.
        [[maybe_unused]] const auto written = ::write(2, text.data(), text.size());
        std::abort();
    }
}

/// A matrix of rows times columns elements read: its shape must match its elements, and its corners
/// must read.
template <class M>
void checkRectangle(const M& A) {
    const std::int64_t rows = A.numRows();
    const std::int64_t columns = A.numColumns();
    requireShape(std::ssize(A.elements()) == rows * columns);
    if (rows > 0 && columns > 0) {
        keep(A.GetValue(1, 1));
        keep(A.GetValue(A.numRows(), A.numColumns()));
    }
}

}  // namespace fuzz
