// What both reaction syntaxes do with the terms of an equation and with its third body.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "preprocessor/scheme/reaction.h"

namespace preprocessor {

/// Collects the terms of an equation, left to right, into a reaction.
class EquationBuilder {
public:
    EquationBuilder(REACVEC& reaction, const SPECTAB& species)
        : reaction_(reaction), species_(species) {}

    /// Whether coefficients above 1 are kept whole instead of being split into unit entries.
    void keepCoefficientsWhole(bool whole) { wholeCoefficients_ = whole; }

    void addTerm(double coefficient, Slot slot);
    /// Passes the arrow.
    void startProducts();
    /// Checks that both sides exist and that every element balances.
    void finish() const;

private:
    void addEntry(double NU, Slot slot);
    void countRadicals(double NU, Slot slot);

    REACVEC& reaction_;
    const SPECTAB& species_;
    bool atProducts_ = false;
    bool wholeCoefficients_ = false;
};

/// The test for a reaction between two lumped "BIN" species, which keeps its coefficients whole.
bool isBinReaction(std::string_view text, char arrow);

/// The value of a run of digits, points and minus signs: the digits after the first point are
/// decimals, and a minus sign anywhere makes it negative. No digits at all give 0.
double plainNumber(std::string_view characters);

/// `name`, provided it fits the kinetic file.
std::string checkedSpeciesName(std::string_view name);

inline constexpr std::string_view tooManyEfficiencies =
    "MAXIMUM NUMBER OF THIRD BODY EFFICIENTS EXCEEDED\nFOR FALL-OFF REACTION";

/// Takes the next efficiency slot. Refuses a second value for one species and a negative one.
void addEfficiency(Falloff& falloff, Slot collider, double efficiency, const SPECTAB& species);

/// Stores the values of a Troe, SRI or linear-centre function. False if their number is wrong.
bool setFalloffFunction(Falloff& falloff, FalloffType type, std::span<const double> values);

}  // namespace preprocessor
