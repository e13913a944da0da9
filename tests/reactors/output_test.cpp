// What the reactors write, and how they end on input that they cannot use.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>

#include "support/reactor_runs.h"

namespace {

using namespace support;
using testing::HasSubstr;
using testing::Not;

const std::string ethane = "TEMP 1100 PRES 1 RATE 1 MOLE C2H6 1 H2O 1";
const std::string hydrogen = "TEMP 1100 PRES 1 RATE 1 MOLE H2 2 O2 1 N2 7";

class ReactorOutput : public IntegratorTest {};

TEST_P(ReactorOutput, TheReportHasItsLayoutAndExactlyNPASPoints) {
    const std::string bin = compileExampleScheme("hydrogen");
    outlet(bin, {"TEMP 500 PRES 2 RATE 3 N2 1", "TYPE 6 LENG 1 NPAS 10", "", "", ""});
    const auto points = reportedUnder("MOL. WEIGHT");
    ASSERT_EQ(points.size(), 1 + 10);
    EXPECT_EQ(points.back().at(0), 1.0);

    const std::string report = readFile("case.RIS");
    EXPECT_THAT(report, HasSubstr("\n\n\n\n\n\n\n **********REACTOR 1 **********\n\n"
                                  " ISOTHERMAL BATCH\n ****************\n\n ODE PARAMETERS\n\n"
                                  " RELATIVE    TOLERANCE  :   0.100E-04\n"));
    // Without a key species the name is blank and nothing is converted.
    EXPECT_THAT(
        report,
        HasSubstr("0.10000000E+01    500.0     2.000        1.3656                 28.01\n\n" +
                  std::string(45, ' ') + "CONVERSION\n" + std::string(37, ' ') + "0.000 %\n"));
}

TEST_P(ReactorOutput, EveryStepButTheFirstGetsARecordInEachProfile) {
    const std::string bin = compileExampleScheme("pyrolysis");
    ReactorCase tube{ethane, "TYPE 1 DIAM 0.5 LENG 5", "SPKEY C2H6\nRECOR C2H6 C2H4 CH4 RSTMX 0.1"};
    const std::size_t steps = occurrences(run(bin, tube).console, "Step n^");
    const auto profile = readProfile();
    const auto table = readNumberLines("case.DTM");
    ASSERT_EQ(profile.size(), steps - 1);
    ASSERT_EQ(table.size(), steps - 1);
    EXPECT_EQ(readNumberLines("case.CON").size(), steps - 1);
    EXPECT_GE(profile.back().position, 5);

    // Position, time, conversion, T, P; then X, Y, molar and carbon selectivity of each species.
    const std::vector<double>& last = table.back();
    ASSERT_EQ(last.size(), 5 + 4 * 3);
    const double inletEthane = 30.07 / (30.07 + 18.015);
    EXPECT_NEAR(last[2], 100 * (1 - last[8] / inletEthane), 0.02);
    EXPECT_NEAR(last[12], last[9] / 28.054 / ((inletEthane - last[8]) / 30.07), 2e-3);
    EXPECT_NEAR(last[15], 100 * last[12], 0.02);
    EXPECT_NEAR(last[16], 50 * last[13], 0.02);
    EXPECT_THAT(readFile("case.SEL"), HasSubstr("\n     C2H4     "));

    const auto marks = readNumberLines("case.RTM");
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0], table[0]);
    EXPECT_EQ(marks[1], *std::ranges::find_if(table, [](auto& row) { return row[1] >= 0.1; }));

    tube.reactor += " JGRA 3";
    EXPECT_THAT(run(bin, tube).console, Not(HasSubstr("Step n^")));
    EXPECT_TRUE(readProfile().empty());
}

