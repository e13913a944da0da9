// Writes the binary kinetic file.
#include <cmath>

#include "records/fatal_error.h"
#include "records/output_file.h"
#include "scheme_file/layout.h"
#include "scheme_file/scheme_file.h"

namespace scheme_file {

namespace {

/// The writing side of the layout.
class Writer {
public:
    explicit Writer(const std::string& path) : bytes_(path, records::OpenMode::whenComplete) {}

    void integer(int value) { bytes_.write(value); }
    void flag(bool value) { integer(value ? 1 : 0); }
    void index(int value) { integer(value + 1); }
    void text(const std::string& value, std::size_t width) {
        bytes_.write(records::FixedText{value, width});
    }

    void real(double value) {
        if (!std::isfinite(value)) {
            throw records::FatalError("A number is too large for file " + bytes_.path());
        }
        bytes_.write(value);
    }
    void reals(std::span<const double> values) {
        for (const double value : values) real(value);
    }
    void wholeReal(auto value, auto /*largest*/) { real(static_cast<int>(value)); }
    void unusedReals(int count) { reals(std::vector<double>(count)); }

    void makeRoom(const CompiledScheme&, const auto& /*counts*/) {}
    bool hasAlternativeSet(const CompiledScheme& scheme) { return scheme.IDENTE; }

    void close() { bytes_.close(); }

private:
    records::ByteFile bytes_;
};

}  // namespace

void writeSchemeFile(const std::string& path, const CompiledScheme& scheme) {
    Writer file(path);
    layout::wholeFile(file, scheme);
    file.close();
}

}  // namespace scheme_file
