// The source terms of the sectional model.
#pragma once

#include <span>
#include <vector>

#include "kinetics/reacstate.h"
#include "soot/collisions.h"
#include "soot/thermochemistry.h"

namespace soot {

/// An integrator must resolve smaller amounts than these. Further down the ratios of moments are
/// its noise, which the interpolation would magnify without bound, so they give way to typical
/// masses.
inline constexpr Amounts traceAmounts{.members = 1e-15, .particles = 1e10};

/// What the classes add to an energy balance. The particles add nothing.
struct EnergySums {
    double SOOTQ1 = 0;  ///< Heat capacity, cal/(g K).
    double SOOTQ2 = 0;  ///< Enthalpy that they gain by their reactions, cal/(l s).
    double SOOTQ3 = 0;  ///< Members that they gain by their reactions, mol/(l s).
};

/// Evaluates a model, which must outlive it, without allocating.
class SectionalSources {
public:
    explicit SectionalSources(const SOOTMODEL& model) : model_(model), means_(model.NM) {}

    /// Sets `rates` to the time derivatives of the soot variables `y` times the density, and `WDOT`
    /// to the soot's production of gas species, mol/(l s). What the gas reactions make of the start
    /// species is left to feedClasses(). `H` and `S` of the gas must be current.
    EnergySums SOOTEQ(const kinetics::REACSTATE& gas, Values y, std::span<double> rates,
                      std::span<double> WDOT);

private:
    const SOOTMODEL& model_;
    TemperatureTerms terms_;
    SOOTMOM tables_;
    FractionalMoments means_;
};

/// Adds the production `WDOT` of the start species, times `factor`, to their classes' `rates`.
void feedClasses(const SOOTMODEL& model, Values WDOT, double factor, std::span<double> rates);

}  // namespace soot
