#include "support/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <system_error>

#include "numlib/core/platform.h"
#include "records/fatal_error.h"

namespace fuzz {

namespace fs = std::filesystem;

const fs::path& workFolder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("Cannot make a work folder");
            std::abort();
        }
        fs::current_path(pattern);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(workFolder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

fs::path writeFile(std::string_view name, std::string_view contents) {
    const auto path = workFolder() / name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    file.close();
    if (!file) {
        std::perror("Cannot write a work file");
        std::abort();
    }
    return path;
}

void trapFloatingPointFaults() {
    constexpr int trapInvalidDivisionAndOverflow = 2;
    numlib::OrvSetFloatingPointControl(trapInvalidDivisionAndOverflow);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fuzz::run({reinterpret_cast<const std::byte*>(data), size});
    } catch (const records::FatalError&) {
        // The reader refused the input with the system's own message: a correct end.
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Unexpected exception: %s\n", error.what());
        std::abort();
    }
    return 0;
}
