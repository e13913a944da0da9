// The units of the kinetic files, and their conversion to litres and calories.
#pragma once

#include "preprocessor/scheme/reaction.h"

namespace preprocessor {

/// Once set by a UNITS section, a flag holds for all the files that follow.
struct Units {
    bool cubicCentimetres = false;
    bool kilojoules = false;
    bool overGasConstant = false;  ///< Energies are given as E/R.
};

/// The order in concentration of a reaction's main rate constant. Pressure-dependent reactions
/// have a high-pressure limit of one order less.
int orderOfRate(int reactantCount, FalloffType type);

/// The same for the interchange format, where a reaction of lumped "BIN" species counts as
/// second order however many reactants it lists.
int interchangeOrderOfRate(std::string_view equation, int reactantCount, FalloffType type);

/// Converts the rate parameters of `reaction`, whose main rate constant is of the given order.
void convertToLitresAndCalories(REACVEC& reaction, int order, const Units& units);

/// What a pre-exponential factor of that order is multiplied by on going from litres to cm3.
double litresToCubicCentimetres(int order);

}  // namespace preprocessor
