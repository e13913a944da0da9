// Whole runs of flowsheets: recycle loops, files and exit statuses.
#include <gmock/gmock.h>

#include "scheme_file/scheme_file.h"
#include "support/files.h"
#include "support/inert_scheme.h"
#include "support/reactor_runs.h"
#include "support/solver_runs.h"

namespace {

using support::occurrences;
using support::readFile;
using support::replaced;
using support::runProgram;
using testing::ContainsRegex;
using testing::HasSubstr;

/// Of the mixed gas, the separator passes on half the argon and all the nitrogen, and the
/// splitter returns 60 % of that.
constexpr const char* recycle = R"(TITLE LOOP
CONVE MAXI 200 ERRO 1.E-9
STREA 1 TEMP 300 PRES 2 RATE 1 AR 1
STREA 2 TEMP 1500 PRES 2 RATE 1 N2 1
SEQUE TEAR 6 MIXER 1 SEPAR 1 SPLIT 1 ENDLO
EQUIP MIXER 1 INPU 6 1 2 OUTP 3
EQUIP SEPAR 1 INPU 3 OUTP 4 5 FRAC 4 AR 0.5 OTHER 0 FRAC 5 AR 0.5 OTHER 1
EQUIP SPLIT 1 INPU 5 OUTP 6 0.6 7 0.4
)";

class Flowsheet : public testing::Test {
protected:
    Flowsheet() { scheme_file::writeSchemeFile("inert.BIN", support::inertScheme()); }

    static support::SolverRun solve(std::string_view dat) {
        return support::runSolver("inert.BIN", dat);
    }

private:
    support::ScratchFolder folder_;
};

/// In units of R K mol/g times kg/s.
double enthalpyFlow(const support::StreamResult& stream) {
    const double T = stream.temperature;
    return stream.massFlow * (stream.massFractions.at("AR") * 2.5 * T / 40 +
                              stream.massFractions.at("N2") * (3 * T + T * T / 2000) / 28);
}

TEST_F(Flowsheet, ARecycleLoopReachesTheAnalyticFlowAndClosesItsBalances) {
    auto run = solve(recycle);
    ASSERT_EQ(run.status, 0) << run.console;
    auto& s = run.streams;
    const auto flowOf = [&](int n, const char* name) {
        return s[n].massFlow * s[n].massFractions[name];
    };
    EXPECT_NEAR(flowOf(6, "AR"), 0.3 / 0.7, 1e-8);
    EXPECT_NEAR(flowOf(6, "N2"), 0.6 / 0.4, 1e-8);
    for (const char* name : {"AR", "N2"}) EXPECT_NEAR(flowOf(4, name) + flowOf(7, name), 1, 1e-8);
    const double mixerTolerance = s[3].massFlow * 0.1 / scheme_file::gasConstant;
    EXPECT_NEAR(enthalpyFlow(s[4]) + enthalpyFlow(s[7]), enthalpyFlow(s[1]) + enthalpyFlow(s[2]),
                mixerTolerance);
    EXPECT_EQ(s[7].pressure, 2);
    EXPECT_THAT(run.console, ContainsRegex("Convergence met for loop +1 "));
    EXPECT_THAT(readFile("case.RIS"), AllOf(testing::StartsWith(" DATA FILE: LOOP      \n"),
                                            HasSubstr("\n KINETIC SCHEME: INERT "),
                                            HasSubstr("*** Convergence met for loop")));
}

TEST_F(Flowsheet, ALoopThatDoesNotConvergeFailsAfterTheRunHasFinished) {
    const auto run = solve(replaced(recycle, "MAXI 200", "MAXI 3") + "SEQUE TEAR 1 ENDLO");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.console, ContainsRegex("Convergence not met for loop +1 "));
    EXPECT_THAT(run.console, ContainsRegex("Convergence met for loop +2 "));
    EXPECT_EQ(occurrences(run.console, "A LOOP STARTS NOW"), (3 + 1) + (1 + 1));
    EXPECT_EQ(run.streams.size(), 7U);
}

/// The tube is about as long as the ignition delay, and the recycled radicals shorten that: the
/// later a pass ignites, the earlier does the next. The figures are an independent calculation's.
TEST_F(Flowsheet, SubstitutionRoundAnIgnitingTubeSwingsFromPassToPass) {
    SKIP_WITHOUT_SHARED_DATA();
    const std::string scheme = support::compileSharedMechanism("gri30");
    const std::string dat = support::sharedCase("recycle.dat");
    const std::pair<const char*, double> carbonDioxide[] = {
        {"MAXI 0", 0.014356}, {"MAXI 5", 0.015134}, {"MAXI 6", 0.0046019}};
    for (const auto& [limit, massFraction] : carbonDioxide) {
        auto run = support::runSolver(scheme, replaced(dat, "MAXI 100", limit));
        EXPECT_EQ(run.status, 1) << limit;
        EXPECT_NEAR(run.streams[4].massFractions["CO2"] / massFraction, 1, 1e-3) << limit;
    }
}