TEST_P(ReactorOutput, TheReferenceProfileRunsOnFromUnitToUnit) {
    const SolverRun result = runSolver(
        compileExampleScheme("pyrolysis"),
        fmt::format(
            "IVODE {} STKEY 1 SPKEY C2H6\nSTREA 1 {}\nSTREA 3 TEMP 1100 PRES 1 RATE 2 N2 1\n"
            "SEQUE REACT 1 MIXER 1 REACT 2\nEQUIP MIXER 1 INPU 2 3 OUTP 4\n"
            "EQUIP REACT 1 TYPE 6 LENG 0.1 INPU 1 OUTP 2\n"
            "EQUIP REACT 2 TYPE 6 LENG 0.1 INPU 4 OUTP 5\n",
            GetParam(), ethane));
    ASSERT_EQ(result.status, 0);
    const auto overall = readNumberLines("case.prov");
    const auto own = readNumberLines("case.DTM");
    ASSERT_EQ(overall.size(), own.size());
    EXPECT_TRUE(std::ranges::is_sorted(overall, {}, [](auto& row) { return row[1]; }));
    EXPECT_GE(overall.back()[1], own.back()[1] + 0.099);
    // Dilution is no conversion: what is left is what the first unit left times what the second
    // did.
    const double leftByFirst = result.streams.at(2).massFractions.at("C2H6") /
                               result.streams.at(1).massFractions.at("C2H6");
    EXPECT_NEAR(100 - overall.back()[2], leftByFirst * (100 - own.back()[2]), 0.02);
}

TEST_P(ReactorOutput, PassingDTMAXEndsTheRunAndRecordsTheTime) {
    const std::string bin = compileExampleScheme("hydrogen");
    outlet(bin, {hydrogen, "TYPE 7 LENG 0.001"});
    const double delay = timeToReach(1500);

    const SolverRun stopped = run(bin, {hydrogen, "TYPE 7 LENG 0.001", "DTMAX 1500"});
    EXPECT_EQ(stopped.status, 0);
    EXPECT_THAT(stopped.console,
                HasSubstr("Integration Procedure Stops. Temperature higher than DTMAX"));
    EXPECT_TRUE(stopped.streams.empty());
    EXPECT_THAT(readNumberLines("case.TAU").at(0),
                testing::ElementsAre(1100, testing::DoubleNear(delay, 0.01 * delay)));
}

TEST_P(ReactorOutput, TanksStartFromTheirOwnBlockOrElseFromTheInlet) {
    const std::string bin = compileExampleScheme("hydrogen");
    outlet(bin, {hydrogen, "TYPE 8 VOLU 0.01"});
    const std::string burning = readFile("case.NEW");
    EXPECT_THAT(burning, HasSubstr("\n ROMXX "));

    const SolverRun result = runSolver(
        bin, fmt::format("IVODE {}\nSTREA 1 TEMP 300 PRES 1 RATE 1 MOLE H2 2 O2 1 N2 7\n"
                         "SEQUE REACT 1 REACT 2\nEQUIP REACT 1 TYPE 8 VOLU 0.01 INPU 1 OUTP 2\n"
                         "EQUIP REACT 2 TYPE 5 VOLU 0.01 INPU 1 OUTP 3\n{}",
                         GetParam(), burning));
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_GT(result.streams.at(2).temperature, 1500);
    EXPECT_NEAR(reportedUnder("OUTLET FLOW").back().at(1), 1, 2e-3);
    EXPECT_NEAR(result.streams.at(3).temperature, 300, 1e-3);
}

