// The engine against the isentrope and the first law, and the course of its cycles.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kinetics/composition.h"
#include "kinetics/thermodynamics.h"
#include "support/reactor_runs.h"

namespace {

using namespace support;
using std::numbers::pi;
using testing::HasSubstr;

constexpr double atm = 101325;
constexpr double R = 8314.51;  // J/(kmol K)

/// One step, from case.CON and case.BDT.
struct Step {
    double angle, T, P, burnedT, burnedVolume, unburnedVolume, burnedMass, burnedFraction;
    std::vector<double> Y;
};

/// The slider-crank of all these tests, m3.
double volumeAt(double degrees) {
    const double angle = degrees * pi / 180;
    const double piston =
        0.05 * std::cos(angle) + std::sqrt(0.04 - std::pow(0.05 * std::sin(angle), 2));
    return pi * 0.08 * 0.08 / 4 * (0.1 / 11 + 0.25 - piston);
}

/// The heat, W, that "HEAT 0.05 TEST 500" gives to both zones.
double wallHeat(const Step& step) {
    const double area = pi * 0.08 * 0.08 / 4 + 4 * volumeAt(step.angle) / 0.08;
    const double flameRadius = std::cbrt(3 * step.burnedVolume / (2 * pi));
    const double unburnedShare = std::pow(0.024 / std::max(flameRadius, 0.024), 2);
    return 4186 * 0.05 * area * (500 - std::lerp(step.burnedT, step.T, unburnedShare));
}

class Engine : public IntegratorTest {
protected:
    static ReactorCase engine(const std::string& inlet, const std::string& more) {
        return {"PRES 1 RATE 1 MOLE " + inlet,
                "TYPE 10 DIAM 0.08 LENG 0.1 RODL 0.2 CRAT 12 RPMI 1500\n" + more};
    }

    static std::vector<Step> steps() {
        const std::vector<ProfileRecord> profile = readProfile();
        std::vector<Step> all;
        for (const std::vector<double>& line : readNumberLines("case.CON")) {
            if (line.size() != 10) continue;
            const ProfileRecord& exact = profile.at(all.size());
            all.push_back({exact.position, exact.temperature, exact.pressure, line[5], line[6],
                           line[7], line[8], line[9], exact.massFractions});
        }
        return all;
    }

    /// J/kg
    double energyOf(const std::vector<double>& Y, double T) const {
        kinetics::REACSTATE state(scheme);
        state.T = T;
        kinetics::CALC(scheme, state);
        return 4186 * kinetics::CPMIX(scheme, Y, state.H) - R * T / molarMass(Y);
    }

    double molarMass(const std::vector<double>& Y) const {
        return kinetics::PMM_FROM_OM(scheme, Y);
    }

    /// Follows mass and energy along the steps, with `heat` (W) entering at each.
    void expectBalances(const std::vector<Step>& path, const std::vector<double>& burnedY,
                        double (*heat)(const Step&) = nullptr) const {
        const auto unburnedMass = [&](const Step& step) {
            return step.P * atm * step.unburnedVolume * molarMass(step.Y) / (R * step.T);
        };
        const double mass = unburnedMass(path.front()) + path.front().burnedMass;
        const auto energy = [&](const Step& step) {
            return (mass - step.burnedMass) * energyOf(step.Y, step.T) +
                   (step.burnedT > 0 ? step.burnedMass * energyOf(burnedY, step.burnedT) : 0);
        };
        double supplied = 0;
        double worstError = 0;
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Step& from = path[i - 1];
            const Step& to = path[i];
            supplied -= (from.P + to.P) / 2 * atm * (volumeAt(to.angle) - volumeAt(from.angle));
            if (heat) supplied += (heat(from) + heat(to)) / 2 * (to.angle - from.angle) / 9000;
            ASSERT_NEAR((unburnedMass(to) + to.burnedMass) / mass, 1, 2e-4);
            ASSERT_NEAR((to.burnedVolume + to.unburnedVolume) / volumeAt(to.angle), 1, 2e-4);
            worstError = std::max(worstError, std::abs(energy(to) - energy(path[0]) - supplied));
        }
        const double heatOfCombustion = 1.4e6 * mass;
        EXPECT_LT(worstError, 1e-3 * heatOfCombustion);
    }

    const std::string bin = compileExampleScheme("hydrogen");
    const kinetics::KINDATA scheme = kinetics::LEGGI(bin);
    const std::string lean = " H2 1 O2 1 N2 3.76";
};

TEST_P(Engine, AMotoredCycleFollowsTheIsentropeAndReturnsToItsStart) {
    const StreamResult end = outlet(bin, engine("AR 1 TEMP 300", "NPAS 2"));
    EXPECT_NEAR(end.temperature, 300, 0.01);
    EXPECT_NEAR(end.pressure, 1, 1e-4);
    for (const Step& step : steps()) {
        const double compression = volumeAt(-180) / volumeAt(step.angle);
        ASSERT_NEAR(step.T / (300 * std::pow(compression, 2.0 / 3)), 1, 1e-3) << step.angle;
        ASSERT_NEAR(step.P / (compression * step.T / 300), 1, 1e-9);
    }
    const auto points = reportedUnder("MOL. WEIGHT");
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(points[1][0], 0.02, 1e-9);
    EXPECT_NEAR(points[1][2], std::pow(12, 5.0 / 3), 0.1);
}

