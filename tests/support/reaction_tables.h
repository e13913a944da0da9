// Reaction tables for the gas-phase work arrays: from a plain description, or from a compiled
// scheme. The library itself never fills them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gas/work_arrays.h"
#include "scheme_file/compiled_scheme.h"

namespace support {

/// One reaction. Species count from 1; energies are activation temperatures E/R, in K; units
/// are mol, cm3 and s.
struct ReactionLine {
    struct Term {
        int species = 0;
        double coefficient = 1;  ///< Its size, on either side.
    };
    struct Arrhenius {
        double A = 0, b = 0, E = 0;
    };
    struct Falloff {
        int form = 1;      ///< 1 Lindemann, 2 SRI, 3 Troe, 4 Troe with T**.
        int collider = 0;  ///< 0 for the mixture, which also puts the reaction among third bodies.
        std::vector<double> parameters{};  ///< Low-pressure A, b, E/R, then those of the form.
    };
    struct Order {
        int species = 0;  ///< Negative for the forward rate, positive for the reverse.
        double order = 1;
    };

    std::vector<Term> reactants{}, products{};  ///< At most three each, in slot order.
    Arrhenius rate{};
    bool reversible = true;
    double perturbation = 1;
    /// Real coefficients: stored as such, with integer coefficients of 0. Set when a coefficient
    /// is not whole.
    bool realCoefficients = false;

    /// Efficiencies other than 1, of a third-body reaction.
    std::optional<std::vector<std::pair<int, double>>> thirdBody{};
    std::optional<Falloff> falloff{};
    std::optional<Arrhenius> reverse{};
    std::optional<std::array<double, 2>> landauTeller{}, reverseLandauTeller{};  ///< B and C.
    std::optional<int> electronImpact{};  ///< The number of its temperature.
    std::optional<std::vector<double>> logFit{}, inverseTemperatureFit{};
    std::optional<double> wavelength{}, energyLoss{};
    std::optional<std::vector<Order>> orders{};
};

/// Appends every table to the arrays that CKINIT laid out for as many reactions, and sets every
/// count, dimension and offset of CKPTRS: six slots, three Arrhenius parameters, two of Landau-
/// Teller and eight of fall-off; each list and its dimension at least 1 long.
void appendReactions(std::span<const ReactionLine> reactions, gas::WorkArrays& work);

/// CKINIT, the species, then the reactions.
gas::WorkArrays workArraysOf(std::span<const gas::Species> species,
                             std::span<const ReactionLine> reactions);

/// The species and reactions of a compiled scheme, converted to cgs units and activation
/// temperatures, with the species laid out as the flame does. Throws std::runtime_error for what
/// the library has no form for: templates, more than three species on a side, and the
/// linear-centre and chemically activated fall-off forms.
gas::WorkArrays workArraysOf(const scheme_file::CompiledScheme& scheme);

/// The same from a .BIN file.
gas::WorkArrays loadCompiledScheme(const std::string& path);

}  // namespace support