TEST_F(Flowsheet, RefusedRunsSayWhyAndExitWithOne) {
    const std::string mixer = "STREA 1 AR 1 EQUIP MIXER 1 SEQUE MIXER 1 ";
    const std::pair<std::string, const char*> cases[] = {
        {"", "ERROR! NO SEQUENCE IN INPUT FILE"},
        {"EQUIP MIXER 1 SEQUE MIXER 1", "ERROR! NO STREAM IN INPUT FILE"},
        {mixer + "SOOT 1", "You must supply a SOOT file in the command line!"},
        {mixer + "SENS 2", "Wrong UNIT for sensitivity analysis!"},
        {mixer + "MIXER 1 SENS 1", "only a single reactor is required!"}};
    for (const auto& [dat, message] : cases) {
        const auto run = solve(dat);
        EXPECT_EQ(run.status, 1) << dat;
        EXPECT_THAT(run.console, HasSubstr(message));
    }
    const std::pair<const char*, const char*> commands[] = {
        {"inert.BIN", "Usage: ZELKOR BINfile DATfile [SOOTfile]"},
        {"inert.BIN none.dat", ">> Cannot find file none.dat"},
        {"case.dat case.dat", "Reading kinetic binary file..."}};
    for (const auto& [arguments, message] : commands) {
        const auto run = runProgram("zelkor", arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_THAT(run.console, HasSubstr(message));
    }
}

TEST_F(Flowsheet, AnInputFileIsNeverOverwritten) {
    support::writeFile("case.NEW", recycle);
    const auto run = runProgram("zelkor", "inert.BIN ./case.NEW");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.console, HasSubstr("would overwrite"));
    EXPECT_EQ(readFile("case.NEW"), recycle);
}

TEST_F(Flowsheet, AFullDiskIsFatalHoweverTheRunWouldHaveEnded) {
    const std::string scheme = support::compileExampleScheme("hydrogen");
    const std::string unit =
        "STREA 1 TEMP 1100 PRES 1 RATE 1 MOLE H2 1 O2 1 N2 4\n"
        "RECOR OH SEQUE REACT 1 EQUIP REACT 1 INPU 1 OUTP 2\n";
    const std::pair<const char*, const char*> cases[] = {
        {"TYPE 7 LENG 1.E-5", "case.SDM"},        {"TYPE 7 LENG 1.E-5 SENS 1", "case.SEN"},
        {"TYPE 7 LENG 1.E-5 SENS 2", "case.FLU"}, {"TYPE 7 LENG 1 DTMAX 1101", "case.TAU"},
        {"TYPE 7 LENG 1 DTMAX 1101", "case.STR"}, {"TYPE 12 CONT CONP", "case.RIS"}};
    for (const auto& [ending, file] : cases) {
        std::filesystem::remove(file);
        std::filesystem::create_symlink("/dev/full", file);
        support::writeFile("case.dat", unit + ending);
        const auto run = runProgram("zelkor", scheme + " case.dat");
        EXPECT_EQ(run.status, 1) << ending;
        EXPECT_THAT(run.console, HasSubstr(std::string("Cannot write file ") + file));
        std::filesystem::remove(file);
    }
    EXPECT_EQ(runProgram("zelkor", scheme + " case.dat").status, 0);
    EXPECT_EQ(runProgram("zelkor", scheme + " case.dat >/dev/full").status, 1);

    std::filesystem::remove("OrvFile.txt");
    std::filesystem::create_directory("OrvFile.txt");
    EXPECT_THAT(runProgram("zelkor", scheme + " case.dat").console,
                HasSubstr("Cannot create file OrvFile.txt"));
}

TEST_F(Flowsheet, AFloatingPointFaultEndsTheRunWithItsFilesFlushed) {
    const auto run =
        solve("STREA 1 AR 1 RATE 1E308 EQUIP MIXER 1 INPU 1 1 OUTP 2 SEQUE MIXER 1 ! overflows");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.console, AllOf(HasSubstr("MIXER..."), HasSubstr("Floating-point fault")));
    EXPECT_THAT(readFile("case.STR"), HasSubstr("! overflows"));
}

TEST_F(Flowsheet, TheValueOfSensChoosesTheAnalysisFile) {
    const auto run = solve(
        "! SENS 1 would give sensitivities\nSENS 2 STREA 1 TEMP 500 PRES 1 RATE 1 AR 1\n"
        "SEQUE REACT 1 EQUIP REACT 1 TYPE 6 VOLU 1 LENG 1 INPU 1 OUTP 2");
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(std::filesystem::exists("case.FLU"));
    EXPECT_FALSE(std::filesystem::exists("case.SNY"));
}

}  // namespace
