// Reads and checks the solver's arguments.
#include "run/command_line.h"

#include <fmt/core.h>

#include <filesystem>

#include "run/console.h"

namespace run {

namespace {

bool isRestartWord(const std::string& argument) {
    return argument == "restart" || argument == "RESTART";
}

const std::string& existingFile(const std::string& path) {
    std::error_code unreachable;
    if (std::filesystem::exists(path, unreachable) &&
        !std::filesystem::is_directory(path, unreachable)) {
        return path;
    }
    ZLKR_WARNING(fmt::format(" >> Cannot find file {:80}", path));
    fail("");
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    if (arguments.size() < 2) {
        ZLKR_WARNING("Two arguments at least are required!");
        fail("Usage: ZELKOR BINfile DATfile [SOOTfile]");
    }
    CommandLine command;
    command.kineticFile = existingFile(arguments[0]);
    command.datFile = existingFile(arguments[1]);
    if (arguments.size() == 4) {
        command.SOOTFILE = arguments[2];
        command.IRESTART = isRestartWord(arguments[3]);
    } else if (arguments.size() > 2) {
        command.IRESTART = isRestartWord(arguments[2]);
        if (!command.IRESTART) command.SOOTFILE = arguments[2];
    }
    return command;
}

std::string baseName(const std::string& datFile) {
    const auto slash = datFile.rfind('/');
    const auto point = datFile.find('.', slash == std::string::npos ? 0 : slash);
    return point == std::string::npos ? "" : datFile.substr(0, point);
}

}  // namespace run
