// The kinetic scheme as the readers collect it.
#pragma once

#include <vector>

#include "preprocessor/scheme/reaction.h"
#include "preprocessor/scheme/species.h"

namespace preprocessor {

inline constexpr int maxReactions = 15000;
inline constexpr int maxAbstractors = 120;
inline constexpr int maxHydrogenTypes = 20;
inline constexpr int maxReactionDoubles = 200;
inline constexpr int maxOtherDoubles = 15;  ///< Of abstractors, and of corrections.

/// A species that takes the part of R in the abstraction templates.
struct Abstractor : Origin {
    Slot radical = 0;
    Slot molecule = 0;  ///< What it becomes with one more hydrogen atom.
    double log10A = 0;  ///< Reference rate per hydrogen atom, l/(mol s).
    double E = 0;       ///< cal/mol
};

/// How a type of hydrogen atom differs from the reference; `number` is the type.
struct Correction : Origin {
    double HFAC = 0;  ///< Multiplies the rate.
    double HEN = 0;   ///< Adds to the activation energy, cal/mol.
};

struct Scheme {
    SPECTAB species{};
    std::vector<REACVEC> REACTAB;
    std::vector<Abstractor> ABSTAB;
    std::vector<Correction> CORRTAB;

    /// The doubles: statements that repeat a stored one with other data. They stand in groups,
    /// each headed by a copy of the stored statement.
    std::vector<REACVEC> DUPTAB;
    std::vector<Abstractor> DUPABS;
    std::vector<Correction> DUPCORR;

    bool hasDoubles() const { return !DUPTAB.empty() || !DUPABS.empty() || !DUPCORR.empty(); }
};

}  // namespace preprocessor
