// Single reactions against values worked out by hand.
#include <gmock/gmock.h>

#include <cfenv>
#include <cmath>
#include <iomanip>
#include <random>

#include "kinetics/flame_rates.h"
#include "kinetics/thermodynamics.h"
#include "plain_rates.h"
#include "records/fatal_error.h"
#include "toy_scheme.h"

namespace kinetics {
namespace {

using enum ToyScheme::Index;
using scheme_file::FalloffType;

auto near(double value) {
    return testing::DoubleNear(value, 1e-9 * std::abs(value) + 1e-200);
}

TEST(Thermodynamics, TakesTheLowerSetUpToTheMiddleTemperature) {
    const KINDATA scheme{ToyScheme()};
    REACSTATE state(scheme);
    state.T = 1000;
    CALC(scheme, state);
    EXPECT_THAT(state.CP[H2] / gasConstant, near(3.8));
    EXPECT_THAT(state.H[H2] / gasConstant, near(3500 + 100 + 100.0 / 3 - 3200));
    EXPECT_THAT(state.S[H2] / gasConstant, near(3.5 * std::log(1000) + 0.2 + 0.05 - 1));
    state.T = std::nextafter(1000.0, 2000.0);
    CALC(scheme, state);
    EXPECT_THAT(state.CP[H2] / gasConstant, near(4.009));
}

/// Below, at, between and above midpoints that differ from species to species.
TEST(Thermodynamics, EachSpeciesTakesTheSetOfItsOwnMiddleTemperature) {
    ToyScheme toy;
    for (std::size_t k = 0; k < toy.species.size(); ++k) toy.species[k].TMID = 1000 + 100.0 * k;
    const double highest = toy.species.back().TMID;
    const KINDATA scheme{toy};
    REACSTATE state(scheme);
    for (const double T : {900.0, 1000.0, 1450.0, highest, std::nextafter(highest, 1e4), 3000.0}) {
        state.T = T;
        CALC(scheme, state);
        for (std::size_t k = 0; k < toy.species.size(); ++k) {
            const auto [H, S] = plainThermo(toy.species[k], T);
            EXPECT_THAT(state.H[k] / (gasConstant * T), near(H)) << T << " " << k;
            EXPECT_THAT(state.S[k] / gasConstant, near(S)) << T << " " << k;
        }
    }
}

TEST(Falloff, EveryFormAndItsLimits) {
    // M = 2 and K0 / KINF = 5 make Pr = 10, and the plain blend 100 * 10 / 11.
    const double blend = 1000.0 / 11;
    const double e = std::exp(1.0);
    const auto troe = [](double centre) {
        const double x = 1 - 0.4 - 0.67 * std::log10(centre);
        const double y = x / (0.75 - 1.27 * std::log10(centre) - 0.14 * x);
        return std::pow(centre, 1 / (1 + y * y));
    };
    const struct {
        FalloffType type;
        double K0, KINF;
        std::array<double, 5> parameters;
        double rate;
    } cases[] = {
        {FalloffType::none, 500, 0, {}, 1000},
        {FalloffType::lindemann, 500, 100, {}, blend},
        {FalloffType::troe, 500, 100, {0.5, 1000, 500}, blend * troe(0.5 / e + 0.5 / e / e)},
        {FalloffType::troe, 500, 100, {0.5, 0, 1000, 1000}, blend * troe(1.5 / e)},
        {FalloffType::troe, 500, 100, {0.5, 0, 0}, 0},
        {FalloffType::sri, 500, 100, {2, 1000, 1000, 3, 1}, blend * std::sqrt(3 / e) * 3000},
        {FalloffType::sri, 500, 100, {2, 1000, 0, 1, 0}, blend * std::sqrt(2 / e)},
        {FalloffType::sri, 0, 100, {2, 1000, 1000, 1, 0}, 0},
        {FalloffType::linearCentre, 500, 100, {0.59, -1e-4}, blend * 0.7},
        {FalloffType::linearCentre, 500, 100, {0.05, -1e-4}, 0},
        {FalloffType::chemicallyActivated, 500, 100, {}, 500.0 / 11},
        {FalloffType::chemicallyActivated, 500, 0, {}, 0},
        {FalloffType::lindemann, 500, 0, {}, 0},
    };
    ToyScheme toy;
    for (const auto& c : cases) toy.addFalloff(c.type, c.K0, c.KINF, c.parameters);
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto state = evaluated(KINDATA(toy), 1000, {{H, 1}, {OH, 1}});
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW));
    for (std::size_t j = 0; j < std::size(cases); ++j) {
        EXPECT_NEAR(state.RR[j], cases[j].rate, 1e-12 * cases[j].rate + 1e-100) << "case " << j;
    }
}

