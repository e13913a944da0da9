// Mass, momentum and energy across a normal shock, and the boundary layer behind it.
#include "reactors/shock_relations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kinetics/constants.h"
#include "kinetics/thermodynamics.h"
#include "reactors/root_search.h"
#include "records/text.h"

namespace reactors {

namespace {

using run::ZLKR_WARNING;

/// The values of `SHTY`: which shock, and which state the unit's inlet stands for.
enum ShockType {
    incidentFromAhead = 1,
    incidentFromBehind = 2,
    reflectedFromAhead = 3,
    reflectedFromBehind = 4,
};

// An incident shock is sought by its volume ratio v, the density ahead over that behind. Unlike
// the temperature ratio, v fixes the state uniquely however weak the shock is.
constexpr double smallestVolumeRatio = 0.01;
constexpr double largestVolumeRatio = 1 - 1e-7;
constexpr double volumeRatioTolerance = 1e-10;

double square(double x) {
    return x * x;
}

/// The inlet mixture at any temperature.
class FrozenGas {
public:
    explicit FrozenGas(const Unit& unit) : run_(unit.run), inlet_(unit.inlet) {}

    /// J/kg
    double enthalpy(double T) const {
        return joulesPerKcal * kinetics::CPMIX(run_.scheme, inlet_.YIN, speciesAt(T).H);
    }

    double gamma(double T) const {
        const double cp = kinetics::CPMIX(run_.scheme, inlet_.YIN, speciesAt(T).CP);
        return cp / (cp - 1.987F / inlet_.PMMIN);
    }

    ShockSide side(double T, double P, double velocity) const {
        return {T, P, P * inlet_.PMMIN / (kinetics::shortGasConstantLitreAtm * T), velocity};
    }

private:
    const kinetics::REACSTATE& speciesAt(double T) const {
        run_.state.T = T;
        kinetics::CALC(run_.scheme, run_.state);
        return run_.state;
    }

