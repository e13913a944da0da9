// The reactors against the results of an independent kinetics code.
#include <fmt/core.h>

#include <algorithm>

#include "support/reactor_runs.h"

namespace {

using namespace support;

class ReactorReference : public IntegratorTest {
protected:
    void SetUp() override { SKIP_WITHOUT_SHARED_DATA(); }

    static std::string schemeOf(const CsvRow& row) {
        const std::string name = row.text("mechanism");
        return std::filesystem::exists(name + ".BIN") ? name + ".BIN"
                                                      : compileSharedMechanism(name);
    }

    static std::string inletOf(const CsvRow& row, const std::string& T, const std::string& P,
                               double massFlow = 1) {
        // The colons of the composition are separators in a DAT file too.
        return fmt::format("TEMP {} PRES {} RATE {:.12f} MOLE\n{}", row.text(T), row.text(P),
                           massFlow, row.text("composition"));
    }

    static void expectComposition(const StreamResult& outlet, const CsvRow& row) {
        for (const auto& [column, text] : row.fields) {
            if (!column.starts_with("X_") || text.empty() || row.number(column) <= 1e-6) continue;
            EXPECT_NEAR(outlet.moleFractions.at(column.substr(2)) / row.number(column), 1, 0.01)
                << column;
        }
    }

    /// The outlet of the plug flow whose volume gives the residence time.
    StreamResult plugFlowOutlet(const std::string& scheme, const std::string& inlet, int type,
                                double time) const {
        double volume = time;
        for (int attempt = 0; attempt < 12; ++attempt) {
            const StreamResult result =
                outlet(scheme, {inlet, fmt::format("TYPE {} VOLU {:.12f} NPAS 1", type, volume)});
            const double ratio = time / reportedUnder("MOL. WEIGHT").back().at(0);
            if (std::abs(ratio - 1) < 1e-3) return result;
            volume *= ratio;
        }
        throw std::runtime_error("no volume gives the residence time");
    }
};

TEST_P(ReactorReference, IgnitionDelaysAndEndStates) {
    for (const CsvRow& row : readCsv(dataFile("reference/ignition.csv"))) {
        const std::string inlet = inletOf(row, "T0_K", "P0_atm");
        const std::string type =
            row.text("constant") == "volume" ? "TYPE 7 LENG" : "TYPE 9 SHTY 4 VOLU";
        SCOPED_TRACE(type + " " + inlet);
        const StreamResult end =
            outlet(schemeOf(row), {inlet, type + " " + row.text("end_time_s")});
        EXPECT_NEAR(timeToReach(row.number("T0_K") + 400) / row.number("delay_s"), 1, 0.002);
        EXPECT_NEAR(end.temperature, row.number("T_end_K"), 1.5);
        EXPECT_NEAR(end.pressure / row.number("P_end_atm"), 1, 1e-3);
    }
}

TEST_P(ReactorReference, IgnitionInAnAdiabaticPlugFlow) {
    for (const CsvRow& row : readCsv(dataFile("reference/ignition.csv"))) {
        if (row.text("constant") != "pressure") continue;
        const std::string inlet = inletOf(row, "T0_K", "P0_atm");
        SCOPED_TRACE(inlet);
        const StreamResult end = plugFlowOutlet(schemeOf(row), inlet, 3, row.number("end_time_s"));
        EXPECT_NEAR(timeToReach(row.number("T0_K") + 400) / row.number("delay_s"), 1, 0.002);
        EXPECT_NEAR(end.temperature, row.number("T_end_K"), 1.5);
    }
}

TEST_P(ReactorReference, ShortLivedTracesStayWithinTheirTolerance) {
    const std::string dat =
        fmt::format("IVODE {}\n", GetParam()) + sharedCase("ignition-pressure.dat");
    ASSERT_EQ(runSolver(compileSharedMechanism("gri30"), dat).status, 0);
    for (const ProfileRecord& record : readProfile()) {
        ASSERT_GT(std::ranges::min(record.massFractions), -1e-10) << "at " << record.time << " s";
    }
}

TEST_P(ReactorReference, AnIgnitionThatStartsBeneathTheTolerancesIsFollowed) {
    const std::pair<std::string, std::string> cases[] = {
        {"h2o2", "TEMP 1000 PRES 1 MOLE H2 2 O2 1 AR 7"},
        {"gri30", "TEMP 1000 PRES 1 MOLE C2H2 2 O2 2.5 N2 12.5"},
        {"dodecane", "TEMP 700 PRES 20 MOLE C12H26 1 O2 18.5 N2 69.56"}};
    for (const auto& [mechanism, inlet] : cases) {
        SCOPED_TRACE(inlet);
        const std::string bin = compileSharedMechanism(mechanism);
        const auto delayWith = [&, gas = inlet](std::string_view tolerances) {
            EXPECT_EQ(run(bin, {gas, "TYPE 7 LENG 0.1", "DTMAX 1500", "", tolerances}).status, 0);
            return timeToReach(1400);
        };
        const double exact = delayWith("RTOL 1.E-7 TOLM 1.E-24");
        EXPECT_NEAR(delayWith("RTOL 1.E-7 TOLM 1.E-12") / exact, 1, 5e-4);
        EXPECT_NEAR(delayWith("") / exact, 1, 0.02);
    }
}

TEST_P(ReactorReference, IsothermalPlugFlows) {
    for (const CsvRow& row : readCsv(dataFile("reference/isothermal.csv"))) {
        const std::string inlet = inletOf(row, "T_K", "P_atm");
        SCOPED_TRACE(inlet);
        expectComposition(plugFlowOutlet(schemeOf(row), inlet, 1, row.number("time_s")), row);
    }
}

TEST_P(ReactorReference, StirredTanks) {
    const std::string hotStart =
        "OMOUT\n! burnt gas\n"
        " H2O                       0.20000E+00\n"
        " N2                        0.80000E+00\n"
        " TEMPX                     0.24000E+04\n";
    for (const CsvRow& row : readCsv(dataFile("reference/stirred.csv"))) {
        const bool adiabatic = row.text("energy") == "adiabatic";
        ReactorCase tank{
            .inlet = inletOf(row, "T_in_K", "P_atm", row.number("mass_flow_g/s") / 1e3),
            .reactor = fmt::format("TYPE {} VOLU {:.9f}", adiabatic ? 5 : 4,
                                   row.number("volume_cm3") / 1e6),
            .omout = adiabatic ? hotStart : ""};
        SCOPED_TRACE(tank.inlet);
        const StreamResult result = outlet(schemeOf(row), tank);
        expectComposition(result, row);
        EXPECT_NEAR(result.temperature, row.number("T_K"), 1);
        EXPECT_NEAR(readProfile().at(0).time / row.number("residence_time_s"), 1, 1e-3);

        tank.omout = (adiabatic ? "OMOUT\n" : "") + readFile("case.NEW");
        EXPECT_NEAR(outlet(schemeOf(row), tank).temperature, row.number("T_K"), 1) << "restarted";
    }
}

TEST_P(ReactorReference, ATankConvergesWhereItsChemistryIsFastest) {
    const StreamResult result = outlet(compileSharedMechanism("gri30"),
                                       {.inlet = "TEMP 1500 PRES 97.82 RATE 1 MOLE NH3 1 O2 1 AR 5",
                                        .reactor = "TYPE 5 VOLU 2.211",
                                        .tolerances = ""});
    EXPECT_NEAR(result.temperature, 2888, 1);
}

INSTANTIATE_PER_INTEGRATOR(ReactorReference);

}  // namespace
