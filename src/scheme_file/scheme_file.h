// Writes and reads the binary kinetic (.BIN) file, the one thing that the two programs share.
#pragma once

#include <string>

#include "scheme_file/compiled_scheme.h"

namespace scheme_file {

/// Creates or replaces the file. If that fails (records::FatalError) no part of it is left.
void writeSchemeFile(const std::string& path, const CompiledScheme& scheme);

/// Reads a file for the solver. Throws records::FatalError if it is missing, exceeds one of the
/// solver's limits ("Number of Species exceeds the Maximum allowed", ...), is short or is corrupt.
/// In the result every number is finite and every index in range; only templates hold R and RH,
/// and each has a real donor among its reactants; every abstracting species has its partner;
/// every reaction conserves atoms and mass.
CompiledScheme readSchemeFile(const std::string& path);

}  // namespace scheme_file
