// Rate constants, reaction rates and production rates: the inner loop of every model.
#pragma once

#include <span>
#include <vector>

#include "kinetics/reacstate.h"

namespace kinetics {

/// Brings the rate constants, forward and backward, up to date for the state's temperature.
/// It does not need CALC.
void COSVEL(const KINDATA& scheme, REACSTATE& state);

/// What the rates make of a negative concentration.
enum class Deficits {
    ignored,  ///< It counts as 0.
    /// The reactions that consume the species run backwards, in proportion. The rates then have no
    /// kink at 0, which the Newton iteration of an integrator without bounds cannot cope with.
    repaid,
};

/// Net rate of every reaction and production rate of every species, mol/(l s).
/// The rate constants in `state` must be current for its temperature (see COSVEL). Negative
/// concentrations are set to 0. `multipliers`, if given, scale each reaction in both directions.
void VELREZ(const KINDATA& scheme, REACSTATE& state, std::span<const double> multipliers = {});
void VELREZ(const KINDATA& scheme, REACSTATE& state, Deficits deficits);

/// The same two for a caller that keeps rate constants for several temperatures.
void COSVEL(const KINDATA& scheme, REACSTATE& state, RateConstants& constants);
void VELREZ(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
            std::span<const double> multipliers, Deficits deficits = Deficits::ignored);

/// COSVEL in two steps, for a caller that takes the product between them for several temperatures
/// at once. The first returns false if `constants` hold for the state's temperature already, and
/// otherwise leaves in `state.work.gibbs` what `RatePlan::stoichiometry` turns into the exponents
/// of KB; the second expects those exponents in `constants.KB`.
bool beginRateConstants(const KINDATA& scheme, REACSTATE& state, RateConstants& constants);
void finishRateConstants(const KINDATA& scheme, RateConstants& constants, RateWorkspace& work);

/// The first part of VELREZ: sets negative concentrations in `state` to 0, fills its vector of
/// factors (see ReactionGroup) and returns the factor that slows every ordinary forward rate.
double prepareFactors(const KINDATA& scheme, REACSTATE& state, const RateConstants& constants,
                      Deficits deficits);

/// What one reaction adds to the production rate of one species, mol/(l s).
struct Contribution {
    int reaction;
    int species;
    double rate;
};

/// Splits `WDOT` into its terms, reaction by reaction and entry by entry, after a VELREZ without
/// multipliers. Rates are linear in a multiplier, so the terms of a reaction are also the
/// derivatives of `WDOT` by its multiplier. The list has the same layout at every state.
void listContributions(const KINDATA& scheme, const REACSTATE& state,
                       std::vector<Contribution>& contributions);

}  // namespace kinetics
