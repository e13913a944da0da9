// The solver's command line: BINfile DATfile [SOOTfile] [restart].
#pragma once

#include <span>
#include <string>

namespace run {

struct CommandLine {
    std::string kineticFile;
    std::string datFile;
    std::string SOOTFILE;   ///< Empty when none is given.
    bool IRESTART = false;  ///< A flame starts from its restart file.
};

/// `arguments` leaves the program's name out. Ends the run unless the kinetic file and the DAT
/// file are named and exist.
CommandLine parseCommandLine(std::span<const std::string> arguments);

/// `datFile` up to the first point of its last component; empty when that has none.
std::string baseName(const std::string& datFile);

}  // namespace run
