// One run of the solver, from its arguments to its exit status.
#pragma once

#include <span>
#include <string>

namespace flowsheet {

/// Runs the flowsheet that `arguments` name: BINfile DATfile [SOOTfile] [restart]. Returns 0 for
/// a regular end, and 1 after it has told the console what went wrong.
int solve(std::span<const std::string> arguments);

}  // namespace flowsheet
