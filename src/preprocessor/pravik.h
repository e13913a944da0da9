// The pre-processor: compiles a kinetic scheme into the binary kinetic file and its reports.
#pragma once

#include <span>
#include <string>

#include "records/output_file.h"

namespace preprocessor {

/// One run in the working directory; `arguments` lacks the program's name. Returns the exit
/// status: 0, or 1 after a failure, which `out` has been told about.
int PRAVIK_MAIN(std::span<const std::string> arguments, records::TextFile& out);

}  // namespace preprocessor
