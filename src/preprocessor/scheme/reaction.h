// One reaction as the kinetic files state it, whichever syntax they use.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "preprocessor/scheme/species.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

using scheme_file::Arrhenius;
using scheme_file::Entry;
using scheme_file::Falloff;
using scheme_file::FalloffType;

inline constexpr int maxEntries = 55;
inline constexpr int blockWidth = 800;  ///< Characters of `RBLOCK`.

/// Where a reaction, an abstractor or a correction comes from and where it is stored.
struct Origin {
    int number = 0;  ///< Its row, from 1; in a double, the row of the statement that it repeats.
    int file = 0;    ///< The kinetic file, from 1.
    bool hasDoubles = false;  ///< It is the first statement of a group of doubles.
};

/// k = factor 10^log10A T^n exp(-E / RT)
struct RateParameters {
    double factor = 0;
    double log10A = 0;
    double n = 0;
    double E = 0;

    Arrhenius arrhenius() const;
};

/// What a template R + XH > RH + X has in place of a rate.
struct HydrogenSite {
    double count = 0;  ///< Equivalent hydrogen atoms of XH.
    int type = 0;      ///< Row of the corrections, from 1; 0 takes no correction.
};

/// Species are given by slot, in `entries` and among the efficiencies of `falloff`.
struct REACVEC : Origin {
    std::vector<Entry> entries;  ///< Reactants, then products.
    int reactantCount = 0;
    double radicalChange = 0;
    double radicalReactants = 0;
    bool reversible = false;

    RateParameters rate;  ///< With fall-off the low-pressure limit; `falloff->low` stays unset.
    std::optional<Falloff> falloff;
    std::optional<HydrogenSite> site;  ///< Present in an abstraction template.

    int duplicateOf = 0;             ///< In a double, the reaction that it repeats.
    bool declaredDuplicate = false;  ///< A DUPLICATE line of the own syntax follows it.
    std::string RTEXT;               ///< The equation without blanks, at most 80 characters.
    std::string RBLOCK;              ///< Equation and parameters without blanks.

    std::span<const Entry> reactants() const { return std::span(entries).first(reactantCount); }
    std::span<const Entry> products() const { return std::span(entries).subspan(reactantCount); }
    FalloffType falloffType() const { return falloff ? falloff->type : FalloffType::none; }

    /// Sets `RBLOCK`, and `RTEXT` to the part of it before the parameters.
    void setText(std::string compactText);
};

/// Those of `FPAR` that the fall-off function uses.
std::span<const double> functionValuesOf(const Falloff& falloff);

/// XH of a template R + XH > RH + X.
Slot donorOf(const REACVEC& abstraction);
/// X of a template R + XH > RH + X; nothing if XH breaks up into several products.
std::optional<Slot> formedSpeciesOf(const REACVEC& abstraction);

/// Atoms that a reaction may gain or lose of each element, for rounded coefficients.
inline constexpr double atomTolerance = 0.005;

/// Atoms gained by the products over the reactants, element by element; RH counts as one hydrogen.
std::array<double, scheme_file::elementCount> atomChange(const REACVEC& reaction,
                                                         const SPECTAB& species);

/// True if R and RH occur only in a template, and a template has the form R + XH > RH + ...
bool usesGenericSpeciesProperly(const REACVEC& reaction, const SPECTAB& species);

}  // namespace preprocessor
