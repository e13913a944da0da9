// Combining rules, collision integrals and the first Chapman-Enskog approximations.
#include "transport/kinetic_theory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "gas/constants.h"

namespace transport {
namespace {

using std::numbers::pi;

constexpr double boltzmann = 1.380658e-16;  // erg/K
constexpr double avogadro = gas::gasConstant / boltzmann;
constexpr double angstrom = 1e-8;  // cm
constexpr double debye = 1e-18;    // statC cm

double cube(double x) {
    return x * x * x;
}

/// A reduced collision integral in the form of Neufeld, Janzen and Aziz (J. Chem. Phys. 57, 1100,
/// 1972), with Brokaw's term for polar pairs.
struct CollisionIntegral {
    struct Term {
        double factor = 0;
        double decay = 0;
    };
    Term power;                        ///< factor T*^-decay
    std::array<Term, 3> exponentials;  ///< factor exp(-decay T*)
    double polar = 0;                  ///< times delta*^2 / T*

    double operator()(double reducedT, double reducedDipole) const {
        double omega = power.factor * std::pow(reducedT, -power.decay);
        for (const Term& term : exponentials) {
            // Past this point a term is lost in rounding, and exp would only underflow slowly.
            const double argument = term.decay * reducedT;
            if (term.factor != 0 && argument < 40) omega += term.factor * std::exp(-argument);
        }
        return omega + polar * reducedDipole * reducedDipole / reducedT;
    }
};

// The polar terms of the second and third follow from that of the first by the recurrence
// Omega(1,n+1) = Omega(1,n) + T* Omega'(1,n) / (n + 2).
constexpr CollisionIntegral omega11{
    {1.06036, 0.15610}, {{{0.19300, 0.47635}, {1.03587, 1.52996}, {1.76474, 3.89411}}}, 0.19};
constexpr CollisionIntegral omega12{{1.00220, 0.15530},
                                    {{{0.16105, 0.72751}, {0.86125, 2.06848}, {1.95162, 4.84492}}},
                                    0.19 * 2 / 3};
constexpr CollisionIntegral omega13{
    {0.96573, 0.15611}, {{{0.44067, 1.52420}, {2.38981, 5.08063}}}, 0.19 / 2};

double omega22(double reducedT, double reducedDipole) {
    constexpr CollisionIntegral smooth{
        {1.16145, 0.14874}, {{{0.52487, 0.77320}, {2.16178, 2.43787}}}, 0.2};
    const double ripple = -6.435e-4 * std::pow(reducedT, smooth.power.decay) *
                          std::sin(18.0323 * std::pow(reducedT, -0.7683) - 7.27371);
    return smooth(reducedT, reducedDipole) + ripple;
}

/// mu1 mu2 / (epsilon sigma^3), with the well depth in K and the diameter in cm.
double reducedDipoleProduct(double mu1, double mu2, double wellDepth, double diameter) {
    return mu1 * debye * mu2 * debye / (boltzmann * wellDepth * cube(diameter));
}

/// The factor xi by whose square the dipole that `polar` induces in `other` deepens their well.
double inductionFactor(const Molecule& polar, const Molecule& other) {
    const double dipoleSquared = reducedDipoleProduct(polar.dipoleMoment, polar.dipoleMoment,
                                                      polar.wellDepth, polar.diameter * angstrom);
    return 1 + other.polarizability / cube(other.diameter) * dipoleSquared *
                   std::sqrt(polar.wellDepth / other.wellDepth) / 4;
}

double parkerFunction(double wellDepth, double T) {
    constexpr double piToThreeHalves = pi / std::numbers::inv_sqrtpi;
    const double y = wellDepth / T;
    return 1 + piToThreeHalves * std::sqrt(y) * (0.5 + y) + (pi * pi / 4 + 2) * y;
}

}  // namespace

Collision::Collision(const Gas& first, const Gas& second)
    : wellDepth_(std::sqrt(first.molecule.wellDepth * second.molecule.wellDepth)),
      diameter_((first.molecule.diameter + second.molecule.diameter) / 2 * angstrom),
      reducedMass_(1 / (1 / first.molarMass + 1 / second.molarMass) / avogadro),
      massContrast_((second.molarMass - first.molarMass) / (second.molarMass + first.molarMass)) {
    const Molecule& a = first.molecule;
    const Molecule& b = second.molecule;
    if ((a.dipoleMoment > 0) == (b.dipoleMoment > 0)) {
        reducedDipole_ =
            reducedDipoleProduct(a.dipoleMoment, b.dipoleMoment, wellDepth_, diameter_) / 2;
    } else {
        const double xi = a.dipoleMoment > 0 ? inductionFactor(a, b) : inductionFactor(b, a);
        wellDepth_ *= xi * xi;
        diameter_ *= std::pow(xi, -1.0 / 6);
    }
}

CollisionRatios Collision::ratios(double T) const {
    const double reducedT = T / wellDepth_;
    const double o11 = omega11(reducedT, reducedDipole_);
    const double o12 = omega12(reducedT, reducedDipole_);
    return {.A = omega22(reducedT, reducedDipole_) / o11,
            .B = (5 * o12 - 4 * omega13(reducedT, reducedDipole_)) / o11,
            .C = o12 / o11};
}

double Collision::diffusion(double T) const {
    const double crossSection =
        pi * diameter_ * diameter_ * omega11(T / wellDepth_, reducedDipole_);
    return 3.0 / 16 * std::sqrt(2 * pi * cube(boltzmann * T) / reducedMass_) /
           (gas::standardAtmosphere * crossSection);
}

double Collision::viscosity(double T) const {
    const double crossSection =
        pi * diameter_ * diameter_ * omega22(T / wellDepth_, reducedDipole_);
    return 5.0 / 16 * std::sqrt(2 * pi * reducedMass_ * boltzmann * T) / crossSection;
}

double Collision::thermalDiffusionRatio(double T) const {
    const auto [A, B, C] = ratios(T);
    return 7.5 * (2 * A + 5) * (6 * C - 5) / (A * (16 * A - 12 * B + 55)) * massContrast_;
}

double rotationalHeatCapacity(const Molecule& molecule) {
    if (molecule.geometry == Geometry::atom) return 0;
    return molecule.geometry == Geometry::linear ? 1 : 1.5;
}

double internalHeatCapacity(const Gas& gas, double cp) {
    if (gas.molecule.geometry == Geometry::atom) return 0;
    return std::max(cp * gas.molarMass / gas::gasConstant - 2.5, 0.01);
}

double rotationalRelaxationGrowth(const Molecule& molecule, double T) {
    return parkerFunction(molecule.wellDepth, 298) / parkerFunction(molecule.wellDepth, T);
}

// Mason and Monchick's split into translation, rotation and vibration, in Warnatz's form.
double conductivity(const Gas& gas, double T, double cp) {
    const Collision self(gas, gas);
    const double rotation = rotationalHeatCapacity(gas.molecule);
    const double vibration = internalHeatCapacity(gas, cp) - rotation;
    const double Z =
        gas.molecule.rotationalRelaxation * rotationalRelaxationGrowth(gas.molecule, T);
    const double f = 1.2 * self.ratios(T).A;  // rho D / eta
    const double q = 2 / pi * (2.5 - f) / (Z + 2 / pi * (5 * rotation / 3 + f));
    return self.viscosity(T) * gas::gasConstant / gas.molarMass *
           (2.5 * (1.5 - q * rotation) + f * (1 + q) * rotation + f * vibration);
}

}  // namespace transport
