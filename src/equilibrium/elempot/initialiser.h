// The starting point of a fresh element-potential iteration.
#pragma once

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// Makes every species free, except those that hold an atom of which there is none.
void excludeSpeciesOfAbsentAtoms(Work& work);

/// From `POP` and `GRT` alone, sets the base set with its conditioning, the species that are
/// excluded, and first values of `SMOL`, `PMOL`, `XMOL` and `ELPOT`.
[[nodiscard]] Status SJINIT(Work& work);

}  // namespace equilibrium