TEST(ThirdBody, WeighsEfficienciesOrTakesOneColliderAlone) {
    ToyScheme toy;
    auto& weighted = toy.addFalloff(FalloffType::none, 1, 0);
    weighted.slots[weighted.efficiencyCount++] = {H2O, 6};
    auto& specific = toy.addFalloff(FalloffType::lindemann, 1, 1);
    specific.slots.fill({scheme_file::noIndex, 0});
    specific.slots[specific.efficiencyCount++] = {H2O, 1};

    const auto state = evaluated(KINDATA(toy), 1000, {{H, 1}, {OH, 1}, {H2O, 3}});
    EXPECT_THAT(state.RR[0], near(2 + 6 * 3));
    EXPECT_THAT(state.RR[1], near(3.0 / 4));
}

TEST(Inhibition, SlowsForwardRatesOnlyInASchemeWithRadicals) {
    ToyScheme toy;
    toy.add({H2, O2}, {H2O, CH4}, {1, 0, 0}, true);
    const std::vector<std::pair<int, double>> reactants{
        {H2, 1}, {O2, 0.1}, {C2H4, 0.2}, {C6H2, 0.01}};
    const double SINIB = 98.32884216308594 * 0.3 + 501.9269714355469 * 0.01;
    EXPECT_THAT(evaluated(KINDATA(toy), 1000, reactants).RR[0], near(0.1 / (1 + SINIB)));

    const double backward = evaluated(KINDATA(toy), 1000, {{H2O, 1}, {CH4, 1}}).RR[0];
    EXPECT_EQ(evaluated(KINDATA(toy), 1000, {{H2O, 1}, {CH4, 1}, {C6H2, 1}}).RR[0], backward);

    toy.species.resize(THIRD + 1);
    EXPECT_THAT(evaluated(KINDATA(toy), 1000, reactants).RR[0], near(0.1));
}

TEST(MassAction, TakesOneFactorPerEntryButNoneForTheHydrogenOfALumpedReaction) {
    ToyScheme toy;
    toy.add({CH4, H, H}, {CH3}, {1, 0, 0}).REACTXT = "BIN1+2H>BIN2";
    toy.add({CH4, H}, {CH3}, {1, 0, 0}).REACTXT = "BIN1+H>BIN2";
    toy.add(std::vector<int>(25, H), {H2}, {1, 0, 0}, true);
    toy.add({OH}, {H2}, {1, 0, 0});
    const auto state = evaluated(KINDATA(toy), 1000, {{CH4, 3}, {H, 2}, {OH, -1}});
    EXPECT_THAT(std::span(state.RR), testing::ElementsAre(3, 6, 1 << 25, 0));
    EXPECT_EQ(state.C[OH], 0);
}

TEST(MassAction, ADeficitCountsAsZeroOrIsRepaid) {
    ToyScheme toy;
    toy.add({H, H2O}, {H2, OH}, {2, 0, 0});
    toy.add({H, H}, {H2}, {5, 0, 0});
    const KINDATA scheme{toy};
    REACSTATE state = evaluated(scheme, 1000, {{H, -0.1}, {H2O, 3}});
    EXPECT_EQ(state.WDOT[H], 0);
    state.C[H] = -0.1;
    VELREZ(scheme, state, Deficits::repaid);
    EXPECT_THAT(state.RR[0], near(-0.6));
    EXPECT_THAT(state.RR[1], near(-0.05));
    EXPECT_EQ(state.C[H], 0);
}

