// Hands a unit's inlet to the equilibrium driver, and reports the result as one profile point.
#include "reactors/equilibrium_unit.h"

#include <string>

#include "equilibrium/driver.h"
#include "equilibrium/species_table.h"
#include "kinetics/thermodynamics.h"
#include "reactors/reports.h"
#include "reactors/step_output.h"

namespace reactors {

namespace {

using equilibrium::Result;

/// Only an exact 0 stands for the inlet's value here; a negative TEMP or PRES is an error.
equilibrium::Request requestOf(const Unit& unit) {
    const run::ReactorParameters& given = unit.run.units.RP.at(unit.number);
    return {.mode = unit.run.equilibriumMode,
            .YFEED = unit.inlet.YIN,
            .TFEED = given.TEMP != 0 ? given.TEMP : unit.feed.temperature,
            .PFEED = given.PRES != 0 ? given.PRES : unit.feed.pressure,
            .TESTIM = given.TEST,
            .PESTIM = given.CURV};
}

/// Litres per mol of the whole mixture, with the gas constant R in l atm/(mol K).
double molarVolume(const kinetics::KINDATA& scheme, const Result& result, double R) {
    const double gas = result.PHMOL1 * R * result.T / result.P;
    const double solid = result.PHMOL2 * scheme.WT.back() / (1000 * equilibrium::carbonDensity);
    return (gas + solid) / (result.PHMOL1 + result.PHMOL2);
}

/// Makes the equilibrium the run's reacting state.
ProfilePoint describeResult(run::Run& run, const Result& result) {
    constexpr double roundedGasConstant = 0.0821F;
    const kinetics::KINDATA& scheme = run.scheme;
    const double PMM = kinetics::PMM_FROM_OM(scheme, result.Y);
    kinetics::REACSTATE& gas = run.state;
    gas.T = result.T;
    gas.P = result.P;
    gas.CTOT = 1 / molarVolume(scheme, result, kinetics::gasConstantLitreAtm);
    gas.RHO = PMM / molarVolume(scheme, result, roundedGasConstant);
    kinetics::FROM_OM_TO_X(scheme, result.Y, gas.X, PMM);
    kinetics::FROM_X_TO_C(scheme, gas.X, gas.C, gas.CTOT);
    kinetics::CALC(scheme, gas);
    return {
        .T = gas.T, .P = gas.P, .RHO = gas.RHO, .PMM = PMM, .Y = result.Y, .X = gas.X, .C = gas.C};
}

void writePhases(run::Run& run, const Result& result, double PMM) {
    if (result.PHMOL2 <= 1.0e-5F) return;
    const double mols = result.PHMOL1 + result.PHMOL2;
    const double gasMass = std::max(PMM * mols - run.scheme.WT.back() * result.PHMOL2, 0.0);
    const double solidMass = 12 * result.PHMOL2;
    const double mass = gasMass + solidMass;
    records::TextFile& RIS = run.files.RIS;
    RIS.write<"('% MOL GAS PHASE   =',F7.3)">(100 * result.PHMOL1 / mols);
    RIS.write<"('% MOL SOLID PHASE =',F7.3,/)">(100 * result.PHMOL2 / mols);
    RIS.write<"('% MASS GAS PHASE   =',F7.3)">(100 * gasMass / mass);
    RIS.write<"('% MASS SOLID PHASE =',F7.3,/,/)">(100 * solidMass / mass);
}

void reportResult(Unit& unit, const Result& result) {
    run::Run& run = unit.run;
    const ProfilePoint point = describeResult(run, result);
    Selectivities yields(run.scheme);
    FASELE(unit, point.Y, yields);

    for (int line = 0; line < 3; ++line) run.files.RIS.list("   ");
    run.files.RIS.list("      detailed equilibrium conditions");
    run.files.RIS.list("      -------------------------------");
    writeEquilibriumPoint(unit, point, yields);
    writeProfileRecords(run, point, yields);
    SOOTIC(unit)->PSOOT(point, yields.percentConverted());  // Soot passes through unchanged.
    writePhases(run, result, point.PMM);
}

}  // namespace

void runEquilibrium(Unit& unit) {
    run::Run& run = unit.run;
    if (unit.prints()) {
        run.files.RIS.list("EQUILIBRIUM EVALUATION according ELEMPOT:  ");
        run.files.RIS.list(std::string(41, '*'));
        run.files.RIS.list();
        writeInitialConditions(unit, unit.inlet);
    }
    const Result result = equilibrium::EQDRIV(run.scheme, requestOf(unit), run.files.RIS);
    if (unit.prints()) reportResult(unit, result);
    run::STOPPA(run::Outcome::success);
}

}  // namespace reactors
