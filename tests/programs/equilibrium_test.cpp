// The equilibrium reactor through the programs: reference states, reports and failures.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>

#include "kinetics/composition.h"
#include "scheme_file/scheme_file.h"
#include "support/graphite.h"
#include "support/reactor_runs.h"

namespace {

using namespace support;
using testing::HasSubstr;

class Equilibrium : public testing::Test {
protected:
    static SolverRun run(const std::string& bin, const std::string& inlet,
                         const std::string& keywords) {
        return runSolver(bin, ReactorCase{inlet, "TYPE 12 " + keywords}.dat());
    }

    /// The one record of case.BDT.
    static ProfileRecord solve(const std::string& bin, const std::string& inlet,
                               const std::string& keywords) {
        const SolverRun result = run(bin, inlet, keywords);
        EXPECT_EQ(result.status, 0) << result.console;
        return readProfile().at(0);
    }

    static std::string inletOf(const CsvRow& row) {
        return fmt::format("TEMP {} PRES {} RATE 1 MOLE {}", row.text("T0_K"), row.text("P0_atm"),
                           row.text("composition"));
    }

    ScratchFolder folder;
};

TEST_F(Equilibrium, MatchesTheReferenceStates) {
    SKIP_WITHOUT_SHARED_DATA();
    for (const CsvRow& row : readCsv(dataFile("reference/equilibrium.csv"))) {
        const std::string& held = row.text("problem");
        SCOPED_TRACE(held + " " + row.text("composition"));
        const std::string bin = compileSharedMechanism(row.text("mechanism"));
        const kinetics::KINDATA scheme = kinetics::LEGGI(bin);
        const ProfileRecord result =
            solve(bin, inletOf(row), fmt::format("CON{} CON{}", held[0], held[1]));

        const bool entropy = held[0] == 'S';
        EXPECT_NEAR(result.temperature, row.number("T_K"), entropy ? 3 : 0.5);
        EXPECT_NEAR(result.pressure / row.number("P_atm"), 1, entropy ? 0.005 : 0.001);
        std::vector<double> X = result.massFractions;
        kinetics::FROM_OM_TO_X(scheme, X, X, kinetics::PMM_FROM_OM(scheme, X));
        for (int k = 0; k < scheme.NS(); ++k) {
            const std::string column = "X_" + scheme.NAMES[k];
            if (!row.fields.contains(column) || row.number(column) <= 1e-6) continue;
            EXPECT_NEAR(X[k] / row.number(column), 1, entropy ? 0.03 : 0.005) << column;
        }
    }
}

TEST_F(Equilibrium, MatchesTheReferenceDetonations) {
    SKIP_WITHOUT_SHARED_DATA();
    for (const CsvRow& row : readCsv(dataFile("reference/detonation.csv"))) {
        const ProfileRecord result =
            solve(compileSharedMechanism(row.text("mechanism")), inletOf(row), "CHAP TEST 2800");
        EXPECT_NEAR(result.temperature / row.number("T_K"), 1, 0.002);
        EXPECT_NEAR(result.pressure / row.number("P_atm"), 1, 0.002);
    }
}

TEST_F(Equilibrium, IsWhereAnAdiabaticReactorEnds) {
    const std::string bin = compileExampleScheme("hydrogen");
    const std::string inlet = "TEMP 1100 PRES 2 RATE 1 MOLE H2 2 O2 1 N2 6";
    const std::vector<std::pair<std::string, std::string>> pairs{{"CONU CONV", "TYPE 7 LENG 10"},
                                                                 {"CONH CONP", "TYPE 3 VOLU 50"}};
    for (const auto& [keywords, reactor] : pairs) {
        const ProfileRecord expected = solve(bin, inlet, keywords);
        ASSERT_EQ(runSolver(bin, ReactorCase{inlet, reactor}.dat()).status, 0);
        const ProfileRecord reached = readProfile().back();
        EXPECT_NEAR(reached.temperature, expected.temperature, 0.3);
        EXPECT_NEAR(reached.pressure / expected.pressure, 1, 2e-4);
        for (std::size_t k = 0; k < expected.massFractions.size(); ++k) {
            EXPECT_NEAR(reached.massFractions[k], expected.massFractions[k],
                        0.003 * expected.massFractions[k]);
        }
    }
}

TEST_F(Equilibrium, ReportsTheProductsAtTheirOwnTemperatureAndPressure) {
    const std::string bin = compileExampleScheme("hydrogen");
    const ProfileRecord result =
        solve(bin, "TEMP 500 PRES 3 RATE 1 MOLE H2 2 O2 1 AR 7", "CONU CONV TEMP 300 PRES 1");
    EXPECT_NEAR(result.pressure, 8.54, 0.01);
    EXPECT_NEAR(readNumberLines("case.DTM").back().at(4), result.pressure, 1e-3);

    const std::string report = readFile("case.RIS");
    EXPECT_THAT(report, HasSubstr("  Constant volume and energy problem: \n"));
    EXPECT_THAT(report, HasSubstr(fmt::format("\n    Infinity {:9.1f}", result.temperature)));
    EXPECT_THAT(report, testing::EndsWith("\n   \n   \n   \n\n\n"));
    // At constant volume the argon keeps its concentration.
    const auto argonAt = [&](std::size_t row) { return std::stod(report.substr(row + 20)); };
    EXPECT_NEAR(argonAt(report.rfind("    AR ")) / argonAt(report.find("    AR ")), 1, 1e-4);
}

TEST_F(Equilibrium, ReportsTheShareOfSolidCarbon) {
    SKIP_WITHOUT_SHARED_DATA();
    scheme_file::writeSchemeFile(
        "carbon.BIN", withGraphite(scheme_file::readSchemeFile(compileSharedMechanism("gri30"))));
    // Hot, thin methane falls apart into one mol of carbon and two of hydrogen.
    solve("carbon.BIN", "TEMP 1500 PRES 0.001 RATE 1 CH4 1", "CONT CONP");
    const std::string report = readFile("case.RIS");
    const auto after = [&](const std::string& label) {
        return std::stod(report.substr(report.find(label) + label.size()));
    };
    EXPECT_NEAR(after("% MOL GAS PHASE   ="), 66.67, 0.02);
    EXPECT_NEAR(after("% MOL SOLID PHASE ="), 33.33, 0.02);
    EXPECT_NEAR(after("% MASS GAS PHASE   ="), 25.15, 0.02);
    EXPECT_NEAR(after("% MASS SOLID PHASE ="), 74.85, 0.02);
}

TEST_F(Equilibrium, BadRequestsEndWithAMessageAndStatusOne) {
    const std::string bin = compileExampleScheme("hydrogen");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "needs CHAP or two of"},
        {"CONH", "must use one of CONP or CONV"},
        {"CHAP", "No equilibrium found"},
        {"CONT CONP CONV", "must use only one of"}};
    for (const auto& [keywords, message] : cases) {
        const SolverRun result = run(bin, "TEMP 300 PRES 1 RATE 1 N2 1", keywords);
        EXPECT_EQ(result.status, 1) << keywords;
        EXPECT_THAT(result.console, HasSubstr(message));
        EXPECT_TRUE(readProfile().empty());
    }
}

}  // namespace
