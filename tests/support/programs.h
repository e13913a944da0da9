// Runs the two programs as a user does, in the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

struct ProgramRun {
    int status = 0;       ///< Exit status, or 128 plus the number of the signal that ended the run.
    std::string console;  ///< Standard output and standard error.
};

/// Runs `pravik` or `zelkor` with blank-separated arguments; after `timeLimit` seconds, if not 0,
/// the run is killed.
ProgramRun runProgram(std::string_view program, std::string_view arguments, int timeLimit = 0);

/// Runs examples/NAME in a copy under `folder`, as `tools/run-example` does for a user.
ProgramRun runExample(std::string_view name, const std::filesystem::path& folder);

/// Compiles "gri30", "h2o2" or "dodecane" of the shared data; returns the name of the .BIN file.
std::string compileSharedMechanism(const std::string& name);

}  // namespace support
