// Reads the DAT file, the description of a run.
#pragma once

#include <string_view>

#include "run/run.h"

namespace flowsheet {

/// Fills the streams, units, sequence and options of a fresh `run` from the DAT file's `text`,
/// and echoes that to the .STR file. Returns only if it describes a flowsheet that can be run.
void RARE(std::string_view text, run::Run& run);

}  // namespace flowsheet