TEST(ReverseRate, UsesTheRealMoleChangeAndStaysFinite) {
    ToyScheme toy;
    toy.add({H2, O2}, {H2O}, {7, 0, 0}, true);
    toy.entries[1].NU = -0.5;
    toy.species[CH4].A[12] = 1e6;  // ln K is about -1000.
    toy.add({H}, {CH4}, {1, 0, 0}, true);
    toy.add({H}, {CH4}, {1, 0, 1e6 * gasConstant}, true);
    const KINDATA scheme(toy);
    auto state = evaluated(scheme, 1000, {{H2O, 1}, {CH4, 1}});
    CALC(scheme, state);

    const auto K = KAPEQ(state, scheme.entriesOf(scheme.reactions[0]));
    EXPECT_THAT(K.FCONV, near(std::sqrt(gasConstantLitreAtm * 1000)));
    EXPECT_THAT(state.RR[0], near(-7 / K.KEQ));
    EXPECT_TRUE(std::isfinite(state.RR[1]));
    EXPECT_THAT(state.RR[2], near(-std::exp(2 - 3.1)));  // Although KF underflows.
}

TEST(Templates, RunOncePerAbstractorWithEitherSetAndAMultiplier) {
    ToyScheme toy;
    toy.add({H2}, {H, H}, {1, 0, 0}, true);
    toy.addTemplate();
    const KINDATA scheme(toy);
    auto state = evaluated(scheme, 1000, {{C2H4, 0.5}, {H, 1e-3}, {OH, 1e-2}});
    const double byH = 2e6 / std::exp(1.0) * 0.5e-3;
    const double byOH = 3e6 / std::exp(1.0) * 0.5e-2;
    const double dissociation = state.RR[0];
    EXPECT_EQ(state.RR[1], 0);
    EXPECT_THAT(state.WDOT[H2], near(byH - dissociation));
    EXPECT_THAT(state.WDOT[H2O], near(byOH));
    EXPECT_THAT(state.WDOT[OH], near(-byOH));
    EXPECT_THAT(state.WDOT[C2H4], near(-byH - byOH));

    std::vector<Contribution> terms;
    listContributions(scheme, state, terms);
    std::vector<double> sums(scheme.NS());
    for (const auto& term : terms) sums[term.species] += term.rate;
    EXPECT_THAT(sums, testing::Pointwise(testing::DoubleNear(1e-9), state.WDOT));

    VELREZ(scheme, state, std::vector<double>{2, 3});
    EXPECT_THAT(state.RR[0], near(2 * dissociation));
    EXPECT_THAT(state.WDOT[C2H3], near(3 * (byH + byOH)));

    state.IDENTEREQ = true;
    COSVEL(scheme, state);
    VELREZ(scheme, state);
    EXPECT_THAT(state.WDOT[H2O], near(5e6 * 0.5e-2));
}

TEST(SolidCarbon, ChangesPlacesWithTheLastSpeciesWithoutChangingTheChemistry) {
    ToyScheme toy;
    toy.addTemplate();
    toy.species[C2H3].EL[scheme_file::hydrogen] = 6;  // Among the molecules it must not inhibit.
    auto& falloff = toy.addFalloff(FalloffType::none, 1, 0);
    falloff.slots[falloff.efficiencyCount++] = {C2H3, 4};
    const auto before = evaluated(KINDATA(toy), 1000, {{C2H4, 1}, {H, 1}, {OH, 1}, {C2H3, 1}});

    toy.species[H2].name = "CSOLID";
    const KINDATA scheme(toy);
    EXPECT_EQ(scheme.ICSOLID, H2);
    EXPECT_EQ(scheme.NAMES.back(), "CSOLID");
    auto after = evaluated(scheme, 1000, {{C2H4, 1}, {H, 1}, {OH, 1}, {H2, 1}}).WDOT;
    std::swap(after[H2], after[C2H3]);
    EXPECT_EQ(after, before.WDOT);

    ToyScheme withoutRadicals;
    withoutRadicals.species.resize(THIRD + 1);
    withoutRadicals.species[O2].name = "CSOLID";
    const KINDATA moved(withoutRadicals);
    EXPECT_EQ(moved.NAMES[moved.ITHIRD], "THIRD");
    EXPECT_EQ(moved.IRAD1(), moved.NS());
}

