// Estimates of the element potentials: one linear equation per base species.
#pragma once

#include "equilibrium/elempot/work.h"

namespace equilibrium {

/// Sets `ELPOT` so that every base species has its mol fraction `XMOL` (1 where that is 0).
[[nodiscard]] Status SJIESL(Work& work);

/// The species that most deserves a place in the base set.
struct Candidate {
    int species = none;
    double figure = -HUGE;  ///< ln of its advantage over the base species that it would replace.
};

/// The initialiser's estimate. A base species that holds next to nothing of its own, such as O2
/// in a stoichiometric mixture, is paired with the species that balances it, such as H2, and the
/// two fix the potential together. `Status::noEstimate` means that a base species proved absent
/// and is now excluded.
[[nodiscard]] Status SJIESL(Work& work, Candidate& candidate);

}  // namespace equilibrium
