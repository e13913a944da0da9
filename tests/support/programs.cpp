// Runs the two programs as a user does, in the working directory.
#include "support/programs.h"

#include <fmt/core.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>

#include "support/files.h"

namespace support {

namespace {

/// The pre-processor takes thermodynamic data only from a file of their own.
std::string withoutThermoBlock(std::string mechanism) {
    const auto start = mechanism.find("\nTHERMO");
    if (start == std::string::npos) return mechanism;
    const auto end = mechanism.find('\n', mechanism.find("\nEND", start) + 1);
    return mechanism.erase(start, end - start);
}

/// Runs a shell command and collects what it prints.
ProgramRun runCommand(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    ProgramRun run;
    std::array<char, 4096> buffer;
    while (const auto count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.console.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

ProgramRun runProgram(std::string_view program, std::string_view arguments, int timeLimit) {
    const auto limit = timeLimit > 0 ? fmt::format("timeout -s KILL {} ", timeLimit) : "";
    return runCommand(
        fmt::format("{}'{}/{}' {} 2>&1 </dev/null", limit, PROGRAM_DIR, program, arguments));
}

ProgramRun runExample(std::string_view name, const std::filesystem::path& folder) {
    return runCommand(fmt::format("PROGRAMS='{}' '{}/tools/run-example' {} '{}' 2>&1 </dev/null",
                                  PROGRAM_DIR, SOURCE_DIR, name, folder.string()));
}

std::string compileSharedMechanism(const std::string& name) {
    const auto shared = [](const std::string& file) {
        return readFile(dataFile("mechanisms/" + file));
    };
    writeFile("thermo.dat",
              shared(name == "dodecane" ? "dodecane_thermo.dat" : "gri30_thermo.dat"));
    writeFile("units.kin", shared("units.kin"));
    // No reaction of the dodecane mechanism names its diluent.
    const std::string inerts = name == "dodecane" ? "INERTS\n1 N2\n\n" : "";
    writeFile(name + ".inp", inerts + withoutThermoBlock(shared(name + ".inp")));
    writeFile(name + ".wrk", fmt::format("{0}\n1000.\n0\nthermo.dat\nunits.kin\n{0}.inp\n", name));
    const auto run = runProgram("pravik", "-kn " + name + ".wrk");
    if (run.status != 0) throw std::runtime_error("pravik failed:\n" + run.console);
    return name + ".BIN";
}

}  // namespace support
