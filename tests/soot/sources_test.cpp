// The source terms of both models against closed forms and conservation laws.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "soot/constants.h"
#include "soot/sectional_file.h"
#include "soot/sectional_sources.h"
#include "soot/two_equation.h"
#include "sooting_gas.h"

namespace soot {
namespace {

testing::Matcher<double> closeTo(double value, double tolerance = 1e-6) {
    return testing::DoubleNear(value, tolerance * std::abs(value));
}

TEST(TwoEquationModel, EachFactorScalesItsOwnTerm) {
    constexpr double T = 1800;
    const auto gas = gasOf(T, {{"C2H2", 1e-3}, {"O2", 2e-4}, {"BENZ", 3e-5}});
    std::vector<double> WDOT(gas.C.size());
    // With 1E-6 mol/l of carbon in 1E18 particles per m3, the surface measure is 100.
    const struct {
        double A, E, carbon, number;
    } steps[] = {{1e4, 21000, 2e-3, 1.205e22},
                 {2397.6, 12000, 2e-2, 0},
                 {1.25e5 * std::sqrt(T), 19680, -0.0133 * 2e-4 * 100, 0},
                 {1.739e-12 * std::sqrt(T), 0, 0, -1e32},
                 {6300, 21000, 18e-5, 18e-5 * 6.022e24},
                 {3e9, 41000, -2e-6, -1.205e19},
                 {2e9, 32000, -2e-5, 0}};
    for (int i = 0; i < 7; ++i) {
        TwoEquationModel model = readTwoEquationModel("", acetyleneScheme());
        model.SFAC1 = {};
        model.SFAC1[i] = 3;
        model.SFAC2[i] = 0.9;
        const double k = 3 * steps[i].A * std::exp(-0.9 * steps[i].E / T);
        const auto rates = SOOTEQ(model, gas, {1e-6, 1e18}, WDOT);
        EXPECT_THAT(rates.carbon, closeTo(k * steps[i].carbon, 1e-5)) << i;
        EXPECT_THAT(rates.number, closeTo(k * steps[i].number, 1e-5)) << i;
        EXPECT_TRUE(std::isfinite(SOOTEQ(model, gas, {-1e-20, -1e-3}, WDOT).number));
    }
}

TEST(FractionalMoments, AreExactForALogNormalDistribution) {
    const auto logMean = [](double order) { return 9 * order + 0.2 * order * order; };
    for (const int NM : {2, 5, maxOrder}) {
        ByOrder logarithms{};
        for (int k = 0; k <= NM; ++k) logarithms[k] = logMean(k);
        for (const double offset : {-0.5, twoThirds}) {
            CMU means(NM, offset);
            means.update(logarithms);
            for (int k = 0; k <= NM; ++k) {
                EXPECT_THAT(means[k], closeTo(std::exp(logMean(k + offset)), 1e-9));
            }
        }
    }
}

TEST(CollisionShapes, AverageANarrowDistributionToSecondOrder) {
    const auto twoPoints = [](double mean, double deviation) {
        return Moments{.SMU = {1, mean, mean * mean + deviation * deviation}};
    };
    const auto overParticles = [](const Moments& sootClass, const Moments& particles) {
        FractionalMoments means(2);
        means.update({.classes = {}, .allClasses = sootClass, .particles = particles});
        return BPS(sootClass, means);
    };
    for (const auto& shape : {std::function(BETA), std::function(overParticles)}) {
        double average = 0;
        for (const double m1 : {196, 204}) {
            for (const double m2 : {880, 920})
                average += shape(twoPoints(m1, 0), twoPoints(m2, 0)) / 4;
        }
        const double atMeans = shape(twoPoints(200, 0), twoPoints(900, 0));
        EXPECT_THAT(shape(twoPoints(200, 4), twoPoints(900, 20)) - atMeans,
                    closeTo(average - atMeans, 0.01));
    }
}

/// The example's model, which tests may change before they evaluate it.
struct Sectional : testing::Test {
    void addMembers(int sootClass, double n, double amount) {
        y.resize(model.variableCount());
        for (int J = 0; J <= model.NM; ++J) {
            y[model.classVariable(sootClass, J)] += amount * std::pow(n, J);
        }
    }

    /// Members of several sizes in every class, `amount` of them in the first.
    void addMembersOfManySizes(double amount) {
        addMembers(0, 1, amount);
        addMembers(0, 3, 0.3 * amount);
        addMembers(0, 6, 0.1 * amount);
        addMembers(1, 2, 0.1 * amount);
        addMembers(2, 1, 0.3 * amount);
        addMembers(3, 4, 0.1 * amount);
    }

    void addParticles(double mass, double number) {
        y.resize(model.variableCount());
        for (int J = 0; J <= model.NM; ++J)
            y[model.particleVariable(J)] += number * std::pow(mass, J);
    }

    /// Leaves time derivatives in `rates`.
    EnergySums evaluate(const kinetics::REACSTATE& gas) {
        rates.resize(y.size());
        const EnergySums sums = SectionalSources(model).SOOTEQ(gas, y, rates, WDOT);
        for (double& rate : rates) rate /= gas.RHO;
        return sums;
    }

