// The reactors against conservation laws, and against closed forms for argon.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "kinetics/composition.h"
#include "kinetics/thermodynamics.h"
#include "scheme_file/scheme_file.h"
#include "support/reactor_runs.h"

namespace {

using namespace support;
using std::numbers::pi;
using testing::HasSubstr;
using testing::Not;

constexpr double atm = 101325;

class ReactorLaws : public IntegratorTest {
protected:
    std::vector<double> massFractionsOf(const StreamResult& stream) const {
        std::vector<double> Y;
        for (const std::string& name : scheme.NAMES) Y.push_back(stream.massFractions.at(name));
        return Y;
    }

    /// mol/g
    double atoms(const StreamResult& stream, int element) const {
        const std::vector<double> Y = massFractionsOf(stream);
        double sum = 0;
        for (int k = 0; k < scheme.NS(); ++k)
            sum += Y[k] * scheme.inverseWT[k] * scheme.species[k].EL[element];
        return sum;
    }

    /// cal/g
    double enthalpy(const StreamResult& stream) const {
        kinetics::REACSTATE state(scheme);
        state.T = stream.temperature;
        kinetics::CALC(scheme, state);
        return kinetics::CPMIX(scheme, massFractionsOf(stream), state.H);
    }

    /// J/(kg K)
    double gasConstant(const StreamResult& stream) const {
        return 8314.51 / kinetics::PMM_FROM_OM(scheme, massFractionsOf(stream));
    }

    double density(const StreamResult& stream) const {
        return stream.pressure * atm / (gasConstant(stream) * stream.temperature);
    }

    double energy(const StreamResult& stream) const {
        return enthalpy(stream) - gasConstant(stream) * stream.temperature / 4184;
    }

    StreamResult argonThrough(const std::string& conditions, const std::string& reactor) const {
        return outlet(bin, {conditions + " AR 1", reactor});
    }