TEST_P(ReactorOutput, ARootWithNegativeRadicalsIsNoSteadyState) {
    // The pseudo-time is too short for ignition, so the solver starts next to the unburnt root.
    const SolverRun result =
        run(compileExampleScheme("hydrogen"), {hydrogen, "TYPE 4 VOLU 1 TSTE 1.E-9 NPAS 2"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(occurrences(result.console, "Convergence NOT reached."), 2);
    EXPECT_THAT(result.console, HasSubstr("Convergence FAILED!\n Try with greater TSTEP"));
}

TEST_P(ReactorOutput, AnOptionWithoutItsDataIsSwitchedOff) {
    const SolverRun result = run(compileExampleScheme("hydrogen"),
                                 {"TEMP 500 PRES 2 RATE 1 N2 1", "TYPE 3 VOLU 1 DROP 1 HEAT 1"});
    EXPECT_THAT(
        result.console,
        HasSubstr(
            " Error in reactor n.     1\n It is not possible to evaluate the pressure profile\n"
            " Error in reactor n.     1\n It is not possible to evaluate the heat losses\n"));
    EXPECT_EQ(result.streams.at(2).temperature, 500);
    EXPECT_EQ(result.streams.at(2).pressure, 2);
}

TEST_P(ReactorOutput, AFailureEndsTheRunWithAMessageAndNoOutlet) {
    const std::string bin = compileExampleScheme("hydrogen");
    const std::string still = "TEMP 1100 PRES 1 N2 1";
    const std::pair<ReactorCase, std::string> cases[] = {
        {{hydrogen, "TYPE 1 VOLU 1 INPU 7"}, "The inlet stream 7 is empty"},
        {{still, "TYPE 3 VOLU 1"}, "no mass flow"},
        {{still, "TYPE 8 VOLU 1"}, "no mass flow"},
        {{"PRES 1 RATE 1 N2 1", "TYPE 7 LENG 1"}, "has a positive TEMP"},
        {{"TEMP 900 N2 1", "TYPE 7 LENG 1"}, "has a positive PRES"},
        {{hydrogen, "TYPE 4"}, "The tank has no volume"},
        {{hydrogen, "TYPE 4 VOLU 1 TSTE -50"}, "TSTE is negative"},
        {{hydrogen, "TYPE 2 TEMP 1200"}, "needs a tube"},
        {{hydrogen, "TYPE 3 DIAM 0.01 LENG 1 DROP 1"}, "choked at the inlet"},
        {{"TEMP 400 PRES 1 RATE 0.02 AR 1", "TYPE 1 DIAM 0.02 LENG 45 DROP 1"},
         "uses up its pressure"},
        {{hydrogen, "TYPE 6 LENG -1"}, "time is negative"},
        {{hydrogen, "TYPE 5 VOLU 1", "", "OMOUT\n!\n TEMPX                     0.22000E+04\n"},
         "holds no species"},
        {{hydrogen, "TYPE 31 VOLU 1 TEST 9000"}, "closes the enthalpy balance"},
        {{hydrogen, "TYPE 9 SHTY 5 VOLU 1"}, "correct shock type must be furnished"},
        {{hydrogen, "TYPE 9 SHTY 3 VOLU 1"}, "shock velocity must be furnished"},
        {{hydrogen, "TYPE 9 SHTY 4 SHBC 1 VOLU 1"}, "diameter must be furnished"},
        {{hydrogen, "TYPE 9 SHTY 1 SHVE 700 VOLU 1"}, "less than mach 1"},
        {{hydrogen, "TYPE 9 SHTY 2 SHVE 700 VOLU 1"}, "Error evaluating theshock tube"},
        {{hydrogen, "TYPE 9 SHTY 2 SHVE 3000 VOLU 1"}, "Error evaluating theshock tube"},
        // The heat release chokes the flow behind this shock, where the equations are singular.
        {{"TEMP 300 PRES 1 RATE 1 MOLE H2 2 O2 1 N2 3", "TYPE 9 SHTY 1 SHVE 1600 VOLU 0.1"},
         "Error in reactor n.     1"},
    };
    for (const auto& [reactor, message] : cases) {
        const SolverRun result = run(bin, reactor);
        EXPECT_EQ(result.status, 1) << reactor.reactor;
        EXPECT_NE(result.console.find(message), std::string::npos) << message;
        EXPECT_TRUE(result.streams.empty());
    }
}

INSTANTIATE_PER_INTEGRATOR(ReactorOutput);

}  // namespace
