// The scheme dump (.OBJ): all that a later run needs to apply an edited doubles list.
#pragma once

#include <string>

#include "preprocessor/scheme/scheme.h"

namespace preprocessor {

void writeDump(const std::string& path, const Scheme& scheme);

/// Stops the run if the file is missing, short or corrupt.
Scheme readDump(const std::string& path);

}  // namespace preprocessor