/// A reaction of every shape, evaluated fast and the plain way at states and temperatures that
/// reach both thermodynamic ranges, with and without multipliers and the alternative set.
TEST(FastRates, EqualThePlainEvaluationForEveryShape) {
    using enum FalloffType;
    ToyScheme toy;
    toy.add({H2, O2}, {H2O}, {3e9, 0.5, 12000}, true);
    toy.entries[1].NU = -0.5;
    toy.add({C2H4, H, H}, {CH3, CH3}, {1e12, -1, 500}).REACTXT = "BIN1+H+H>BIN2";
    toy.add({C2H4, H, H}, {CH3, CH3}, {1e12, -1, 500});
    toy.add(std::vector<int>(14, H), std::vector<int>(7, H2), {1e10, 0, 0}, true);
    const struct {
        FalloffType type;
        std::array<double, 5> parameters;
    } forms[] = {{none, {}},
                 {lindemann, {}},
                 {troe, {0.6, 200, 1500, 4000}},
                 {troe, {0.3, 50, 3000}},
                 {sri, {1.2, 300, 900, 0.8, 0.2}},
                 {linearCentre, {0.4, 2e-4}},
                 {chemicallyActivated, {}}};
    for (const auto& [type, parameters] : forms) {
        auto& falloff = toy.addFalloff(type, 1e14, 1e11, parameters);
        auto& reaction = toy.reactions.back();
        reaction.IREV = true;
        reaction.BR = -1.2;
        reaction.ER = 800;
        falloff.high = {2e12, 0.3, 3000};
        falloff.slots[falloff.efficiencyCount++] = {H2O, 8};
        falloff.slots[falloff.efficiencyCount++] = {C2H4, 0.4};
    }
    auto& specific = toy.addFalloff(troe, 1e14, 1e11, {0.6, 200, 1500});
    specific.slots.fill({scheme_file::noIndex, 0});
    specific.slots[specific.efficiencyCount++] = {H2O, 1};
    toy.addTemplate();
    toy.templates[0].EH2[OH] = 400 * gasConstant;
    toy.templates[0].AH2[H] = 7;
    const KINDATA scheme(toy);

    std::mt19937 random(3);
    std::uniform_real_distribution<double> decades(-7, -1);
    std::uniform_real_distribution<double> multiplier(0.5, 2);
    std::vector<double> multipliers(scheme.NR());
    for (const double T : {300.0, 1000.0, 1000.0001, 2200.0}) {
        for (const bool alternativeSet : {false, true}) {
            SCOPED_TRACE(testing::Message() << T << " K, alternative set " << alternativeSet);
            REACSTATE state(scheme);
            state.T = T;
            state.IDENTEREQ = alternativeSet;
            for (double& C : state.C) C = std::pow(10.0, decades(random));
            state.C[C6H2] = -1e-5;  // Counts in the inhibition, but in no rate.
            state.C[OH] = -1e-9;
            state.C[THIRD] = 0.02;
            for (double& m : multipliers) m = alternativeSet ? multiplier(random) : 1;
            const auto plain = plainRates(scheme, state, multipliers);
            COSVEL(scheme, state);
            VELREZ(scheme, state, multipliers);
            for (int j = 0; j < scheme.NR(); ++j) {
                const double size = plain.forward[j] + plain.backward[j];
                EXPECT_NEAR(state.RR[j], plain.forward[j] - plain.backward[j], 1e-12 * size) << j;
            }
            for (int k = 0; k < scheme.NS(); ++k) {
                EXPECT_NEAR(state.WDOT[k], plain.WDOT[k], 1e-12 * plain.gross[k]) << k;
            }
        }
    }
}

