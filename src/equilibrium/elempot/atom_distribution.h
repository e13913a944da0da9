// The linear program that puts the atoms into the species of least Gibbs function, ignoring the
// entropy of mixing. It settles the base elements and their base species.
#pragma once

#include <vector>

#include "equilibrium/elempot/work.h"

namespace equilibrium {

enum class Costs {
    gibbs,            ///< g/RT; the multipliers become the element potentials.
    gibbsPerPhaseMol  ///< g/RT - ln(phase mols); the element potentials stay.
};

/// Distributes the atoms over the species that are not excluded. Sets the base elements,
/// `KBSPEC`, `KSTAT` and `SMOL`, and changes nothing when it fails.
[[nodiscard]] Status SJISMP(Work& work, Costs costs);

/// Makes `species` a base species by a single pivot, starting from the amounts `CPOP`.
[[nodiscard]] Status insertIntoBase(Work& work, int species);

/// Chooses the base species again among the phases that have mols. On failure, which includes a
/// change in the base elements, the base set stays as it was.
[[nodiscard]] Status SJERB(Work& work);

}  // namespace equilibrium