    const std::string bin = compileExampleScheme("hydrogen");
    const kinetics::KINDATA scheme = kinetics::LEGGI(bin);
    const std::string mixture = "TEMP 1100 PRES 2 RATE 0.1 MOLE H2 2 O2 1 N2 12";
    const double argonMass = scheme.WT[*scheme.findSpecies("AR")];
    const double argonR = 8314.51 / argonMass;                       // J/(kg K)
    const double argonCp = 2.5 * kinetics::gasConstant / argonMass;  // kcal/(kg K)
};

TEST_P(ReactorLaws, EveryTypeConservesAtomsAndTheAdiabaticOnesEnergy) {
    enum Conserved { atomsOnly, alsoEnthalpy, alsoEnergy };
    const std::pair<std::string, Conserved> cases[] = {
        {"TYPE 1 VOLU 0.001", atomsOnly},
        {"TYPE 1 DIAM 0.05 LENG 2 DROP 1", atomsOnly},
        {"TYPE 2 VOLU 0.001 TEMP 1500 PRES 1", atomsOnly},
        {"TYPE 3 VOLU 0.001", alsoEnthalpy},
        {"TYPE 3 DIAM 0.1 LENG 1 DROP 1", alsoEnthalpy},
        {"TYPE 4 VOLU 0.001", atomsOnly},
        {"TYPE 5 VOLU 0.001", alsoEnthalpy},
        {"TYPE 6 LENG 0.01", atomsOnly},
        {"TYPE 7 LENG 0.01", alsoEnergy},
        {"TYPE 7 LENG 1.E7", alsoEnergy},
        {"TYPE 8 VOLU 0.001", alsoEnthalpy},
        {"TYPE 9 SHTY 4 VOLU 0.01", alsoEnthalpy},
        {"TYPE 9 SHTY 2 SHVE 1400 VOLU 0.001 SHBC 1 DIAM 0.1", atomsOnly},
        {"TYPE 31 VOLU 0.001", atomsOnly},
    };
    for (const auto& [reactor, conserved] : cases) {
        SCOPED_TRACE(reactor);
        const SolverRun result = run(bin, {mixture, reactor});
        ASSERT_EQ(result.streams.size(), 2) << result.console;
        const StreamResult& in = result.streams.at(1);
        const StreamResult& out = result.streams.at(2);
        EXPECT_GT(out.moleFractions.at("H2O"), 0.1);
        EXPECT_EQ(out.massFlow, in.massFlow);
        for (const int element :
             {scheme_file::hydrogen, scheme_file::oxygen, scheme_file::nitrogen}) {
            EXPECT_NEAR(atoms(out, element) / atoms(in, element), 1, 1e-6);
        }
        if (conserved == alsoEnthalpy) {
            EXPECT_NEAR(enthalpy(out), enthalpy(in), 0.005);
        } else if (conserved == alsoEnergy) {
            EXPECT_NEAR(energy(out), energy(in), 0.005);
            EXPECT_NEAR(density(out) / density(in), 1, 1e-7);
        }
    }
}

TEST_P(ReactorLaws, ATankTooStiffForItsSolversFailsRatherThanLoseEnthalpy) {
    for (const char* volume : {"88225.65", "1.E6", "1.E7"}) {
        const SolverRun result =
            run(bin, {.inlet = "TEMP 1050 PRES 10 RATE 1 MOLE H2 1.4 O2 0.5 N2 1.88",
                      .reactor = fmt::format("TYPE 5 VOLU {}", volume),
                      .tolerances = ""});
        if (result.streams.empty()) continue;
        EXPECT_NEAR(enthalpy(result.streams.at(2)), enthalpy(result.streams.at(1)), 0.3) << volume;
    }
}

TEST_P(ReactorLaws, AThirdBodyNamedOnOneSideOnlyGainsNoMass) {
    auto lopsided = scheme_file::readSchemeFile(compileExampleScheme("hydrogen"));
    for (auto& [NU, KNU] : lopsided.entries) {
        if (KNU == lopsided.ITHIRD && NU < 0) NU = 0;
    }
    scheme_file::writeSchemeFile("lopsided.BIN", lopsided);
    const ReactorCase batch{"TEMP 1200 PRES 1 RATE 1 MOLE H2 2 O2 1 N2 4", "TYPE 6 LENG 0.001"};
    EXPECT_NEAR(outlet("lopsided.BIN", batch).massFractions["THIRD"], 0, 1e-14);
}

TEST_P(ReactorLaws, IsothermalPressureDropFollowsTheClosedForm) {
    const double D = 0.02;
    const double L = 10;
    for (const double inletAtm : {1.0, 50.0}) {
        const double massFlow = 0.02 * inletAtm;
        const double P1 = inletAtm * atm;
        const double P2 =
            atm * argonThrough(fmt::format("TEMP 400 PRES {} RATE {}", inletAtm, massFlow),
                               "TYPE 1 DIAM 0.02 LENG 10 DROP 1 VISC 0.00003")
                      .pressure;
        const double G = massFlow / (pi * D * D / 4);
        const double friction = 0.079 * std::pow(G * D / 3e-5, -0.25);
        EXPECT_LT(P2, 0.95 * P1);
        EXPECT_NEAR((P1 * P1 - P2 * P2) /
                        (G * G * argonR * 400 * (4 * friction * L / D + 2 * std::log(P1 / P2))),
                    1, 1e-5);
    }
}

TEST_P(ReactorLaws, HeatExchangeFollowsTheClosedForms) {
    const double U = 0.02;
    const double D = 0.1;
    const double massFlow = 0.01;
    const double capacityFlow = massFlow * argonCp;

    const double prandtl = argonCp * argonMass / (argonCp * argonMass + 2.5);
    const double reynolds = 4 * massFlow / (pi * D * 1.8e-4);
    const double film = argonCp * 1.8e-4 / prandtl / D * 0.023 * std::pow(reynolds, 0.8) *
                        std::pow(prandtl, 0.3333);
    const double tube = std::exp(-pi * D * 2 / (1 / U + 1 / film) / capacityFlow);
    const double batch = std::exp(-6 * U / D * 0.05 / (atm / (argonR * 1000) * 0.6 * argonCp));
    const double tank = capacityFlow / (capacityFlow + U * pi * D * D);

    // What is left of the inlet's distance from the wall temperature, and the drop across the
    // outlet valve of a transient tank, which needs no tube.
    struct Case {
        std::string reactor;
        double left;
        double valveDrop = 0;
    };
    const Case cases[] = {
        {"TYPE 3 DIAM 0.1 LENG 2", tube}, {"TYPE 7 DIAM 0.1 LENG 0.05", batch},
        {"TYPE 5 DIAM 0.1", tank},        {"TYPE 5 VOLU 0.00052359878", tank},
        {"TYPE 8 DIAM 0.1", tank, 0.01},  {"TYPE 8 VOLU 0.00052359878 DROP 0.5", tank, 0.5}};
    for (const auto& [reactor, left, valveDrop] : cases) {
        SCOPED_TRACE(reactor);
        const SolverRun result =
            run(bin, {"TEMP 1000 PRES 1 RATE 0.01 AR 1", reactor + " HEAT 0.02 TEST 400"});
        EXPECT_THAT(result.console, Not(HasSubstr("Error in reactor")));
        const StreamResult& out = result.streams.at(2);
        EXPECT_NEAR(out.temperature, 400 + 600 * left, 0.01);
        if (valveDrop == 0) continue;
        // The valve passes the feed flow at `valveDrop` when the tank holds the inlet gas, so at
        // the steady state its drop is `valveDrop` times the squared inverse density ratio.
        const double densityRatio = out.pressure * 1000 / out.temperature;
        EXPECT_NEAR((out.pressure - 1 + valveDrop) * densityRatio * densityRatio, valveDrop,
                    1e-4 * valveDrop);
    }
}

TEST_P(ReactorLaws, AnAssignedProfileIsLinearAndDefaultsToTheInlet) {
    const std::string inlet = "TEMP 500 PRES 4 RATE 1";
    // So near DTMAX that the last step, which overshoots the outlet, may pass it.
    const StreamResult out = argonThrough(inlet, "TYPE 2 VOLU 1 TEMP 3899 PRES 1");
    EXPECT_NEAR(out.temperature, 3899, 1e-4);
    EXPECT_NEAR(out.pressure, 1, 1e-7);
    // The integral of the density (4 - 3 x) atm / (R (500 + 3399 x)) over x from 0 to 1.
    const double time = atm / argonR / 3399 * ((4 + 1500.0 / 3399) * std::log(3899.0 / 500) - 3);
    EXPECT_NEAR(reportedUnder("MOL. WEIGHT").back().at(0) / time, 1, 1e-5);

    // Likewise next to the lowest temperature of the equations, and to a pressure of zero.
    const StreamResult quenched = argonThrough(inlet, "TYPE 2 VOLU 1 TEMP 274 PRES 0.01");
    EXPECT_NEAR(quenched.temperature, 274, 1e-4);
    EXPECT_NEAR(quenched.pressure, 0.01, 1e-7);

    EXPECT_NEAR(argonThrough(inlet, "TYPE 2 VOLU 1 PRES 1").temperature, 500, 1e-9);
    EXPECT_NEAR(argonThrough(inlet, "TYPE 2 VOLU 1 TEMP 900").pressure, 4, 1e-9);
}

TEST_P(ReactorLaws, ShocksInArgonFollowThePerfectGasRelations) {
    const double T1 = 300;
    for (const double mach : {1.02, 1.2, 1.34, 1.5, 2.0, 3.0, 4.0, 6.0}) {
        SCOPED_TRACE(mach);
        const double M2 = mach * mach;
        const double P2 = (5 * M2 - 1) / 4;
        const double T2 = T1 * P2 * (M2 + 3) / (4 * M2);
        const std::string shock = fmt::format("TYPE 9 VOLU 0.001 SHVE {:.6f} SHTY ",
                                              mach * std::sqrt(argonR * T1 * 5 / 3));

        const StreamResult incident = argonThrough("TEMP 300 PRES 1 RATE 1", shock + "1");
        EXPECT_NEAR(incident.temperature / T2, 1, 1e-3);
        EXPECT_NEAR(incident.pressure / P2, 1, 1e-3);

        // Laboratory time runs slower by the density ratio, which needs the state ahead.
        argonThrough(fmt::format("TEMP {:.6f} PRES 1 RATE 1", T2), shock + "2");
        EXPECT_NEAR(reportedUnder("LAB. TIME").back().at(1) / 0.001, (M2 + 3) / (4 * M2), 2e-3);

        const double T5 = T1 * (3 * M2 - 1) * (M2 + 1) / (4 * M2);
        const SolverRun reflected = run(bin, {"TEMP 300 PRES 1 RATE 1 AR 1", shock + "3 JGRA 3"});
        EXPECT_NEAR(reflected.streams.at(2).temperature / T5, 1, 2e-3);
        EXPECT_NEAR(reflected.streams.at(2).pressure / (P2 * (6 * M2 - 2) / (M2 + 3)), 1, 2e-3);
    }
}

TEST_P(ReactorLaws, TheFlowBehindAShockKeepsItsMassMomentumAndEnergyFluxes) {
    const std::pair<std::string, double> cases[] = {
        {"N2 1", 425}, {"N2 1", 1000}, {"N2 1", 2120}, {"H2 2 O2 1 N2 20", 1600}};
    for (const auto& [gas, speed] : cases) {
        SCOPED_TRACE(fmt::format("{} at {} m/s", gas, speed));
        const SolverRun result = run(bin, {"TEMP 300 PRES 0.1 RATE 1 MOLE " + gas,
                                           fmt::format("TYPE 9 SHTY 1 SHVE {} VOLU 0.01", speed)});
        const StreamResult& ahead = result.streams.at(1);
        const StreamResult& behind = result.streams.at(2);
        const double massFlux = density(ahead) * speed;
        const double u = massFlux / density(behind);
        EXPECT_NEAR(reportedUnder("LAB. TIME").back().at(0), u, 0.02);
        EXPECT_NEAR((behind.pressure - ahead.pressure) * atm / (massFlux * (speed - u)), 1, 1e-4);
        EXPECT_NEAR((enthalpy(behind) - enthalpy(ahead)) * 4186 / (speed * speed - u * u), 0.5,
                    1e-4);
    }
}

TEST_P(ReactorLaws, ABoundaryLayerBringsTheGasToRestIsentropically) {
    const std::string shock = "TYPE 9 SHTY 1 SHVE 1000 DIAM 0.05 VISC 0.000023 VOLU 1";
    const StreamResult start = argonThrough("TEMP 300 PRES 0.01 RATE 1", shock);
    const double u = reportedUnder("LAB. TIME").back().at(0);
    const StreamResult end = argonThrough("TEMP 300 PRES 0.01 RATE 1", shock + " SHBC 1");
    EXPECT_NEAR(end.temperature, start.temperature + u * u / (2 * 4186 * argonCp), 0.05);
    EXPECT_NEAR(end.pressure / start.pressure, std::pow(end.temperature / start.temperature, 2.5),
                1e-3);
    EXPECT_NEAR(readProfile().back().position, 4.0, 0.05) << "the limiting separation, by hand";
}

TEST_P(ReactorLaws, TheTemperatureSearchClosesTheEnthalpyBalance) {
    // From below, from above, and onto a solution that a trial hits exactly.
    const std::pair<std::string, std::string> cases[] = {
        {mixture, "TEST 1200"}, {mixture, "TEST 2600"}, {"TEMP 300 PRES 1 RATE 0.1 AR 1", ""}};
    for (const auto& [inlet, start] : cases) {
        const SolverRun result = run(bin, {inlet, "TYPE 31 VOLU 0.001 NPAS 3 PHMI 0.1 " + start});
        ASSERT_THAT(result.console, HasSubstr("Found solution in bisection method"));
        const double oneKelvin = 0.4;
        EXPECT_NEAR(enthalpy(result.streams.at(2)), enthalpy(result.streams.at(1)), oneKelvin);
        EXPECT_EQ(reportedUnder("MOL. WEIGHT").size(), 1 + 3) << "only the last pass reports";

        const StreamResult isothermal = outlet(
            bin, {inlet,
                  fmt::format("TYPE 1 VOLU 0.001 TEMP {:.6f}", result.streams.at(2).temperature)});
        EXPECT_NEAR(result.streams.at(2).massFractions.at("OH"), isothermal.massFractions.at("OH"),
                    1e-8);
    }
}

TEST_P(ReactorLaws, ARecycleRoundATankChangesNothing) {
    const std::string tank =
        fmt::format("TYPE 4 TEMP 1100 PRES 2 VOLU 0.00001\n{}", tightTolerances);
    const StreamResult direct = outlet(bin, {mixture, tank});
    const SolverRun loop = runSolver(
        bin, fmt::format("IVODE {} CONVE MAXI 50 ERRO 0.000001\nSTREA 1 {}\n"
                         "SEQUE TEAR 4 MIXER 1 REACT 1 SPLIT 1 ENDLO\n"
                         "EQUIP MIXER 1 INPU 4 1 OUTP 2\nEQUIP SPLIT 1 INPU 3 OUTP 4 0.3 5 0.7\n"
                         "EQUIP REACT 1 INPU 2 OUTP 3 {}\n",
                         GetParam(), mixture, tank));
    ASSERT_EQ(loop.status, 0);
    EXPECT_NEAR(loop.streams.at(5).massFlow, 0.1, 1e-6);
    EXPECT_NEAR(loop.streams.at(5).massFractions.at("H2O") / direct.massFractions.at("H2O"), 1,
                1e-5);
    EXPECT_EQ(readProfile().size(), 1) << "only the last pass reports";
    EXPECT_THAT(readFile("case.NEW"), testing::StartsWith(" OMOUT\n !"));
}

INSTANTIATE_PER_INTEGRATOR(ReactorLaws);

}  // namespace
