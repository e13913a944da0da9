// What every fuzzing harness shares: the one entry point, the ends that count as correct, and a
// private working folder for readers that take a file by name.
//
// A harness defines `fuzz::run(std::span<const std::byte>)` by writing
//     FUZZ_HARNESS(input) { ... read input ... }
// A fatal error of the system (records::FatalError) is a correct end; any other exception, a
// crash, a sanitizer report, a trapped floating-point fault where the harness asks for traps, an
// input that takes longer than 10 s or an allocation beyond 2 GB is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

/// The input as text, bytes as they stand.
inline std::string_view asText(std::span<const std::byte> input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

/// A folder of this process's own, made on first use, in which a harness may write files. The
/// process works inside it, so readers that open a file by a fixed name find it there.
const std::filesystem::path& workFolder();

/// Writes `contents` into the file `name` of the work folder; returns its path.
std::filesystem::path writeFile(std::string_view name, std::string_view contents);

/// Traps overflow, division by zero and invalid operations from here on, as the solver does.
void trapFloatingPointFaults();

/// Runs one input; called by the fuzzer and by the replay driver.
void run(std::span<const std::byte> input);

}  // namespace fuzz

#define FUZZ_HARNESS(input) void fuzz::run(std::span<const std::byte> input)
