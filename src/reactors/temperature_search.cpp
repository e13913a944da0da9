// Type 31: steps of 50 K find a change of sign of the enthalpy balance, and bisection its root.
#include "reactors/temperature_search.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kinetics/thermodynamics.h"
#include "reactors/march.h"
#include "reactors/plug_flow.h"

namespace reactors {

namespace {

constexpr double rangeStep = 50;            // K
constexpr double lowestTrial = 50;          // K
constexpr double highestTrial = 6000;       // K
constexpr double negligibleSurplus = 1e-8;  // cal/g
constexpr int maxBisections = 100;

void announce(std::string_view text, int margin = 3) {
    for (int line = 0; line < margin; ++line) run::ZLKR_WARNING("");
    run::ZLKR_WARNING(text);
    for (int line = 0; line < margin; ++line) run::ZLKR_WARNING("");
}

/// Runs the reactor at T. Returns the inlet's enthalpy less the outlet's, cal/g, which is
/// positive when T is too low.
double enthalpySurplus(Unit& unit, double T) {
    if (T < lowestTrial || T > highestTrial) {
        unit.fail("No temperature between 50 and 6000 K closes the enthalpy balance");
    }
    unit.inlet.T = T;
    const auto reactor = makePlugFlow(unit);
    march(*reactor);
    kinetics::CALC(unit.run.scheme, unit.run.state);
    return unit.inlet.HIN - kinetics::CPMIX(unit.run.scheme, reactor->state.Y, unit.run.state.H);
}

/// Two temperatures around the solution; both the same if a trial has hit it.
struct Bracket {
    double cold;
    double hot;
};

Bracket findBracket(Unit& unit, double T) {
    const double step = enthalpySurplus(unit, T) > negligibleSurplus ? rangeStep : -rangeStep;
    for (;; T += step) {
        announce("Change sign range searching ");
        const double surplus = enthalpySurplus(unit, T + step);
        if (std::abs(surplus) <= negligibleSurplus) return {T + step, T + step};
        if (surplus * step < 0) return {std::min(T, T + step), std::max(T, T + step)};
    }
}

/// The hot end is kept as a whole number of kelvins, so the result is good to 1 K at best.
double bisect(Unit& unit, const Bracket& bracket, double width) {
    announce("Starting bisection method ");
    double base = std::trunc(bracket.hot);
    double half = (bracket.cold - bracket.hot) / 2;
    for (int pass = 1;; ++pass) {
        const double surplus = enthalpySurplus(unit, base + half);
        if (surplus <= 0) base = std::trunc(base + half);
        const bool found = std::abs(surplus) <= 1e-10 || std::abs(half) < width;
        half /= 2;
        if (found) return base + half;
        if (pass == maxBisections) run::fail("Too many iterations in Bisection ");
        announce(records::formatted<"('Bisection method iteration n. ',I5)">(pass));
    }
}

}  // namespace

void searchTemperature(Unit& unit) {
    const run::ReactorParameters& given = unit.run.units.RP.at(unit.number);
    const int outputSteps = unit.parameters.NPAS;
    unit.parameters.TYPE = ReactorType::isothermalPlugFlow;
    unit.parameters.NPAS = 1;
    unit.tolerancesGiven = true;
    unit.LTSEARCH = true;

    const Bracket bracket = findBracket(unit, given.TEST >= 0.001 ? given.TEST : given.TEMP + 500);
    const double width = given.PHMI > 0.001 ? given.PHMI : 5;
    unit.inlet.T = bracket.cold == bracket.hot ? bracket.hot : bisect(unit, bracket, width);
    announce("Found solution in bisection method ", 2);

    unit.parameters.NPAS = outputSteps;
    unit.LTSEARCH = false;
}

}  // namespace reactors
