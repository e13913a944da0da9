// The chemistry of the particles' surface: hydrogen abstraction and acetylene addition on radical
// sites in steady state, and oxidation by O2 and OH.
#pragma once

#include <span>

#include "kinetics/reacstate.h"
#include "soot/fractional_moments.h"

namespace soot {

/// The surface reactions at one state.
class Surface {
public:
    /// `SGW` holds the rate constants of the steps at the temperature of the gas.
    Surface(const SOOTMODEL& model, const SurfaceSteps<double>& SGW, const kinetics::REACSTATE& gas,
            const Moments& particles, const FractionalMoments& means);

    /// Adds the surface's production of gas species, mol/(l s).
    void addSpeciesSources(std::span<double> WDOT) const;

    /// The source of particle moment J, per m3 and second.
    double XS(int J) const;

private:
    const SOOTMODEL& model_;
    const FractionalMoments& means_;
    double areaFactor_;            ///< Times the mean of m^(2/3): the particles' surface, m2/m3.
    SurfaceSteps<double> events_;  ///< Per m2 and second,
    double oxidationsByOH_;        ///< and likewise.
};

}  // namespace soot
