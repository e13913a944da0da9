// The contents of a binary kinetic (.BIN) file, in litres, moles, seconds, kelvins and calories.
// Indices count from 0 here; the file counts from 1, and its reader and writer convert.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "scheme_file/elements.h"

namespace scheme_file {

/// An index that points at nothing.
inline constexpr int noIndex = -1;

inline constexpr int nameWidth = 15;  ///< Characters of a species name.
inline constexpr int textWidth = 80;  ///< Characters of a reaction text and of the title.
inline constexpr int maxEfficiencies = 10;

/// The gas constant that goes with the file's energies, cal/(mol K).
inline constexpr double gasConstant = 1.987215583174;

/// k = A T^n exp(-E / RT).
struct Arrhenius {
    double A = 0;
    double n = 0;
    double E = 0;

    bool operator==(const Arrhenius&) const = default;
};

struct Species {
    std::string name;  ///< Without trailing blanks, like every text here.
    int NAMELEN = 0;   ///< Length of the name.
    Composition EL{};
    double WT = 0;  ///< Molar mass, g/mol.
    /// Polynomials of Cp/R, H/RT and S/R: seven coefficients above `TMID`, then seven up to it.
    std::array<double, 14> A{};
    double TMID = 0;

    bool IABSF = false;  ///< The species abstracts hydrogen in the templates.
    int IRH = noIndex;   ///< The molecule that it becomes in doing so.
    double AABS = 0;     ///< Its reference pre-exponential factor,
    double EABS = 0;     ///< and activation energy.

    bool operator==(const Species&) const = default;
};

/// One reactant or product. A whole coefficient above 1 is normally split into unit entries,
/// because each reactant entry contributes one concentration factor to the rate.
struct Entry {
    double NU = 0;  ///< Stoichiometric coefficient, negative for a reactant.
    int KNU = 0;    ///< The species; in a template also `IGENR()` or `IGENRH()`.

    bool operator==(const Entry&) const = default;
};

struct Reaction {
    std::string REACTXT;  ///< The equation without blanks.
    int firstEntry = 0;   ///< Sum of `NENT` over the reactions before this one.
    int NENT = 0;         ///< Number of entries,
    int NREAC = 0;        ///< of which so many, the first, are reactants.
    int IRADU = 0;        ///< Radicals among the reactants.
    double DRAD = 0;      ///< Change in the number of radicals; the atom O counts twice.
    bool IREV = false;    ///< Reversible.
    double AR = 0;        ///< Pre-exponential factor; like the next two, 0 for a template.
    double BR = 0;        ///< Temperature exponent.
    double ER = 0;        ///< Activation energy.
    int IFALL = noIndex;  ///< Position in `CompiledScheme::falloffs`.
    int IABS = noIndex;   ///< Position in `CompiledScheme::templates`.

    bool operator==(const Reaction&) const = default;
};

enum class FalloffType {
    none,  ///< Third-body efficiencies only.
    lindemann,
    troe,
    sri,
    linearCentre,
    chemicallyActivated
};

struct Efficiency {
    int KTB = noIndex;  ///< The collision partner.
    double EFF = 1;

    bool operator==(const Efficiency&) const = default;
};

/// How a reaction depends on its third body. `low`, `high`, `efficiencyCount` and `type` make
/// up the file's `FLOW` record.
struct Falloff {
    FalloffType type = FalloffType::none;
    Arrhenius low;   ///< Low-pressure limit: the reaction's own parameters.
    Arrhenius high;  ///< High-pressure limit.
    /// Troe: a, T***, T*, T** (0 if absent). SRI: a, b, c, d, e. Linear centre: a, b.
    std::array<double, 5> FPAR{};
    int efficiencyCount = 0;
    /// The slots past `efficiencyCount` hold the efficiency of every species not listed.
    std::array<Efficiency, maxEfficiencies> slots{};

    std::span<const Efficiency> efficiencies() const {
        return std::span(slots).first(efficiencyCount);
    }

    /// True if only the listed species collide, as in "(+H2O)"; otherwise the rest count with 1.
    bool hasSpecificCollider() const {
        return efficiencyCount < maxEfficiencies && slots.back().EFF == 0;
    }

    bool operator==(const Falloff&) const = default;
};

/// A hydrogen abstraction R + XH > RH + X that stands for one reaction per abstracting species.
/// Species s abstracts with k = AH[s] T^2 exp(-EH[s] / RT).
struct AbstractionTemplate {
    double AHT = 0;  ///< Number of hydrogen atoms times the rate factor of their type.
    int IHT = 0;     ///< Hydrogen type, counted from 1; 0 takes no correction.
    std::vector<double> AH, EH;
    std::vector<double> AH2, EH2;  ///< The alternative set; empty without `IDENTE`.

    bool operator==(const AbstractionTemplate&) const = default;
};

struct CompiledScheme {
    std::string title;
    double extraOutput = 0;  ///< The work file's extra-output switch.

    std::vector<Species> species;  ///< The molecules, THIRD, then the radicals.
    int ITHIRD = 0;                ///< The third-body pseudo-species.
    int NABS = 0;                  ///< Number of abstracting species.

    std::vector<Reaction> reactions;
    std::vector<Entry> entries;  ///< Reaction after reaction.
    std::vector<Falloff> falloffs;
    std::vector<AbstractionTemplate> templates;
    bool IDENTE = false;  ///< The templates carry an alternative set of rates.

    int NS() const { return static_cast<int>(species.size()); }
    int NR() const { return static_cast<int>(reactions.size()); }
    int IRAD1() const { return ITHIRD + 1; }  ///< The first radical.
    int IGENR() const { return NS(); }        ///< Stands for the generic radical R.
    int IGENRH() const { return NS() + 1; }   ///< Stands for the generic molecule RH.

    std::span<const Entry> entriesOf(const Reaction& reaction) const {
        return std::span(entries).subspan(reaction.firstEntry, reaction.NENT);
    }
    std::span<const Entry> reactantsOf(const Reaction& reaction) const {
        return entriesOf(reaction).first(reaction.NREAC);
    }
    std::span<const Entry> productsOf(const Reaction& reaction) const {
        return entriesOf(reaction).subspan(reaction.NREAC);
    }

    bool operator==(const CompiledScheme&) const = default;
};

}  // namespace scheme_file
