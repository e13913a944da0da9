// Defaults and checks of a reactor unit's parameters and inlet.
#include "reactors/unit.h"

#include <fmt/core.h>

#include <cmath>

#include "kinetics/thermodynamics.h"

namespace reactors {

namespace {

using run::ReactorParameters;

void announceProblem(int unit, std::string_view problem) {
    run::ZLKR_WARNING(records::formatted<"('Error in reactor n. ',I5)">(unit));
    run::ZLKR_WARNING(problem);
}

/// Tanks that have a wall but were given no diameter count as spheres of their volume.
bool derivesDiameter(ReactorType type) {
    return type == ReactorType::adiabaticTank || type == ReactorType::transientTank;
}

void dropUnusableOptions(ReactorParameters& p, int unit) {
    // The transient tank's DROP is that across its outlet valve, which needs no tube.
    if (p.DROP > 0 && p.TYPE != ReactorType::transientTank && (p.LENG <= 0 || p.DIAM <= 0)) {
        announceProblem(unit, "It is not possible to evaluate the pressure profile");
        p.DROP = 0;
    }
    if (p.HEAT > 0 && !derivesDiameter(p.TYPE) && (p.DIAM <= 0 || p.TEST <= 0)) {
        announceProblem(unit, "It is not possible to evaluate the heat losses");
        p.HEAT = 0;
    }
}

void defaultTo(double& parameter, double value) {
    if (parameter <= 0) parameter = value;
}

void applyDefaults(ReactorParameters& p) {
    defaultTo(p.RTOL, 1e-5);
    defaultTo(p.TOLM, 1e-8);
    defaultTo(p.TOLR, 1e-13);
    defaultTo(p.TOLT, 1e-3);
    defaultTo(p.VISC, 1.8e-4F);
    defaultTo(p.DROP, 0);
    defaultTo(p.HEAT, 0);
    if (p.NPAS < 1) p.NPAS = 5;
    if (p.TSTE == 0) p.TSTE = 50;
    if (p.PHMI == 0) p.PHMI = 1e-10F;
}

void chooseStartConditions(ReactorParameters& p, const run::Stream& feed) {
    if (p.TYPE == ReactorType::profilePlugFlow) p.TEMP = p.PRES = 0;  // These are the outlet's.
    if (p.TYPE == ReactorType::adiabaticTank && feed.temperature > 0) p.TEMP = 0;
    defaultTo(p.TEMP, feed.temperature);
    defaultTo(p.PRES, feed.pressure);
}

bool holdsGas(const kinetics::KINDATA& scheme, Values massFractions) {
    return kinetics::CPMIX(scheme, massFractions, scheme.WT) > 0;  // Their sum without THIRD.
}

void checkInlet(const Unit& unit) {
    const ReactorParameters& p = unit.parameters;
    if (!holdsGas(unit.run.scheme, unit.feed.massFractions)) {
        unit.fail(fmt::format("The inlet stream {} is empty", p.INPU));
    }
    if (unit.feed.massFlow < 0) unit.fail("The mass flow of the inlet stream is negative");
    if (p.TEMP <= 0) unit.fail("Neither the reactor nor its inlet has a positive TEMP");
    if (p.PRES <= 0) unit.fail("Neither the reactor nor its inlet has a positive PRES");
}

void writeHeading(run::RUNFILES& files, int unit) {
    for (records::TextFile* file : {&files.RIS, &files.SEL}) {
        file->write<"(5/,1X,10('*'),'REACTOR',I2,' ',10('*'),/)">(unit);
    }
}

}  // namespace

Inlet describeInlet(run::Run& run, Values massFractions, double T, double P) {
    const kinetics::KINDATA& scheme = run.scheme;
    const std::vector<double> zeros(scheme.NSP());
    Inlet gas{T, P, {massFractions.begin(), massFractions.end()}, zeros, zeros};
    kinetics::NORMALIZZA_VETTORE(scheme, gas.YIN);

    const double CTOT = P / (kinetics::gasConstantLitreAtm * T);
    gas.PMMIN = kinetics::PMM_FROM_OM(scheme, gas.YIN);
    gas.RHOIN = gas.PMMIN * CTOT;
    kinetics::FROM_OM_TO_X(scheme, gas.YIN, gas.X, gas.PMMIN);
    kinetics::FROM_X_TO_C(scheme, gas.X, gas.C, CTOT);

    run.state.T = T;
    kinetics::CALC(scheme, run.state);
    gas.HIN = kinetics::CPMIX(scheme, gas.YIN, run.state.H);
    gas.heatCapacity = kinetics::CPMIX_MOL(scheme, gas.X, run.state.CP) / gas.PMMIN;
    if (run.options.ISPKEY) gas.YKEYIN = gas.YIN[*run.options.ISPKEY];
    return gas;
}

Unit::Unit(run::Run& wholeRun, int unitNumber)
    : run(wholeRun),
      number(unitNumber),
      parameters(run.units.RP.at(number)),
      feed(run.stream(parameters.INPU)),
      fluxOutput(run, parameters.TYPE == ReactorType::temperatureSearch
                          ? ReactorType::isothermalPlugFlow
                          : parameters.TYPE) {
    ReactorParameters& p = parameters;
    dropUnusableOptions(p, number);
    tolerancesGiven = p.RTOL > 0 || p.TOLM > 0 || p.TOLR > 0 || p.TOLT > 0;
    applyDefaults(p);
    if (prints()) writeHeading(run.files, number);

    chooseStartConditions(p, feed);
    checkInlet(*this);
    inlet = describeInlet(run, feed.massFractions, p.TEMP, p.PRES);
    if (const double area = pi * p.DIAM * p.DIAM / 4; area > 0) GFLUX = feed.massFlow / area;
}

double Unit::specificResidenceTime(double volume) const {
    if (feed.massFlow == 0) fail("The inlet stream has no mass flow");
    return volume / feed.massFlow;
}

const run::StartState* Unit::takeStartState() {
    hasOmoutBlock = true;
    ++run.options.NOMOUT;
    const run::StartState* start = run.options.currentStartState();
    if (start && !holdsGas(run.scheme, start->massFractions)) {
        fail(fmt::format("OMOUT block {} holds no species of the scheme", run.options.NOMOUT));
    }
    return start;
}

void Unit::fail(std::string_view problem) const {
    announceProblem(number, problem);
    run::STOPPA(run::Outcome::failure);
}

}  // namespace reactors
