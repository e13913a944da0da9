// The mixer, the splitter and the separator.
#include "flowsheet/units.h"

#include <gmock/gmock.h>

#include "flowsheet/described_run.h"
#include "flowsheet/reports.h"
#include "records/fatal_error.h"

namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Mixer, BalancesTheEnthalpyAndTakesTheLastPressure) {
    DescribedRun run(
        "STREA 1 TEMP 300 PRES 3 RATE 1 N2 1 STREA 2 TEMP 1500 PRES 2 RATE 1 N2 1\n"
        "EQUIP MIXER 1 INPU 1 2 OUTP 1");
    flowsheet::MIXER(run, 1);
    // 3 T + T^2 / 2000 is the mean of 945 and 5625; 0.1 cal/g is 0.36 K.
    EXPECT_NEAR(run.stream(1).temperature, -3000 + std::sqrt(9e6 + 2000 * 3285), 0.36);
    EXPECT_EQ(run.stream(1).pressure, 2);
    EXPECT_EQ(run.stream(1).massFlow, 2);
}

TEST(Mixer, GivesUnknownInletsDefaultsAndSurvivesHavingNoFlow) {
    DescribedRun run(
        "STREA 1 TEMP 900 PRES 3 RATE 3 N2 1 STREA 2 PRES -1 RATE 1 AR 1\n"
        "EQUIP MIXER 1 INPU 1 2 OUTP 3 EQUIP MIXER 2 INPU 7 8 OUTP 4");
    flowsheet::MIXER(run, 1);
    EXPECT_EQ(run.stream(2).temperature, 300);
    EXPECT_EQ(run.stream(3).temperature, 300);
    EXPECT_EQ(run.stream(3).pressure, 1);
    EXPECT_THAT(run.stream(3).massFractions, ElementsAre(0, 0, 0.75, 0, 0, 0.25, 0, 0));
    flowsheet::MIXER(run, 2);
    EXPECT_EQ(run.stream(4).massFlow, 0);
}

TEST(Mixer, WeighsTwoEquationSootByVolumeFlow) {
    DescribedRun run(
        "SOOT 1 STREA 1 TEMP 900 PRES 1 RATE 1 AR 1 STREA 2 TEMP 300 PRES 1 RATE 1 AR 1\n"
        "EQUIP MIXER 1 INPU 1 2 7 OUTP 3");
    run.stream(1).soot = {4, 8};
    flowsheet::MIXER(run, 1);
    EXPECT_THAT(run.stream(3).soot, ElementsAre(DoubleEq(3), DoubleEq(6)));
}

TEST(Splitter, MayWriteOverItsOwnInlet) {
    DescribedRun run("STREA 1 TEMP 500 RATE 2 AR 1 EQUIP SPLIT 1 INPU 1 OUTP 1 0.25 2 0.75005");
    run.stream(1).soot = {4, 8};
    flowsheet::SPLIT(run, 1);
    EXPECT_EQ(run.stream(1).massFlow, 0.5);
    EXPECT_DOUBLE_EQ(run.stream(2).massFlow, 1.5001);
    EXPECT_EQ(run.stream(2).temperature, 500);
    EXPECT_THAT(run.stream(2).soot, ElementsAre(4, 8));
}

TEST(Separator, SumsRepeatedEntriesAndLeavesAnUnfedOutletEmpty) {
    DescribedRun run(
        "STREA 1 RATE 4 AR 1 N2 1 EQUIP SEPAR 1 INPU 1 OUTP 1 2 3\n"
        "FRAC 1 AR 0.25 AR 0.25 OTHER 0 FRAC 2 OTHER 1 AR 0.5");
    run.stream(1).soot = {4, 8};
    flowsheet::SEPARATOR(run, 1);
    EXPECT_EQ(run.stream(1).massFlow, 1);
    EXPECT_EQ(run.stream(1).massFractions[AR], 1);
    EXPECT_EQ(run.stream(2).massFlow, 3);
    EXPECT_DOUBLE_EQ(run.stream(2).massFractions[N2], 2.0 / 3);
    EXPECT_THAT(run.stream(2).soot, ElementsAre(4, 8));
    EXPECT_EQ(run.stream(3).massFlow, 0);
}

TEST(Dividers, RefuseFractionsThatDoNotSumToOne) {
    DescribedRun run(
        "EQUIP SPLIT 1 INPU 99 OUTP 1 0.5 2 0.5002\n"
        "EQUIP SEPAR 1 INPU 99 OUTP 1 FRAC 1 H2O 0.5 OTHER 1");
    testing::internal::CaptureStdout();
    EXPECT_THROW(flowsheet::SPLIT(run, 1), records::FatalError);
    EXPECT_THROW(flowsheet::SEPARATOR(run, 1), records::FatalError);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                AllOf(HasSubstr("OUTPUT STREAMS NOT BALANCED"), HasSubstr("COMPONENT  H2O ")));
}

TEST(StreamReport, ListsSpeciesAboveTheirTraceLevelAndTheNitrogenOxides) {
    DescribedRun run("STREA 1 RATE 1 MOLE NO 0.0001 O2 0.03 H2O 0.1 N2 0.8699 AR 1E-7 OH 1E-7");
    run.files.STR = {};
    flowsheet::writeStreamReport(run);
    const std::string& report = run.files.STR.contents();
    EXPECT_THAT(report,
                HasSubstr("\n            O2                 0.30000E-01      0.35398E-01\n"));
    EXPECT_THAT(report, AllOf(HasSubstr(" OH "), Not(HasSubstr(" AR ")), Not(HasSubstr("N. 99"))));
    EXPECT_THAT(report, HasSubstr("                    current    205.                227.\n"
                                  "                    @3% O2     205.                227.\n"
                                  "                    @6% O2     171.                190.\n"));
}

}  // namespace
