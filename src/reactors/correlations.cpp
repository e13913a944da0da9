// The Blasius and Dittus-Boelter correlations, and the pressure of a flow with friction.
#include "reactors/correlations.h"

#include <algorithm>
#include <cmath>

namespace reactors {

namespace {

constexpr double gasConstantSI = 8314.51;   // J/(kmol K)
constexpr double smallestDiameter = 1e-20;  // m

double reynoldsNumber(const Unit& unit) {
    return FAREY(unit.parameters.VISC, unit.GFLUX, unit.parameters.DIAM);
}

/// Coefficient of the film on the inside of a tube, kcal/(m2 s K).
double filmCoefficient(const Unit& unit) {
    const double molarHeatCapacity = unit.inlet.heatCapacity * unit.inlet.PMMIN;
    const double prandtl = molarHeatCapacity / (molarHeatCapacity + 2.5);  // Eucken
    const double conductivity = unit.inlet.heatCapacity * unit.parameters.VISC / prandtl;
    const double nusselt =
        0.023F * std::pow(reynoldsNumber(unit), 0.8F) * std::pow(prandtl, 0.3333F);
    return nusselt * conductivity / unit.parameters.DIAM;
}

}  // namespace

double FAREY(double VISC, double G, double D) {
    return G * D / VISC;
}

Friction FADROP(const Unit& unit) {
    const double P = unit.parameters.PRES * pascalsPerAtm;
    const double specificVolume = gasConstantSI * unit.parameters.TEMP / (P * unit.inlet.PMMIN);
    const double dynamicPressure = unit.GFLUX * unit.GFLUX * specificVolume;
    if (dynamicPressure > P)
        unit.fail("The flow is too fast for the tube: it is choked at the inlet");
    return {.FRIC = 0.079F * std::pow(reynoldsNumber(unit), -0.25), .ZETA0 = P + dynamicPressure};
}

double TROVAP(double MF, double G, double T, double W) {
    // The larger root of P^2 - MF P + G^2 R T / W = 0.
    const double discriminant = MF * MF - 4 * G * G * gasConstantSI * T / W;
    return (MF + std::sqrt(std::max(discriminant, 0.0))) / (2 * pascalsPerAtm);
}

Wall FAHEXT(const Unit& unit) {
    const run::ReactorParameters& p = unit.parameters;
    if (p.HEAT == 0 || p.DIAM <= smallestDiameter) return {};
    return {1 / (1 / p.HEAT + 1 / filmCoefficient(unit)), 4 / p.DIAM, p.TEST};
}

Wall sphericalWall(const Unit& unit, double diameter) {
    if (diameter <= smallestDiameter) return {};
    return {unit.parameters.HEAT, 6 / diameter, unit.parameters.TEST};
}

}  // namespace reactors
