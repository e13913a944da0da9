// How far the current element potentials and phase mols are from the equilibrium.
#pragma once

#include <vector>

#include "equilibrium/elempot/work.h"

namespace equilibrium {

struct Residuals {
    std::vector<double> ZSUM;     ///< Sum of the mol fractions of each phase.
    std::vector<double> POPERR;   ///< Error in the population of each base element, mols.
    std::vector<double> CPOPERR;  ///< The same, conditioned.
    Matrix SUMPH;                 ///< Atoms per mol of phase (phase, base element).
    Matrix CSUMPH;                ///< The same, conditioned.
    Matrix HMAT;                  ///< d `CPOPERR` / d `ELPOT`.

    double WDUAL = 0;  ///< The dual function W = sum of `PMOL` `ZSUM` - sum of `ELPOT` `POP`.
    double ZERR = 0;   ///< Largest |`ZSUM` - 1|; for an absent phase only an excess counts.
    double PERR = 0;   ///< Largest `POPERR`, relative to the largest term of its balance.
    double CPERR = 0;  ///< The same for `CPOPERR`.

    /// Computes `XMOL` from the element potentials, and all of the above.
    void evaluate(Work& work);

private:
    void sumMolFractions(Work& work);
    void sumBalance(const Work& work, int b);
};

/// Replaces each row of zeros among the base elements' rows of `work.linear` by the demand that
/// the base species keeps its mol fraction. Such rows belong to balances whose species have all
/// underflowed.
void SJECKA(Work& work);

}  // namespace equilibrium
