// Both soot models through the programs.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <sstream>
#include <string>

#include "scheme_file/scheme_file.h"
#include "support/reactor_runs.h"

namespace {

using namespace support;
using testing::HasSubstr;

constexpr int twoEquation = 1;
constexpr int sectional = 2;
constexpr const char* richFeed = "TEMP 1600 PRES 5 RATE 0.001 C2H2 0.05 O2 0.005 AR 0.945";
constexpr const char* tank = "TYPE 4 VOLU 1.E-5";

class Soot : public IntegratorTest {
protected:
    Soot() {
        writeFile("1.soot", "");
        writeFile("2.soot", readFile(sourceFile("examples/soot-sectional/aromatics.soot")));
    }

    SolverRun runDat(int model, const std::string& dat) const {
        return runSolver(scheme, fmt::format("SOOT {} SPKEY C2H2\n{}", model, dat),
                         fmt::format("{}.soot", model));
    }

    SolverRun runReactor(int model, const std::string& reactor, const std::string& omout = {},
                         const std::string& feed = richFeed) const {
        const ReactorCase unit{feed, reactor, {}, omout, "RTOL 1.E-7 TOLM 1.E-12"};
        SolverRun result = runDat(model, unit.dat(GetParam()));
        EXPECT_EQ(result.status, 0) << reactor << ", model " << model;
        return result;
    }

    /// The amount of soot and the number of particles on a line of the reports, by default the
    /// last.
    static std::array<double, 2> reported(int model, int line = -1) {
        const auto lines = readNumberLines(model == twoEquation ? "soot1.ris" : "soot4.ris");
        const auto& values = lines.at(line < 0 ? lines.size() - 1 : line);
        if (model == twoEquation) return {values.at(3), values.at(4)};
        return {values.at(2), values.at(1)};
    }

    static void expectReported(int model, std::array<double, 2> expected, double tolerance,
                               int line = -1) {
        for (const int i : {0, 1}) {
            EXPECT_NEAR(reported(model, line)[i] / expected[i], 1, tolerance) << "model " << model;
        }
    }

    /// kmol/kg
    double sumOverMolarMasses(const std::vector<double>& massFractions) const {
        double sum = 0;
        const auto species = scheme_file::readSchemeFile(scheme).species;
        for (std::size_t k = 0; k < species.size(); ++k) sum += massFractions[k] / species[k].WT;
        return sum;
    }

    /// kmol/kg
    double atomsIn(const std::vector<double>& massFractions, int element) const {
        double atoms = 0;
        const auto species = scheme_file::readSchemeFile(scheme).species;
        for (std::size_t k = 0; k < species.size(); ++k) {
            if (const int count = species[k].EL[element]) {
                atoms += count * massFractions[k] / species[k].WT;
            }
        }
        return atoms;
    }

