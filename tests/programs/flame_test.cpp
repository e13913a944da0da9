// Flames through the two programs: their speeds against the reference, and how a run ends.
#include <gmock/gmock.h>

#include "support/files.h"
#include "support/flame_runs.h"
#include "support/reactor_runs.h"
#include "support/solver_runs.h"

namespace {

using namespace support;
using testing::HasSubstr;

/// The shared case for a row of flame.csv.
std::string keywordsFor(const CsvRow& row) {
    const std::string fuel = row.text("composition").starts_with("CH4") ? "ch4" : "h2";
    const std::string transport = row.text("transport") == "mixture-averaged" ? "mix" : "multi";
    std::string keywords = sharedCase("flame-" + fuel + "-air-" + transport + ".inp");
    if (row.text("mechanism") == "gri30") return keywords;
    keywords = replaced(keywords, "REAC H2 0.295858\nREAC O2 0.147929\nREAC N2 0.556213",
                        "REAC H2 2\nREAC O2 1\nREAC AR 5");
    keywords = replaced(keywords, "PROD H2O 0.347222\nPROD N2 0.652778", "PROD H2O 2\nPROD AR 5");
    return replaced(keywords, "FLRT 0.19", "FLRT 0.27");
}

class FlameSpeed : public testing::TestWithParam<int> {};

TEST_P(FlameSpeed, IsWithinTwoPercentOfTheReference) {
    SKIP_WITHOUT_SHARED_DATA();
    const ScratchFolder folder;
    const CsvRow row = readCsv(dataFile("reference/flame.csv")).at(GetParam());
    const std::string scheme = compileSharedMechanism(row.text("mechanism"));
    prepareFlame(keywordsFor(row));
    const ProgramRun run = runProgram("zelkor", scheme + " case.dat");
    ASSERT_EQ(run.status, 0) << run.console;
    const PrintedFlame flame = readPrintedFlame();
    EXPECT_NEAR(flame.speed / row.number("converged_speed_cm/s"), 1.0, 0.02);
    EXPECT_NEAR(flame.outletTemperature / row.number("T_equilibrium_K"), 1.0, 0.05);
    EXPECT_THAT(run.console, Not(HasSubstr("requires more mesh points")));
    EXPECT_THAT(readFile("case.RIS"), HasSubstr(" LAMINAR PREMIXED FLAMES\n"));
}

INSTANTIATE_TEST_SUITE_P(Row, FlameSpeed, testing::Range(0, 5));

/// A flame far from the shared cases, started from their rough guess.
struct DistantFlame {
    const char* name;
    const char* keywords;  ///< The shared case it changes.
    std::string_view from, to;
    double slowest, fastest;  ///< cm/s: a wide band around published speeds.
};

// Lean and rich mixtures and high pressure move and thin the front, away from the guess.
TEST(FlameRun, ConvergesFarFromTheGuessOfItsCase) {
    SKIP_WITHOUT_SHARED_DATA();
    const ScratchFolder folder;
    const std::string scheme = compileSharedMechanism("gri30");
    const DistantFlame flames[] = {
        {"lean methane", "flame-ch4-air-mix.inp",
         "REAC CH4 0.095057\nREAC O2 0.190114\nREAC N2 0.714829\n"
         "PROD CO2 0.095057\nPROD H2O 0.190114\nPROD N2 0.714829",
         "REAC CH4 0.059289\nREAC O2 0.197628\nREAC N2 0.743083\n"
         "PROD CO2 0.059289\nPROD H2O 0.118577\nPROD O2 0.079051\nPROD N2 0.743083",
         8, 14},
        {"methane at 10 atm", "flame-ch4-air-mix.inp", "PRES 1.0", "PRES 10.0", 9, 17},
        {"rich hydrogen", "flame-h2-air-mix.inp",
         "REAC H2 0.295858\nREAC O2 0.147929\nREAC N2 0.556213\n"
         "PROD H2O 0.347222\nPROD N2 0.652778",
         "REAC H2 0.557621\nREAC O2 0.092937\nREAC N2 0.349442\n"
         "PROD H2O 0.204918\nPROD H2 0.409836\nPROD N2 0.385246",
         180, 270},
    };
    for (const auto& [name, keywords, from, to, slowest, fastest] : flames) {
        SCOPED_TRACE(name);
        prepareFlame(replaced(sharedCase(keywords), from, to));
        const ProgramRun run = runProgram("zelkor", scheme + " case.dat");
        ASSERT_EQ(run.status, 0) << run.console;
        EXPECT_THAT(run.console, Not(HasSubstr("requires more mesh points")));
        const double speed = readPrintedFlame().speed;
        EXPECT_GT(speed, slowest);
        EXPECT_LT(speed, fastest);
    }
}

TEST(FlameRun, FailsWithAMessageOnTheConsole) {
    SKIP_WITHOUT_SHARED_DATA();
    const ScratchFolder folder;
    const std::string scheme = compileSharedMechanism("h2o2");
    const std::string keywords = keywordsFor(readCsv(dataFile("reference/flame.csv")).at(3));
    const std::string cases[][3] = {
        {replaced(keywords, "PRES 1.0", "PRES -1"), "", "\"PRES\" MUST BE POSITIVE"},
        {replaced(keywords, "IRET 5", "IRET 0"), "", "RETIREMENT AGES MUST BE POSITIVE"},
        {replaced(keywords, "TIME 50", "TIME 0"), "", "DID NOT CONVERGE"},
        {"RSTR\n" + keywords, "", "NOT A SOLUTION ON RESTART FILE"},
        {keywords, " restart", "RESTART.BIN IS MISSING"},
    };
    for (const auto& [text, arguments, message] : cases) {
        prepareFlame(text);
        const ProgramRun run = runProgram("zelkor", scheme + " case.dat" + arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.console, HasSubstr(message));
        EXPECT_THAT(readFile("premix.out"), HasSubstr(message));
        EXPECT_FALSE(std::filesystem::exists("RESTART.BIN"));
    }
}

// The tables of the SENS species go to soot5.ris when a SOOT file is on the command line, and
// else to the default file of its unit, which exists only once something is written to it.
TEST(FlameRun, PrintsReactionSensitivitiesBesideTheSootReportsOrInTheirUnitsDefaultFile) {
    const ScratchFolder folder;
    const std::string scheme = compileExampleScheme("hydrogen");
    writeFile("tran.dat", readFile(sourceFile("examples/flame/tran.dat")));
    writeFile("case.dat",
              "SENS 1\nSTREA 1 TEMP 300 PRES 1 RATE 1.0 MOLE N2 1.0\nSEQUE REACT 1\n"
              "EQUIP REACT 1 TYPE 11 INPU 1\nEOF\n");
    const std::string flame =
        "BURN\nTGIV\nMOLE\nPRES 1\nFLRT 0.2\nXEND 0.5\nNPTS 6\nTEMP 0 300\nTEMP 0.1 1500\n"
        "TEMP 0.5 2300\nREAC H2 0.3\nREAC O2 0.15\nREAC N2 0.55\nPROD H2O 0.35\nPROD N2 0.65\n";
    const struct {
        const char* keywords;
        const char* arguments;
        const char* tables;  ///< The file that holds them, if any.
        const char* absent;
    } cases[] = {{"SENS OH\nEND\n", "", "fort.79", "soot5.ris"},
                 {"SENS OH\nEND\n", " unused.soot", "soot5.ris", "fort.79"},
                 {"END\n", "", nullptr, "fort.79"}};
    for (const auto& [keywords, arguments, tables, absent] : cases) {
        SCOPED_TRACE(std::string(keywords) + arguments);
        for (const char* name : {"fort.79", "soot5.ris"}) std::filesystem::remove(name);
        writeFile("premix.inp", flame + keywords);
        const ProgramRun run = runProgram("zelkor", scheme + " case.dat" + arguments);
        ASSERT_EQ(run.status, 0) << run.console;
        if (tables != nullptr) {
            ASSERT_TRUE(std::filesystem::exists(tables));
            const std::string text = readFile(tables);
            EXPECT_TRUE(text.starts_with(" REAZIONE            1\n  COORDINATA      OH  "))
                << text.substr(0, 80);
        } else {
            EXPECT_FALSE(std::filesystem::exists("soot5.ris"));
        }
        EXPECT_FALSE(std::filesystem::exists(absent));
        EXPECT_FALSE(readFile("case.SNY").empty());
    }
}

}  // namespace
