// Free-molecular collisions among class members and particles. Their kernels have the shape
// sqrt(1/m1 + 1/m2) (d1 + d2)^2.
#pragma once

#include "soot/fractional_moments.h"

namespace soot {

/// The shape between a class and all classes, with d = sqrt(m), averaged to second order.
double BETA(const Moments& sootClass, const Moments& allClasses);

/// The same between a class and the much heavier particles, with diameters in m, averaged to second
/// order over the class and through the fractional moments over the particles; never negative.
double BPS(const Moments& sootClass, const FractionalMoments& means);

/// The mean of m1^X m2^Y times the shape over pairs of particles, with d = m^(1/3).
double EFFE(const FractionalMoments& means, int X, int Y);

/// The collision rates at one state. Sources of particle moment J are per m3 and second.
class Collisions {
public:
    Collisions(const SOOTMOM& tables, const FractionalMoments& means, double T, double RHO);

    /// How often a member of a class is lost to another member or to a particle, 1/s.
    double lossFrequency(int sootClass) const;

    /// Nucleation: two class members make a particle.
    double XN(int J) const;

    /// Coagulation: two particles make one.
    double XC(int J) const;

    /// A class member joins a particle.
    double condensation(int J) const;

private:
    /// The shape between two members of all classes, averaged to second order.
    double nucleationShape() const;
    double condensationChange(int J) const;

    const SOOTMOM& tables_;
    const FractionalMoments& means_;
    double members_;  ///< Of all classes, per m3.
    /// What turns each kind of shape into a kernel in m3/s.
    double nucleationFactor_, condensationFactor_, coagulationFactor_;
    /// What the kernels of the classes are scaled by, so that they lose what the particles gain.
    double nucleationShare_ = 1, condensationShare_ = 1;
};

}  // namespace soot
