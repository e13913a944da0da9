// A kinetic scheme of examples/schemes, compiled once per process, for the harnesses of the
// solver's readers that need one.
#pragma once

#include <string_view>

#include "kinetics/kindata.h"

namespace fuzz {

/// The examples' scheme of this name ("hydrogen", "acetylene" or "pyrolysis"), compiled by the
/// pre-processor in the work folder at the first call and loaded as the solver loads it. From
/// then on floating-point faults trap, as in the solver; the pre-processor runs without traps, so
/// a harness calls this for its one scheme before it reads anything.
const kinetics::KINDATA& solverScheme(std::string_view name);

}  // namespace fuzz
