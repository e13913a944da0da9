// A slower route to the same equilibrium, for the problems on which `SJEQLB` gives up.
//
// Those have three causes. Its descent step sees only the plain atom balances, so it crawls when a
// minor species must change by orders of magnitude. Its base species may be traces, which spoils
// the conditioning. And a balance cannot close when one of its sides lies below the cut-off of
// `SJUEXP`, as for CO2 beside solid carbon at room temperature. Here the base species are always
// the most abundant ones, the balances are solved in logarithms, and the phase mols are bracketed.
#pragma once

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// Has the results of `SJEQLB`. Unless `fromScratch`, it starts from its own last solution.
[[nodiscard]] Status solveSafeguarded(Work& work, bool fromScratch);

}  // namespace equilibrium