TEST_P(Engine, AutoIgnitionClosesItsBalancesWithAndWithoutHeatLoss) {
    const StreamResult adiabatic = outlet(bin, engine("TEMP 450" + lean, "TETA 30"));
    EXPECT_LT(adiabatic.moleFractions.at("H2"), 1e-6);
    expectBalances(steps(), {});

    const StreamResult cooled =
        outlet(bin, engine("TEMP 450" + lean, "TETA 30 HEAT 0.05 TEST 500"));
    EXPECT_LT(cooled.temperature, adiabatic.temperature - 20);
    expectBalances(steps(), {}, wallHeat);
}

TEST_P(Engine, ASparkIgnitedCycleClosesItsBalances) {
    struct Case {
        std::string temperature, burning;
        bool knocks;
    };
    const std::vector<Case> cases{{"TEMP 300", "VFIA 170", false},
                                  {"TEMP 300", "VFIA 1 SPDI 0.002", false},
                                  {"TEMP 300", "VFIA 170 HEAT 0.05 TEST 500", false},
                                  {"TEMP 430", "VFIA 170", true}};
    for (const auto& [temperature, burning, knocks] : cases) {
        SCOPED_TRACE(temperature + " " + burning);
        const StreamResult end = outlet(bin, engine(temperature + lean, "SPAR -30 " + burning));
        EXPECT_EQ(end.moleFractions.at("H2") < 0.01, knocks);
        std::vector<Step> path = steps();
        std::erase_if(path, [](const Step& step) { return step.burnedT == 0; });
        EXPECT_GT(path.back().burnedFraction, 0.8);

        const std::string atSpark =
            fmt::format("TEMP {} PRES {} RATE 1 MOLE", path[0].T, path[0].P);
        run(bin, {atSpark + lean, "TYPE 12 CONH CONP"});
        const ProfileRecord burned = readProfile().at(0);
        EXPECT_NEAR(path[0].burnedT, burned.temperature, 0.5);
        expectBalances(path, burned.massFractions, burning.ends_with("500") ? wallHeat : nullptr);
    }
}

TEST_P(Engine, DefaultTolerancesGiveTheConvergedCycle) {
    SKIP_WITHOUT_SHARED_DATA();
    const std::string gri30 = compileSharedMechanism("gri30");
    const std::string methane = "TEMP 330 CH4 1 O2 2 N2 7.52";
    const std::vector<ReactorCase> cases{
        engine(methane, "CRAT 10 SPAR -20 VFIA 170"),  // The burned zone grows from nothing.
        engine(methane, "CRAT 10 SPAR -20 VFIA 0.3 SPDI 0.00001"),
        engine("TEMP 366 C3H8 0.74 O2 5 N2 18.8", "RPMI 640 TETA 60")};  // Traces of radicals.
    for (ReactorCase cycle : cases) {
        SCOPED_TRACE(cycle.reactor);
        const StreamResult converged = outlet(gri30, cycle);
        cycle.tolerances = "";
        const StreamResult usual = outlet(gri30, cycle);
        EXPECT_NEAR(usual.temperature / converged.temperature, 1, 1e-3);
        EXPECT_NEAR(usual.pressure / converged.pressure, 1, 1e-3);
    }
}

TEST_P(Engine, TheSparkLeavesTheInletAloneAndNeedsNoStepOutput) {
    const std::string burning = "SPAR -30 VFIA 170 HEAT 0.05 TEST 450";
    const SolverRun watched = run(bin, engine("TEMP 300" + lean, burning));
    const StreamResult silent = outlet(bin, engine("TEMP 300" + lean, burning + " JGRA 3"));
    EXPECT_NEAR(silent.pressure / watched.streams.at(2).pressure, 1, 1e-4);
    EXPECT_EQ(watched.streams.at(1).temperature, 300);
    EXPECT_EQ(watched.streams.at(1).massFractions.at("H2O"), 0);
}

TEST_P(Engine, EachChargeKeepsItsShareOfTheLastCycle) {
    const SolverRun result = run(bin, engine("TEMP 450" + lean, "NCIC 3 ENDG 0.2"));
    EXPECT_THAT(result.console, HasSubstr("Cycle n.   3"));
    EXPECT_THAT(readFile("case.NEW"), HasSubstr("ROMXX"));
    const std::vector<Step> path = steps();
    const int fuel = *scheme.findSpecies("H2");
    int restarts = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i].angle > path[i - 1].angle - 180) continue;
        ++restarts;
        EXPECT_NEAR(path[i].T, 450, 0.1);
        EXPECT_NEAR(path[i].Y[fuel] / path[0].Y[fuel], 0.8, 1e-5);
    }
    EXPECT_EQ(restarts, 2);
}

TEST_P(Engine, BurningTheWholeChargeIsARegularEnd) {
    for (const std::string burning : {"VFIA 40", "VFIA 40 JGRA 3", "VFIA 40 SPDI 0.002"}) {
        const SolverRun result = run(bin, engine("TEMP 300" + lean, "SPAR -10 " + burning));
        EXPECT_EQ(result.status, 0) << burning;
        EXPECT_THAT(result.console, HasSubstr("No more unburned"));
    }
}

TEST_P(Engine, RefusesAnEngineThatCannotRun) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"RPMI 0", "RPMI"},
        {"CRAT 1", "CRAT"},
        {"RODL 0", "RODL"},
        {"TETA 360", "TETA"},
        {"ENDG 1.5", "ENDG"},
        {"VFIA 60 TETA 170 SPAR -20", "SPAR"},
        {"VFIA 1 SPDI 0.002", "too little oxygen"}};
    for (const auto& [words, message] : cases) {
        const SolverRun result = run(bin, engine("H2 1 TEMP 300", words));
        EXPECT_EQ(result.status, 1) << words;
        EXPECT_THAT(result.console, HasSubstr(message));
    }
}

INSTANTIATE_PER_INTEGRATOR(Engine);

}  // namespace
