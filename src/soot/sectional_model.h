// The sectional model as its SOOT file defines it: classes of aromatic molecules that grow by
// repeating one cycle of reactions, and the particles that form when those molecules collide.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "scheme_file/compiled_scheme.h"

namespace soot {

using scheme_file::Arrhenius;
using Values = std::span<const double>;

inline constexpr int maxClasses = 20;
inline constexpr int maxReactions = 50;
inline constexpr int maxLines = 5;  ///< Of a reaction.
inline constexpr int maxTerms = 3;  ///< Species on one side of a line.
inline constexpr int minOrder = 2;  ///< Of the highest moment.
inline constexpr int maxOrder = 9;

/// Member n = 1, 2... of a class is its first member plus n - 1 growth units.
struct SootClass {
    double WCLASS = 0;  ///< Molar mass of the first member, g/mol.
    /// Its polynomials of Cp/R, H/RT and S/R: seven coefficients above 1000 K, then seven below.
    std::array<double, 14> THCLASS{};
};

struct Term {
    double coefficient = 1;
    int species = 0;
};

template <class Value>
struct Sides {
    Value left{};
    Value right{};
};

/// One of the parallel routes of a reaction.
struct ReactionLine {
    Sides<std::vector<Term>> SRSTO;
    Arrhenius SRPAR;  ///< In litres, moles, seconds and cal/mol.
};

/// Burning member n of a class takes or gives a + b n molecules of a species.
struct SizeDependence {
    double a = 0;
    double b = 0;
};

/// Turns the members of a class into those of another, or into gas if there is none on the right.
struct SootReaction {
    Sides<std::optional<int>> ICLS;     ///< The left class is always there.
    bool reversible = false;            ///< If so, the right class is too.
    std::array<int, maxClasses> ISG{};  ///< Members that each class gains in one event.
    Sides<std::array<SizeDependence, maxTerms>> SRAB;  ///< By the place of a term on its side.
    std::vector<ReactionLine> lines;
};

/// A gas species whose production becomes first members of a class.
struct StartSpecies {
    int ISTART = 0;   ///< The species.
    int ISTARTN = 0;  ///< The class.
};

/// The steps of a particle's surface chemistry.
template <class Value>
struct SurfaceSteps {
    Value abstraction{};         ///< site-H + H > site + H2
    Value reverseAbstraction{};  ///< site + H2 > site-H + H
    Value recombination{};       ///< site + H > site-H
    Value addition{};            ///< site + C2H2 > site-H + H
    Value oxidation{};           ///< site + O2 > 2 CO
};

/// Classes and reactions count from 0.
struct SOOTMODEL {
    int NC() const { return static_cast<int>(classes.size()); }
    int variableCount() const { return (NC() + 1) * (NM + 1); }

    /// Among the soot variables: the sum of n^order over a class's members, kmol/kg,
    int classVariable(int sootClass, int order) const { return order * NC() + sootClass; }
    /// and the sum of m^order over the particles in 1 m3, with their masses m in g/mol.
    int particleVariable(int order) const { return (NM + 1) * NC() + order; }

    int NM = 0;  ///< The highest order of the moments.
    std::vector<SootClass> classes;

    double WUNIT = 0;   ///< Molar mass of the growth unit, g/mol.
    double UCOEF1 = 0;  ///< Its enthalpy is UCOEF1 + UCOEF2 T, cal/mol.
    double UCOEF2 = 0;

    std::vector<SootReaction> reactions;
    std::vector<int> IRACC;  ///< The reactions whose product has one growth unit more.
    std::vector<StartSpecies> start;

    SurfaceSteps<Arrhenius> HACAT;
    double SSITES = 0;   ///< Sites per m2 of particle surface.
    double SLAMBDA = 0;  ///< The share of them that can react.
    double SGAMMA = 0;   ///< The share of collisions with OH that take a carbon atom.

    int KSH = 0, KSH2 = 0, KSC2H2 = 0, KSO2 = 0, KSOH = 0, KSCO = 0;  ///< Species of the scheme.
};

}  // namespace soot
