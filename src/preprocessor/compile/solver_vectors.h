// Turns the collected scheme into the contents of the binary kinetic file.
#pragma once

#include "preprocessor/scheme/scheme.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

/// Everything but the title, the extra-output switch and the rates of the abstraction templates.
scheme_file::CompiledScheme buildSolverVectors(const Scheme& scheme);

}  // namespace preprocessor