    const std::string scheme = compileExampleScheme("acetylene");
};

INSTANTIATE_PER_INTEGRATOR(Soot);

TEST_P(Soot, FormsInEveryKindOfReactor) {
    for (const int model : {twoEquation, sectional}) {
        for (const char* reactor :
             {"TYPE 1 VOLU 1.E-5", "TYPE 2 VOLU 1.E-5 TEMP 1800", "TYPE 3 VOLU 1.E-5", tank,
              "TYPE 5 VOLU 1.E-5", "TYPE 6 LENG 0.02", "TYPE 7 LENG 0.02",
              "TYPE 9 SHTY 4 VOLU 0.02",
              "TYPE 10 TEMP 600 RPMI 600 CRAT 3 RODL 0.2 NCIC 2 ENDG 0.1"}) {
            runReactor(model, reactor);
            const auto [amount, number] = reported(model);
            EXPECT_GT(amount, 1e-8) << reactor;
            EXPECT_THAT(std::log10(number), testing::DoubleNear(17, 3)) << reactor;
        }
        const auto widthOf = [](const char* file) {
            const auto lines = readNumberLines(file);
            return lines.empty() ? 0 : lines.back().size();
        };
        EXPECT_EQ(widthOf("soot1.ris"), model == twoEquation ? 9 : 5);
        EXPECT_EQ(widthOf("soot2.ris"), model == twoEquation ? 0 : 1 + 4 * 7);
        EXPECT_EQ(widthOf("soot3.ris"), model == twoEquation ? 0 : 7);
    }
}

TEST_P(Soot, TwoEquationsConserveTheAtomsInABatch) {
    runReactor(twoEquation, "TYPE 7 LENG 0.02");
    const auto profile = readProfile();
    const double density = reportedUnder("DENS [kg/m3]").at(0).at(3);
    for (const int element : {scheme_file::carbon, scheme_file::hydrogen, scheme_file::oxygen}) {
        const double inSoot =
            element == scheme_file::carbon ? reported(twoEquation)[0] / density : 0;
        const double fed = atomsIn(profile.front().massFractions, element);
        EXPECT_NEAR((atomsIn(profile.back().massFractions, element) + inSoot) / fed, 1, 1e-6);
    }
}

TEST_P(Soot, GasClassesAndParticlesAddUpToTheMassInABatch) {
    // In 20 ms the variance of the particles' mass grows to hundreds of times its squared mean. The
    // integrator must hold the balance far tighter than the figure checked.
    const ReactorCase batch{richFeed, "TYPE 6 LENG 0.02"};
    ASSERT_EQ(runDat(sectional, batch.dat(GetParam())).status, 0);
    const auto profile = readProfile();
    const ProfileRecord& fed = profile.front();
    const double density =
        fed.pressure / (0.0820578337034 * fed.temperature * sumOverMolarMasses(fed.massFractions));
    const double inParticles = readNumberLines("soot3.ris").back().at(2) / 6.0221367e26 / density;
    const double inClasses = readNumberLines("soot1.ris").back().at(1);
    const auto& left = profile.back().massFractions;
    const double inGas = std::accumulate(left.begin(), left.end(), 0.0);
    // The surface steps change a particle by masses of their own, such as 25.024 for C2H2 less H.
    EXPECT_NEAR((1 - inGas - inClasses) / inParticles, 1, 1e-4);
    EXPECT_NEAR(
        atomsIn(left, scheme_file::oxygen) / atomsIn(fed.massFractions, scheme_file::oxygen), 1,
        1e-7);
}

TEST_P(Soot, CoagulationAloneFollowsItsClosedForm) {
    writeFile("1.soot", "0 0 0 2 0 0 0\n1 1 1 1 1 1 1\n");
    const std::string start =
        fmt::format("OMOUT\n !\n {:25}1.\n {:25}1600.\n {:25}1.E-4\n {:25}1.E19\n", "AR", "TEMPX",
                    "LIND1", "LIND2");
    runReactor(twoEquation, "TYPE 8 VOLU 1.E9 LENG 0.01", start, "TEMP 1600 PRES 1 RATE 1 AR 1");
    const double time = readNumberLines("soot1.ris").back().at(0);
    const double k = 2 * 1.739e-12 * std::sqrt(1600) * std::pow(1e-4, 1.0 / 6);
    expectReported(twoEquation, {1e-4, std::pow(std::pow(1e19, -5.0 / 6) + 5 * k * time / 6, -1.2)},
                   1e-4);
}

TEST_P(Soot, PassesUnchangedThroughASplitterAndAMixer) {
    // The second reactor's first step shows what enters it; a second tank shows the same factors.
    writeFile("1.soot", "2 1 1 1 1 1 1\n1 1 1 1 1 1 1\n9 9 9 9 9 9 9\n9 9 9 9 9 9 9\n");
    for (const int model : {twoEquation, sectional}) {
        const SolverRun result = runDat(
            model,
            fmt::format("IVODE {0}\nSTREA 1 {1}\n"
                        "SEQUE REACT 1 REACT 3 SPLIT 1 MIXER 1 REACT 2\n"
                        "EQUIP REACT 1 {2} INPU 1 OUTP 2\nEQUIP REACT 3 {2} INPU 1 OUTP 7\n"
                        "EQUIP SPLIT 1 INPU 2 OUTP 3 0.3 4 0.7\nEQUIP MIXER 1 INPU 3 4 OUTP 5\n"
                        "EQUIP REACT 2 TYPE 6 LENG 1.E-6 INPU 5 OUTP 6\n",
                        GetParam(), richFeed, tank));
        ASSERT_EQ(result.status, 0);
        expectReported(model, reported(model, 0), 0, 1);
        expectReported(model, reported(model, 0), 1e-3, 2);
    }
}

TEST_P(Soot, ATransientTankReachesTheSteadyStateAndItsBlockRestartsIt) {
    for (const int model : {twoEquation, sectional}) {
        runReactor(model, "TYPE 5 VOLU 1.E-5");
        const auto steady = reported(model);
        const std::string block = readFile("case.NEW");

        runReactor(model, "TYPE 8 VOLU 1.E-5 DROP 1.E-4 DIAM 0.02 LENG 0.3");
        expectReported(model, steady, 0.01);
        runReactor(model, "TYPE 8 VOLU 1.E-5 LENG 1.E-6", block);
        expectReported(model, steady, 1e-3, 0);
        runReactor(model, "TYPE 5 VOLU 1.E-5 TSTE 0.01 NPAS 1", block);
        expectReported(model, steady, 1e-3);
    }
}

TEST_P(Soot, StartsToGrowAtTheDefaultTolerances) {
    const std::string feed = "TEMP 1300 PRES 5 RATE 0.001 C2H2 0.05 AR 0.95";
    for (const int model : {twoEquation, sectional}) {
        runReactor(model, tank, {}, feed);
        const auto accurate = reported(model);
        EXPECT_EQ(
            runDat(model, ReactorCase{feed, tank, {}, {}, "RTOL 1.E-6"}.dat(GetParam())).status, 0);
        expectReported(model, accurate, 1e-3);
    }
}

TEST_P(Soot, BurnsOutInALeanMixture) {
    for (const int model : {twoEquation, sectional}) {
        runReactor(model, "TYPE 6 LENG 0.02", {},
                   "TEMP 1600 PRES 5 RATE 1 C2H2 0.05 O2 0.2 AR 0.75");
        EXPECT_LT(reported(model)[0], 1e-10);
    }
}

TEST_P(Soot, HighMomentsNeitherStallNorSpoilTheGas) {
    writeFile("2.soot", replaced(readFile("2.soot"), "nm 3", "nm 9"));
    for (const char* feed : {richFeed, "TEMP 1600 PRES 5 RATE 0.001 C2H2 0.05 O2 0.2 AR 0.75"}) {
        const ReactorCase tube{feed, "TYPE 1 VOLU 1.E-5", {}, {}, "RTOL 1.E-5"};
        EXPECT_EQ(runDat(sectional, tube.dat(GetParam())).status, 0) << feed;
    }
}

TEST_P(Soot, ReverseNucleationLeavesNoNegativeNumberOfParticles) {
    writeFile("1.soot", "0 1 1 1 1 1 1\n1 1 1 1 1 1 1\n");
    runReactor(twoEquation, "TYPE 7 LENG 0.02");
    for (const auto& line : readNumberLines("soot1.ris")) ASSERT_GT(line.at(4), -1);
}

TEST_P(Soot, ParticlesHaveTheVolumeAndDiameterOfTheirMeanMassAndNoLineEndsInABlank) {
    runReactor(sectional, "TYPE 6 LENG 0.02");
    const auto particles = readNumberLines("soot3.ris");
    const auto summary = readNumberLines("soot4.ris");
    ASSERT_EQ(particles.size(), summary.size());
    for (std::size_t i = 0; i < summary.size(); i += summary.size() / 4) {
        const double number = particles[i].at(1);
        const double meanMass = particles[i].at(5);  // kg/kmol
        EXPECT_EQ(summary[i].at(1), number);
        // Soot of 1800 kg/m3, in spheres.
        EXPECT_NEAR(summary[i].at(2) / (number * meanMass / 6.0221367e26 / 1800), 1, 1e-8);
        const double diameter = std::pow(6 * meanMass / (std::numbers::pi * 1800 * 6.0221367e26),
                                         static_cast<double>(1.0F / 3));
        EXPECT_NEAR(summary[i].at(3) / diameter, 1, 1e-8) << summary[i].at(3);
    }
    // A time of 15 characters, then fields of a blank and 16 characters, with no blank after them.
    for (const char* file : {"soot1.ris", "soot2.ris", "soot3.ris", "soot4.ris"}) {
        std::istringstream lines(readFile(file));
        for (std::string line; std::getline(lines, line);) {
            ASSERT_EQ(line.size() % 17, 15) << file << ": " << line;
        }
    }
}

TEST_P(Soot, TheRecordOfManyClassesContinuesOnANewLine) {
    std::string classes = "nc 15 nm 2 start BENZ 15\nspecie\n";
    for (int k = 0; k < 15; ++k) classes += "6 6 0\n0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    writeFile("2.soot", classes + "END");
    runReactor(sectional, tank);
    EXPECT_THAT(readNumberLines("soot2.ris"),
                testing::ElementsAre(testing::SizeIs(101), testing::SizeIs(5)));
}

TEST_P(Soot, EndsTheRunWhenItsInputsDoNotFitTogether) {
    runReactor(sectional, tank);
    const ReactorCase restart{richFeed, tank, {}, readFile("case.NEW")};
    writeFile("2.soot", replaced(readFile("2.soot"), "nm 3", "nm 2"));
    EXPECT_THAT(runDat(sectional, restart.dat()).console, HasSubstr("NCOMP and NMOM"));

    writeFile("2.soot", replaced(readFile("2.soot"), "dcw", ""));
    const std::string mixed = fmt::format(
        "STREA 1 {}\nSEQUE REACT 1 MIXER 1\nEQUIP REACT 1 TYPE 6 LENG 1.E-6 INPU 1 OUTP 2\n"
        "EQUIP MIXER 1 INPU 2 OUTP 3\n",
        richFeed);
    EXPECT_THAT(runDat(sectional, mixed).console, HasSubstr("Soot Coefficient matrix singular"));

    std::filesystem::remove("1.soot");
    EXPECT_EQ(runDat(twoEquation, mixed).status, 1);
}

}  // namespace
