// The two-equation model: soot as an amount of carbon and a number of particles.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kinetics/reacstate.h"

namespace soot {

/// Multipliers of the seven built-in rate constants.
struct SOOTFAC {
    std::array<double, 7> SFAC1{};  ///< Of the pre-exponential factors.
    std::array<double, 7> SFAC2{};  ///< Of the activation temperatures.
};

struct TwoEquationModel : SOOTFAC {
    int ISC2H2 = 0, ISO2 = 0, ISH2 = 0, ISCO = 0, ISBENZ = 0;  ///< Species of the scheme.
};

/// The model's variables, or their rates of change per second.
struct CarbonAndNumber {
    double carbon = 0;  ///< mol/l
    double number = 0;  ///< Particles per m3.
};

/// Too little to matter, yet well above the increments of a Jacobian by differences. An integrator
/// must resolve smaller amounts of carbon than this.
inline constexpr CarbonAndNumber traceOfSoot{.carbon = 1e-16, .number = 1e6};

/// Reads the two records of factors. If they are incomplete, every factor that is missing, zero
/// or negative is 1. Ends the run if the scheme lacks one of the model's species, or if a factor
/// is then negative or absurdly large.
TwoEquationModel readTwoEquationModel(std::string_view text, const kinetics::KINDATA& scheme);

/// The rates at which `soot` changes in `gas`. Sets the production rates of the model's five
/// species in `WDOT`, mol/(l s), and leaves the others alone.
CarbonAndNumber SOOTEQ(const TwoEquationModel& model, const kinetics::REACSTATE& gas,
                       CarbonAndNumber soot, std::span<double> WDOT);

}  // namespace soot