TEST(Loading, RefusesASchemeThatCannotBeEvaluated) {
    ToyScheme massless;
    massless.species[OH].WT = 0;
    EXPECT_THROW(KINDATA{massless}, records::FatalError);
    ToyScheme oppositeLimits;
    oppositeLimits.addFalloff(FalloffType::lindemann, -1, 1);
    EXPECT_THROW(KINDATA{oppositeLimits}, records::FatalError);

    // Limits whose ratio, or the SRI form's high-pressure limit, lies beyond the doubles.
    const double huge = 1e308;
    const struct {
        FalloffType type;
        scheme_file::Arrhenius low, high;
        std::array<double, 5> parameters;
    } beyond[] = {{FalloffType::lindemann, {1, huge, 0}, {1, -huge, 0}, {}},
                  {FalloffType::troe, {1, 0, -huge}, {1, 0, huge}, {0.5, 1, 1, 0, 0}},
                  {FalloffType::sri, {1, 0, 0}, {1e300, 0, 0}, {1, 1, 1, 1e10, 0}},
                  {FalloffType::sri, {1, 0, 0}, {1, huge, 0}, {1, 1, 1, 1, huge}}};
    for (const auto& [type, low, high, parameters] : beyond) {
        ToyScheme toy;
        auto& falloff = toy.addFalloff(type, low.A, high.A, parameters);
        falloff.low = low;
        falloff.high = high;
        toy.reactions.back().BR = low.n;
        toy.reactions.back().ER = low.E;
        EXPECT_THROW(KINDATA{toy}, records::FatalError);
    }
}

// The SRI form's high-pressure factor times d, around the least pair whose product overflows:
// refused exactly where it does, whatever the signs, and never with a trapped fault.
TEST(Loading, RefusesAnSriProductExactlyWhereItOverflows) {
    const double a = 1.8620837635380863e265, d = 9.6542012237224827e42;
    const double below = std::nextafter(a, 0.0), above = std::nextafter(a, 1e300);
    const struct {
        double A, d;
        bool refused;
    } rows[] = {{below, d, false},
                {a, d, true},
                {above, d, true},
                {-below, d, false},
                {-a, d, true},
                {a, -d, true},
                {below, -d, false},
                {below, std::nextafter(d, 1e300), false},
                {a, std::nextafter(d, 0.0), false},
                {a, 0, false},
                {1e308, 1, false}};
    for (const auto& [A, factor, refused] : rows) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << A << " " << factor);
        ToyScheme toy;
        toy.addFalloff(FalloffType::sri, A < 0 ? -1 : 1, A, {1, 1, 1, factor, 0});
        if (refused) {
            EXPECT_THROW(KINDATA{toy}, records::FatalError);
        } else {
            EXPECT_NO_THROW(KINDATA{toy});
        }
    }
}

TEST(FlameRates, TheCacheNeverChangesAResult) {
    ToyScheme toy;
    toy.add({H2, OH}, {H2O, H}, {1e5, 1.5, 3400}, true);
    toy.addFalloff(FalloffType::troe, 1e12, 1e10, {0.5, 100, 2000});
    toy.addTemplate();
    const KINDATA scheme(toy);
    EXPECT_FALSE(FlameRateLanes(scheme).usable());
    REACSTATE state(scheme);
    CKWYPSAV cache;
    const auto rates = [&](double T, double hydrogen, CacheUse use) {
        std::vector<double> Y(scheme.NS(), 0.1), WDOT(scheme.NS());
        Y[H] = hydrogen;
        CKWYP2(scheme, state, 1013250, T, Y, WDOT, {}, use);
        return WDOT;
    };
    using enum CacheUse::Mode;
    EXPECT_EQ(rates(1500, 0.1, {&cache, save, 299}), rates(1500, 0.1, {}));
    rates(900, 0.1, {&cache, save, 0});
    for (const auto& [T, hydrogen] :
         {std::pair{1500.0, 0.1}, {1500.0, 0.2}, {1501.0, 0.1}, {1500.0, 0.1}}) {
        EXPECT_EQ(rates(T, hydrogen, {&cache, reuse, 299}), rates(T, hydrogen, {}));
    }
    const double perCm3 = rates(1500, 0.1, {})[H2O];
    EXPECT_NEAR(perCm3 / state.WDOT[H2O], 1e-3, 1e-9);
    EXPECT_NEAR(state.CTOT, 1 / (gasConstantLitreAtm * 1500), 2e-7);
}

}  // namespace
}  // namespace kinetics