    run::Run& run_;
    const Inlet& inlet_;
};

/// Density times velocity squared, over pressure: gamma times the Mach number squared.
double momentumRatio(const ShockSide& side) {
    return side.RHO * square(side.velocity) / (side.P * pascalsPerAtm);
}

constexpr std::string_view noSolution = "error evaluating shock tube initial conditions";

double rootOrStop(std::optional<double> root, std::string_view complaint = noSolution) {
    if (root) return *root;
    for (const std::string_view line : {std::string_view(), complaint, std::string_view()})
        ZLKR_WARNING(line);
    run::STOPPA(run::Outcome::failure);
}

/// The energy balance across an incident shock, divided by 1 - v to remove the root "no shock".
double energyDefect(const FrozenGas& gas, const Shock& shock) {
    const double v = shock.behind.velocity / shock.ahead.velocity;
    const double heating = gas.enthalpy(shock.behind.T) - gas.enthalpy(shock.ahead.T);
    return square(shock.ahead.velocity) * (1 + v) / 2 - heating / (1 - v);
}

Shock incidentShockInto(const Unit& unit, const FrozenGas& gas) {
    const ShockSide ahead = gas.side(unit.inlet.T, unit.inlet.P, unit.parameters.SHVE);
    const double gamma = gas.gamma(ahead.T);
    const double Q = momentumRatio(ahead);
    if (Q <= gamma) run::fail("shock wave speed is less than mach 1");

    const auto shockOf = [&](double v) {
        const double pressureRatio = 1 + Q * (1 - v);
        return Shock{.ahead = ahead,
                     .behind = gas.side(ahead.T * pressureRatio * v, ahead.P * pressureRatio,
                                        ahead.velocity * v)};
    };
    const double perfectGas = (gamma - 1 + 2 * gamma / Q) / (gamma + 1);
    const auto root = OREZ([&](double v) { return energyDefect(gas, shockOf(v)); },
                           {perfectGas, perfectGas / 10, volumeRatioTolerance, smallestVolumeRatio,
                            largestVolumeRatio});
    if (!root) unit.run.files.log().write<"(/,1X,A,/)">(noSolution);
    return shockOf(rootOrStop(root));
}

Shock incidentShockBefore(const Unit& unit, const FrozenGas& gas) {
    const double T2 = unit.inlet.T;
    const double P2 = unit.inlet.P;
    const double speed = unit.parameters.SHVE;
    const double q = momentumRatio(gas.side(T2, P2, speed));
    const auto shockOf = [&](double v) {
        const double inversePressureRatio = 1 - q * v * (1 - v);
        return Shock{
            .ahead = gas.side(T2 * inversePressureRatio / v, P2 * inversePressureRatio, speed),
            .behind = gas.side(T2, P2, speed * v)};
    };
    // Above q = 4 the pressure ahead reaches zero at the smaller root of q v (1 - v) = 1.
    const double largest = largestVolumeRatio * (q < 4 ? 1 : (1 - std::sqrt(1 - 4 / q)) / 2);
    const auto root = OREZ([&](double v) { return energyDefect(gas, shockOf(v)); },
                           {largest, largest / 10, volumeRatioTolerance, largest / 10, largest});
    return shockOf(rootOrStop(root, "Error evaluating theshock tube initial conditions"));
}

/// The temperature ratio across the reflected shock if the heat capacity were constant.
double perfectGasReflection(const Shock& incident, double gamma) {
    const double machSquared = momentumRatio(incident.ahead) / gamma;
    const double eta = incident.behind.RHO / incident.ahead.RHO;
    const double heating = (gamma - 1) * (eta - 1) * machSquared;
    const double P5overP1 = eta * ((eta - 1) * gamma * machSquared + eta) / (heating + eta);
    const double T5overT1 = 1 + heating * (P5overP1 - 1) / ((P5overP1 - eta) * eta);
    return T5overT1 * incident.ahead.T / incident.behind.T;
}

/// The reflected shock brings the gas behind the incident one to rest.
Shock reflect(const Shock& incident, const FrozenGas& gas) {
    const ShockSide& moving = incident.behind;
    const double w = incident.ahead.velocity - moving.velocity;  // Its speed in the tube.
    const double h2 = gas.enthalpy(moving.T);
    const auto pressureRatio = [&](double theta) {
        const double Qr = moving.RHO * w * w / (moving.P * pascalsPerAtm) + 1 + theta;
        return (Qr + std::sqrt(Qr * Qr - 4 * theta)) / 2;
    };
    int iteration = 0;
    const auto energyBalance = [&](double theta) {
        const double v = theta / pressureRatio(theta);
        const double defect = w * w / 2 * (1 + v) / (1 - v) + h2 - gas.enthalpy(theta * moving.T);
        ZLKR_WARNING(records::listed(++iteration, "                f = ", defect).substr(1));
        return defect;
    };

    const double start = perfectGasReflection(incident, gas.gamma(incident.ahead.T));
    const double theta = rootOrStop(OREZ(energyBalance, {start, start / 10, 1e-3F, 1}));
    const double v = theta / pressureRatio(theta);
    return {.ahead = incident.ahead,
            .behind = gas.side(theta * moving.T, pressureRatio(theta) * moving.P, w * v / (1 - v)),
            .reflected = true};
}

/// Mirels' limiting separation for a laminar boundary layer on a wall at the initial temperature.
double limitingSeparation(const Unit& unit, const FrozenGas& gas, const Shock& shock) {
    const auto viscosity = [&](double T) {
        return unit.parameters.VISC * std::pow(T / 300, 0.6756F);
    };
    const ShockSide& core = shock.behind;
    const ShockSide wall = gas.side(shock.ahead.T, core.P, 0);
    const double gamma = gas.gamma(wall.T);

    const double Z = std::pow(core.RHO * viscosity(core.T) / (wall.RHO * viscosity(wall.T)), 0.37F);
    const double W = core.RHO / shock.ahead.RHO;
    const double G = std::max((gamma + 1) / (gamma - 1), W);
    const double beta = 1.59F * Z * (1 + (1.796F + 0.802F * W) / (G * W - 1));
    return square(core.RHO * unit.parameters.DIAM / (4 * beta * wall.RHO)) * core.velocity *
           wall.RHO / (viscosity(wall.T) * (W - 1));
}

void checkParameters(const run::ReactorParameters& p) {
    const auto require = [](bool satisfied, std::string_view complaint) {
        if (!satisfied) run::fail(records::padded(complaint, 98));
    };
    require(p.SHTY >= incidentFromAhead && p.SHTY <= reflectedFromBehind,
            "ATTENTION: correct shock type must be furnished in INPUT DATA file");
    require(p.SHTY == reflectedFromBehind || p.SHVE >= 1e-20F,
            "ATTENTION: shock velocity must be furnished in INPUT DATA file");
    require(p.SHBC != 1 || p.DIAM >= 1e-20F,
            "ATTENTION: for boundary layer conditions shock tube diameter must be furnished");
}

void showHeading(const run::ReactorParameters& p) {
    if (p.SHTY >= reflectedFromAhead) {
        ZLKR_WARNING("REFLECTED SHOCK TUBE");
    } else if (p.SHBC == 1) {
        ZLKR_WARNING(" INCIDENT SHOCK TUBE with BOUNDARY LAYER CONDITIONS");
    } else {
        ZLKR_WARNING(" INCIDENT SHOCK TUBE with  NO BOUNDARY  LAYER CONDITIONS");
    }
    ZLKR_WARNING(std::string(43, '*'));
}

void showSummary(const Shock& shock) {
    const std::string gap(shock.reflected ? 10 : 5, ' ');
    const auto row = [&](std::string_view label, double ShockSide::*value) {
        ZLKR_WARNING(records::formatted<"(A,E12.5,A,E12.5)">(
            records::padded(label, 17), shock.ahead.*value, gap, shock.behind.*value));
    };
    ZLKR_WARNING(records::formatted<"(13X,'cond. before shock',3X,A)">(
        shock.reflected ? "cond. after  reflec. shock" : "cond. after shock"));
    row("T (K)", &ShockSide::T);
    row("p (atm)", &ShockSide::P);
    row("dens. (kg/m3)", &ShockSide::RHO);
    row("velocity (m/s)", &ShockSide::velocity);
}

Shock solveShock(const Unit& unit, const FrozenGas& gas) {
    switch (unit.parameters.SHTY) {
        case incidentFromAhead: return incidentShockInto(unit, gas);
        case incidentFromBehind: return incidentShockBefore(unit, gas);
        case reflectedFromAhead: return reflect(incidentShockInto(unit, gas), gas);
        default: return {.behind = gas.side(unit.inlet.T, unit.inlet.P, 0), .reflected = true};
    }
}

}  // namespace

Shock SCKIN(const Unit& unit) {
    checkParameters(unit.parameters);
    if (unit.prints()) showHeading(unit.parameters);
    const FrozenGas gas(unit);
    Shock shock = solveShock(unit, gas);
    if (unit.parameters.SHBC == 1 && !shock.reflected) {
        shock.SHLM = limitingSeparation(unit, gas, shock);
    }
    if (unit.prints()) showSummary(shock);
    return shock;
}

}  // namespace reactors
