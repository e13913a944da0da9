// A made-up combustion scheme of any size, for measuring how costs grow.
#pragma once

#include <string>

namespace benchmarks {

/// Writes a scheme in the interchange format into the working directory and returns its work
/// file, which `pravik -k` compiles into `name` + ".BIN". No reaction is repeated.
///
/// The scheme is that of the hydrogen example, with CO and CO2, and families of five species that
/// burn like methane and exchange hydrogen atoms with each other. The fuel "F1" isomerises into
/// the fuels of all the other families, so that igniting F1, H2, O2 and N2 involves every species.
/// One species in five is a radical, which keeps 1400 species within the solver's limits.
///
/// `speciesCount` is at least 50, and `reactionCount` from 4 to 11 times as many.
std::string writeGeneratedScheme(const std::string& name, int speciesCount, int reactionCount);

}  // namespace benchmarks
