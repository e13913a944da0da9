// Transport properties of pure gases and pairs from the Chapman-Enskog theory of a Stockmayer
// gas. T is in K; results are in cgs units.
#pragma once

#include "transport/fits.h"

namespace transport {

/// Ratios of collision integrals.
struct CollisionRatios {
    double A = 0;  ///< Omega(2,2) / Omega(1,1)
    double B = 0;  ///< (5 Omega(1,2) - 4 Omega(1,3)) / Omega(1,1)
    double C = 0;  ///< Omega(1,2) / Omega(1,1)
};

/// Collisions between two gases, which may be the same one.
class Collision {
public:
    Collision(const Gas& first, const Gas& second);

    CollisionRatios ratios(double T) const;

    /// Binary diffusion coefficient at one atmosphere, cm2/s.
    double diffusion(double T) const;

    /// Viscosity of a gas that collides with itself, g/(cm s).
    double viscosity(double T) const;

    /// Thermal-diffusion ratio of the first gas, positive when it is the lighter one.
    double thermalDiffusionRatio(double T) const;

private:
    double wellDepth_;          ///< K
    double diameter_;           ///< cm
    double reducedDipole_ = 0;  ///< delta*
    double reducedMass_;        ///< g
    double massContrast_;       ///< (W2 - W1) / (W2 + W1)
};

/// The rotational part of the heat capacity, in units of R.
double rotationalHeatCapacity(const Molecule& molecule);

/// The rotational and vibrational part of the heat capacity in units of R, from the specific
/// heat `cp` in erg/(g K). It is 0 for an atom and positive otherwise.
double internalHeatCapacity(const Gas& gas, double cp);

/// The rotational collision number at T over that at 298 K, after Parker.
double rotationalRelaxationGrowth(const Molecule& molecule, double T);

/// Conductivity, erg/(cm s K), of a pure gas whose specific heat at T is `cp`, erg/(g K).
double conductivity(const Gas& gas, double T, double cp);

}  // namespace transport
