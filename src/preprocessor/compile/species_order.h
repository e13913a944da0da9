// The order in which the reports list the species.
#pragma once

#include <span>
#include <vector>

#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

/// The positions of `keys` in ascending order of the keys. A heap sort, and it has to stay this
/// one: how it happens to leave equal keys decides the order of isomers in every report.
std::vector<int> SORTIX(std::span<const int> keys);

/// The species in presentation order: molecules, THIRD, radicals, each class sorted by its number
/// of carbon atoms, then of hydrogen atoms, and so on through the element table.
std::vector<int> ORDSPEC(const scheme_file::CompiledScheme& scheme);

}  // namespace preprocessor