    // Gains of mass, kg/(m3 s).
    double gainOfParticles() const { return rates[model.particleVariable(1)] / avogadro; }
    double gainOfClasses() const {
        double gain = 0;
        for (int k = 0; k < model.NC(); ++k) gain += 0.7 * XMOM(model, rates, k)[1];
        return gain;
    }
    double gainOfGas() const {
        double gain = 0;
        for (std::size_t k = 0; k < WDOT.size(); ++k) gain += WDOT[k] * acetyleneScheme().WT[k];
        return gain;
    }

    double gainOfAtoms(int element) const {
        double gain = 0;
        for (std::size_t k = 0; k < WDOT.size(); ++k) {
            gain += WDOT[k] * acetyleneScheme().species[k].EL[element];
        }
        return gain;
    }

    SOOTMODEL model = readSectionalModel(aromatics(), acetyleneScheme());
    std::vector<double> y, rates;
    std::vector<double> WDOT = std::vector<double>(acetyleneScheme().NSP());
};

TEST_F(Sectional, EmptyDistributionsTakeTypicalMasses) {
    addParticles(0, 0);
    SOOTMOM tables;
    SOOT3(model, y, tables);
    EXPECT_THAT(tables.classes[2].SMEAN(), closeTo(102.136));
    EXPECT_THAT(tables.particles.SMEAN(), closeTo(2 * 78.114));

    model.start.clear();
    SOOT3(model, y, tables);
    EXPECT_THAT(tables.allClasses.SMEAN(), closeTo((78.114 + 77.106 + 102.136 + 101.128) / 4));
    evaluate(gasOf(1500, {}));
    EXPECT_THAT(rates, testing::Each(0));
}

TEST_F(Sectional, SpheresOfOneSizeCoagulateAsKineticTheorySays) {
    constexpr double T = 1500;
    constexpr double mass = 1e5;
    const double kilograms = mass / avogadro;
    const double diameter = std::cbrt(6 * kilograms / (std::numbers::pi * particleDensity));
    const double kernel = 2.2 * 4 * diameter * diameter * std::sqrt(pi * boltzmann * T / kilograms);
    const double collisions = 0.5 * kernel * 1e18 * 1e18;

    for (const int NM : {2, 3, 6}) {
        model.NM = NM;
        y.clear();
        addParticles(mass, 1e18);
        evaluate(gasOf(T, {}));
        for (int J = 0; J <= NM; ++J) {
            const double change = std::pow(2 * mass, J) - 2 * std::pow(mass, J);
            EXPECT_THAT(rates[model.particleVariable(J)], closeTo(collisions * change, 1e-5));
        }
    }
}

TEST_F(Sectional, ParticlesGainTheMassThatTheClassesLose) {
    addMembers(0, 3, 1e-6);
    evaluate(gasOf(1500, {}));
    EXPECT_GT(gainOfParticles(), 0);
    EXPECT_THAT(-gainOfClasses(), closeTo(gainOfParticles()));
    EXPECT_THAT(-0.7 * rates[0] * avogadro, closeTo(2 * rates[model.particleVariable(0)]));

    const double byNucleation = gainOfParticles();
    addParticles(1e6, 1e19);
    evaluate(gasOf(1500, {}));
    EXPECT_GT(gainOfParticles(), 2 * byNucleation);
    EXPECT_THAT(-gainOfClasses(), closeTo(gainOfParticles()));

    y.clear();
    addMembersOfManySizes(1e-6);
    evaluate(gasOf(1500, {}));
    EXPECT_THAT(-gainOfClasses(), closeTo(gainOfParticles()));
}

// Particles gain what the kernel averaged over their sizes gives, and the classes lose just that
// mass, however widely the sizes of either spread.
TEST_F(Sectional, CondensationGivesParticlesTheKernelAveragedOverTheirSizes) {
    constexpr double T = 1500;
    constexpr double median = 1e5;  // g/mol
    constexpr double particles = 1e16;
    const double member = model.classes[0].WCLASS;
    const double members = 1e-8 * 0.7 * avogadro;  // Per m3.
    const double sphere = std::cbrt(6 / (std::numbers::pi * particleDensity * avogadro));
    const double disc = SCON2 * std::sqrt(member);
    const double speed = std::sqrt(std::numbers::pi * boltzmann * T * avogadro / (2 * member));
    const auto gas = gasOf(T, {});

    for (const double spread : {0.0, 0.5, 2.0, 9.0}) {  // Variance over squared mean.
        const double s2 = std::log(1 + spread);
        const auto meanOf = [s2](double p) {
            return std::exp(p * std::log(median) + p * p * s2 / 2);
        };
        // What the particles gain and the classes lose, beyond what nucleation moves.
        const auto condense = [&] {
            evaluate(gas);
            const double byNucleation = gainOfParticles();
            const double lostAlone = -gainOfClasses();
            for (int J = 0; J <= model.NM; ++J)
                y[model.particleVariable(J)] = particles * meanOf(J);
            evaluate(gas);
            return std::pair(gainOfParticles() - byNucleation, -gainOfClasses() - lostAlone);
        };

        y.clear();
        addMembers(0, 1, 1e-8);
        const auto [gained, lost] = condense();
        const double area =
            disc * disc + 2 * disc * sphere * meanOf(1.0 / 3) + sphere * sphere * meanOf(2.0 / 3);
        EXPECT_THAT(gained,
                    closeTo(2.2 * speed * area * members * particles * member / avogadro, 1e-5))
            << spread;
        EXPECT_THAT(lost, closeTo(gained, 1e-6)) << spread;

        y.clear();
        addMembersOfManySizes(1e-8);
        const auto [gainedFromMany, lostByMany] = condense();
        EXPECT_GT(gainedFromMany, gained);
        EXPECT_THAT(lostByMany, closeTo(gainedFromMany, 1e-6)) << spread;
    }
}

TEST_F(Sectional, ReactionsOfTheClassesConserveMass) {
    for (int k = 0; k < model.NC(); ++k) {
        addMembers(k, 1 + k, 1e-18);
        addMembers(k, 7, 3e-18);
    }
    evaluate(gasOf(1700, {{"H", 1e-5}, {"H2", 1e-3}, {"C2H2", 1e-3}, {"OH", 1e-6}, {"O2", 1e-5}}));
    EXPECT_THAT(-gainOfGas(), closeTo(gainOfClasses(), 1e-3));
}

TEST_F(Sectional, GrowthWithinOneClassOnlyAddsUnits) {
    model = readSectionalModel(support::replaced(aromatics(), "$4 + C2H2 > $2", "$1 + C4H2 > $1"),
                               acetyleneScheme());
    addMembers(0, 2, 1e-20);
    evaluate(gasOf(1500, {{"C4H2", 1e-3}}));
    const double events = -WDOT[species("C4H2")] / 0.7;
    EXPECT_NEAR(rates[model.classVariable(0, 0)], 0, 1e-6 * events);
    EXPECT_THAT(rates[model.classVariable(0, 3)], closeTo((27 - 8) * events));
}

TEST_F(Sectional, TheSurfaceConservesOxygenAndTakesItsCarbonFromTheParticles) {
    addParticles(1e5, 1e17);
    addParticles(4e5, 1e17);
    evaluate(gasOf(1800, {{"H", 1e-5}, {"O2", 1e-3}, {"OH", 1e-5}, {"C2H2", 1e-3}}));
    EXPECT_GT(WDOT[species("CO")], 0);
    EXPECT_NEAR(gainOfAtoms(scheme_file::oxygen), 0, 1e-12 * WDOT[species("CO")]);

    model.HACAT = {};  // No site ever opens or closes, which leaves OH.
    evaluate(gasOf(1800, {{"OH", 1e-5}}));
    EXPECT_LT(gainOfParticles(), 0);
    EXPECT_THAT(-gainOfGas(), closeTo(gainOfParticles(), 1e-3));
    EXPECT_NEAR(gainOfAtoms(scheme_file::hydrogen), 0, 1e-12 * WDOT[species("CO")]);
}

TEST_F(Sectional, AReversibleLineRestsAtItsEquilibriumConstant) {
    // BENZ + H2 = C4H4 + C2H2 + H2 in disguise: the classes get the polynomials of two species.
    const auto& scheme = acetyleneScheme();
    model.classes[0].THCLASS = scheme.species[species("BENZ")].A;
    model.classes[1].THCLASS = scheme.species[species("C4H4")].A;
    model.reactions.resize(1);
    model.IRACC.clear();
    model.reactions[0].lines = {
        {.SRSTO = {{{1, species("H2")}}, {{1, species("H2")}, {1, species("C2H2")}}},
         .SRPAR = {1e9, 0, 0}}};

    const auto gas = gasOf(1900, {{"H2", 1e-3}, {"C2H2", 2e-3}});
    const std::vector<scheme_file::Entry> entries{
        {-1, species("BENZ")}, {1, species("C4H4")}, {1, species("C2H2")}};
    addMembers(0, 1, 1e-22);
    evaluate(gas);
    const double forward = WDOT[species("C2H2")];
    EXPECT_THAT(forward, closeTo(1e9 * 1e-3 * 0.7 * 1e-22));

    addMembers(1, 1, 1e-22 * kinetics::KAPEQ(gas, entries).KEQ / 2e-3);
    evaluate(gas);
    EXPECT_NEAR(WDOT[species("C2H2")], 0, 0.02 * forward);  // The gas constants differ a little.
}

TEST_F(Sectional, TheHeatCapacityOfTheClassesIsTheSlopeOfTheirEnthalpy) {
    addMembers(0, 1, 1e-6);
    addMembers(3, 5, 2e-6);
    for (const double T : {800, 1500}) {
        const double slope =
            enthalpyOfClasses(model, y, T + 0.5) - enthalpyOfClasses(model, y, T - 0.5);
        EXPECT_THAT(evaluate(gasOf(T, {})).SOOTQ1, closeTo(slope));
    }
}

}  // namespace
}  // namespace soot
