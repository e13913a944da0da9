// The initialiser's second linear program, which gives the paired species their share of atoms.
#pragma once

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// Moves atoms so that the paired species come as close as they can to their mol fractions `XMOL`
/// while the conditioned populations stay. Sets `SMOL`, `PMOL`, `KBSPEC` and `KSTAT`, and changes
/// nothing when it fails.
[[nodiscard]] Status SJISRD(Work& work);

}  // namespace equilibrium
