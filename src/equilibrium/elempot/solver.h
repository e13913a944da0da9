// Equilibrium of an ideal multiphase mixture at a given temperature and pressure, by the method
// of element potentials.
#pragma once

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// Finds `ELPOT` and `PMOL` such that the mol fractions x = exp(atoms . `ELPOT` - g/RT) hold the
/// populations `POP`, sum to 1 in every phase with mols and to at most 1 in the others. Unless
/// `IFRESH` is set, it starts from the base set, `XMOL` and `PMOL` of the last solution.
[[nodiscard]] Status SJEQLB(Work& work, bool IFRESH);

}  // namespace equilibrium
