// What the routines of the element-potential solver share: the chemical system, its base set and
// the current estimate of the equilibrium.
#pragma once

#include <string>
#include <vector>

#include "equilibrium/elempot/monitor.h"
#include "equilibrium/elempot/utilities.h"

namespace equilibrium {

/// How an operation ended. The numbers are those of the failure message.
enum class Status {
    ok = 0,
    stalled = 1,         ///< A singular system, or no direction that makes progress.
    iterationLimit = 2,  ///< Too many passes or trials.
    infeasible = 3,      ///< The species cannot hold the atoms.
    noEstimate = 4       ///< A base species proved absent, or the estimate of a restart failed.
};

enum class SpeciesStatus {
    free,       ///< Not in the base set.
    base,       ///< The base species of one base element.
    paired,     ///< In the initialiser: competes with a base species for its atoms.
    displaced,  ///< In the initialiser: a base species that has such a competitor.
    excluded    ///< Cannot exist with the atoms at hand; takes part in no sum.
};

/// The atoms, species and phases of a problem. Species are stored phase after phase.
struct ChemicalSystem {
    std::vector<std::string> ATOM;     ///< Element symbols.
    std::vector<std::string> SPECIES;  ///< Species names.
    std::vector<int> IPHSP;            ///< Phase of each species.
    Matrix NATSP;                      ///< Atom counts (species, atom).
    std::vector<double> feed;          ///< Mols of each species before any reaction.

    int NATOM() const { return static_cast<int>(ATOM.size()); }
    int NSPEC() const { return static_cast<int>(SPECIES.size()); }
    int NPHASE() const { return IPHSP.empty() ? 0 : IPHSP.back() + 1; }
};

/// A choice of base species with the amounts and potentials that go with it.
struct Distribution {
    std::vector<SpeciesStatus> KSTAT;  ///< Status of each species.
    std::vector<int> KBSPEC;           ///< Base species of each base element.
    std::vector<double> SMOL;          ///< Mols of each species.
    std::vector<double> ELPOT;         ///< Potential of each base element, per RT.
};

/// The solver's state. The base elements are the atoms whose balances are independent.
/// "Conditioned" quantities are restated with the base species as building blocks instead of the
/// atoms, so that the balance of a trace is not lost in the round-off of the major species.
struct Work : ChemicalSystem, Distribution {
    Work(ChemicalSystem system, Monitor reports);

    std::vector<double> POP;   ///< Mols of each atom.
    std::vector<double> GRT;   ///< g/RT of each species at the temperature and pressure.
    std::vector<double> XMOL;  ///< Mol fraction of each species within its phase; 0 if excluded.
    std::vector<double> PMOL;  ///< Mols of each phase.
    int NPASS = 0;             ///< Passes of the last `SJEQLB`.

    std::vector<int> JBATOM;   ///< Atom of each base element.
    Matrix baseAtoms;          ///< Atom counts (species, base element).
    std::vector<int> KBSPLD;   ///< The base species that the next three members were built for.
    Matrix CBASE;              ///< Conditioning matrix (base species, base element).
    Matrix conditioned;        ///< Mols of each base species in one mol (species, base element).
    std::vector<double> CPOP;  ///< Mols of each base species if they held all the atoms.

    LinearSystem linear;  ///< Room for the system being solved.
    Monitor monitor;

    int NBASE() const { return static_cast<int>(JBATOM.size()); }
    bool IPRES(int phase) const { return PMOL[phase] > 0; }
    double phaseMolsOf(int species) const { return PMOL[IPHSP[species]]; }

    /// ln x of a species at the current element potentials.
    double logMolFraction(int species) const {
        return dot(baseAtoms.row(species), ELPOT) - GRT[species];
    }

    Distribution& distribution() { return *this; }

    /// Makes `atoms` the base elements; the conditioning is then out of date.
    void setBaseElements(std::vector<int> atoms);

    /// Makes `species` the base species of base element b, and the former one free.
    void replaceBaseSpecies(int b, int species);

    /// Makes every paired species free and every displaced one a base species again.
    void dissolvePairs();
};

/// Sets `PMOL` and `XMOL` from `SMOL`.
void SJIPMX(Work& work);

/// Brings `CBASE`, `conditioned` and `CPOP` up to date with the base species.
[[nodiscard]] Status SJICPC(Work& work);

}  // namespace equilibrium
