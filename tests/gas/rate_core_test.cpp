// The temperature and concentration steps, on a mechanism with every kind of reaction once.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <iomanip>
#include <limits>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/rate_core.h"
#include "gas/reaction_rates.h"
#include "records/fatal_error.h"
#include "small_mechanism.h"
#include "support/trapped_faults.h"

namespace {

namespace mech = small_mechanism;
using Values = std::vector<double>;
using testing::HasSubstr;

/// Element by element within `tolerance` of each value's size.
void expectClose(const Values& actual, const Values& expected, double tolerance = 1e-12) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance * std::abs(expected[i])) << "at " << i + 1;
    }
}

std::string fatalText(const auto& action) {
    try {
        action();
    } catch (const records::FatalError& error) {
        return error.what();
    }
    return "no error";
}

struct RateCore : testing::Test {
    gas::WorkArrays work = mech::workArrays();
    gas::ReactionTables tables = gas::reactionTablesOf(work);
    Values SMH = Values(mech::KK), C = Values(mech::KK);
    Values kf = Values(mech::II), kr = Values(mech::II), Kc = Values(mech::II);
    Values qf = Values(mech::II), qr = Values(mech::II), CTB = Values(mech::II);

    RateCore() { gas::CKXTCP(mech::P, mech::T, mech::X, work, C); }
};

TEST_F(RateCore, BothStepsGiveTheRatesOfEveryKindOfReaction) {
    gas::CKRATT(tables, mech::T, SMH, kf, kr, Kc);
    expectClose(kf, mech::kfT);
    expectClose(kr, mech::krT);
    expectClose(Kc, mech::Kc);
    gas::CKRATX(tables, mech::T[0], C, kf, kr, qf, qr, CTB);
    expectClose(CTB, mech::CTB);
    expectClose(kf, mech::kf);
    expectClose(kr, mech::kr);
    expectClose(qf, mech::qf);
    expectClose(qr, mech::qr);
}

TEST_F(RateCore, TheAllInOneRoutineIsTheTwoStepsAtOneTemperature) {
    gas::CKRATT(tables, mech::T, SMH, kf, kr, Kc);
    gas::CKRATX(tables, mech::T[0], C, kf, kr, qf, qr, CTB);
    Values kf1(mech::II), kr1(mech::II), Kc1(mech::II), qf1(mech::II, -1), qr1(mech::II, -1),
        CTB1(mech::II);
    gas::CKRAT(tables, mech::T[0], C, SMH, kf1, kr1, qf1, qr1, Kc1, CTB1);
    for (int i = 0; i < mech::II; ++i) {
        if (i >= 8 && i <= 10) continue;  // Electron impact and the two fits are left out.
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(kf1[i], kf[i], 1e-14 * kf[i]);
        EXPECT_NEAR(kr1[i], kr[i], 1e-14 * kr[i]);
        EXPECT_NEAR(Kc1[i], Kc[i], 1e-14 * Kc[i]);
        EXPECT_NEAR(qf1[i], qf[i], 1e-14 * qf[i]);
        EXPECT_NEAR(qr1[i], qr[i], 1e-14 * qr[i]);
        EXPECT_EQ(CTB1[i], CTB[i]);
    }
    // Without them, the reaction with electrons is at the gas temperature.
    EXPECT_NEAR(kf1[8], 3.0e15 * std::pow(1500, -0.5) * std::exp(-70000.0 / 1500), 1e-12 * kf1[8]);
}

TEST_F(RateCore, ReverseConstantsFollowFromEquilibriumOrTheirOwnParameters) {
    gas::CKRATT(tables, mech::T, SMH, kf, kr, Kc);
    for (const int i : {0, 1, 2, 3, 4, 5, 8, 12}) EXPECT_NEAR(kf[i] / kr[i], Kc[i], 1e-14 * Kc[i]);
    // The explicit reverse rate constant stands, and the equilibrium constant follows it.
    EXPECT_NEAR(kr[6], 3.5e14 * std::pow(1500, -0.4) * std::exp(-8500.0 / 1500), 1e-14 * kr[6]);
    EXPECT_EQ(Kc[6], kf[6] / kr[6]);
    for (const int i : {9, 10, 11, 13}) EXPECT_EQ(kr[i], 0);
    // 2H => H2 has one mole less: Kc in cm3/mol is Kp over c0.
    const double c0 = gas::standardAtmosphere / (gas::gasConstant * 1500);
    const double S = SMH[mech::H2 - 1] - 2 * SMH[mech::H - 1];
    EXPECT_NEAR(Kc[1], std::exp(S) / c0, 1e-13 * Kc[1]);
}

TEST_F(RateCore, PerturbationFactorsScaleBothConstants) {
    double factor = 0;
    gas::CKRDEX(7, work, factor);
    EXPECT_EQ(factor, 0.5);
    factor = 3;
    gas::CKRDEX(-2, work, factor);
    double A = 0;
    gas::CKRAEX(1, work, A);
    EXPECT_EQ(A, 5.0e4);
    A = 1e5;
    gas::CKRAEX(-1, work, A);
    gas::CKRATT(tables, mech::T, SMH, kf, kr, Kc);
    gas::CKRATX(tables, mech::T[0], C, kf, kr, qf, qr, CTB);
    EXPECT_NEAR(kf[0], 2 * mech::kf[0], 1e-13 * kf[0]);
    EXPECT_NEAR(qr[0], 2 * mech::qr[0], 1e-13 * qr[0]);
    EXPECT_NEAR(kf[1], 3 * mech::kf[1], 1e-13 * kf[1]);
    EXPECT_NEAR(Kc[0], mech::Kc[0], 1e-13 * Kc[0]);
    // Numbers of no reaction change nothing.
    for (const int I : {0, 15, -15}) {
        double value = 7;
        gas::CKRAEX(I, work, value);
        gas::CKRDEX(I, work, value);
        EXPECT_EQ(value, 7);
    }
}

TEST_F(RateCore, FalloffFormsFollowTheirCodes) {
    // Without the collider's concentration, the reduced pressure and the rates are 0.
    C[mech::N2 - 1] = 0;
    gas::CKRATT(tables, mech::T, SMH, kf, kr, Kc);
    gas::CKRATX(tables, mech::T[0], C, kf, kr, qf, qr, CTB);
    EXPECT_EQ(kf[4], 0);
    EXPECT_EQ(qf[4], 0);

    // Code 0 is Lindemann for the concentration step and Troe for the all-in-one routine;
    // code 5 is Troe for both.
    const auto withCode = [&](int code, bool allInOne) {
        work.ICKWRK[gas::CKPTRS.OFF_FALLOFF_TYPE] = code;  // The second fall-off entry.
        const gas::ReactionTables changed = gas::reactionTablesOf(work);
        gas::CKRATT(changed, mech::T, SMH, kf, kr, Kc);
        if (allInOne) {
            gas::CKRAT(changed, mech::T[0], C, SMH, kf, kr, qf, qr, Kc, CTB);
        } else {
            gas::CKRATX(changed, mech::T[0], C, kf, kr, qf, qr, CTB);
        }
        return kf[3];
    };
    const double lindemann = withCode(1, false);
    const double troe = withCode(3, false);
    EXPECT_GT(lindemann, 1.1 * troe);
    EXPECT_EQ(withCode(0, false), lindemann);
    EXPECT_EQ(withCode(0, true), troe);
    EXPECT_EQ(withCode(5, false), troe);
    EXPECT_EQ(withCode(-2, true), troe);
}

TEST_F(RateCore, ARateOfProgressThatNoStepSetsIsZeroOrKept) {
    // An integer reaction with coefficient 0 in its first slot has no rate of its own.
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_COEFFS - 1] = 0;
    const gas::ReactionTables changed = gas::reactionTablesOf(work);
    gas::CKRATT(changed, mech::T, SMH, kf, kr, Kc);
    gas::CKRATX(changed, mech::T[0], C, kf, kr, qf, qr, CTB);
    EXPECT_EQ(qf[0], 0);
    EXPECT_EQ(qr[0], 0);
    qf[0] = 11;
    qr[0] = 12;
    gas::CKRAT(changed, mech::T[0], C, SMH, kf, kr, qf, qr, Kc, CTB);
    EXPECT_EQ(qf[0], 11);
    EXPECT_EQ(qr[0], 12);
}

/// S/R - H/RT of a species of the small mechanism, from its one fit.
double smh(const gas::Species& species, double T) {
    const gas::ThermoFit& a = species.lowerFit;
    return a[0] * (std::log(T) - 1) + a[6] - a[5] / T;
}

TEST(OtherTemperatures, ServeTheRateAndThePressureFactorOfElectronImpact) {
    namespace m = small_mechanism;
    std::vector<m::Line> lines(4);
    // Explicit reverse parameters at Te; then a reverse A of 0, whose quotient is floored.
    lines[0] = {.reactants = {{m::E}, {m::O2}},
                .products = {{m::E}, {m::O, 2}},
                .rate = {3.0e15, -0.5, 70000.0},
                .reverse = m::Line::Arrhenius{2.0e10, 0.3, 1000.0},
                .electronImpact = 2};
    lines[1] = lines[0];
    lines[1].rate.A = 1.0e-5;
    lines[1].reverse->A = 0;
    // Real coefficients, their pressure factor at Te; the same with the inverse-temperature fit.
    lines[2] = {.reactants = {{m::E}, {m::H2, 0.5}},
                .products = {{m::E}, {m::H}},
                .rate = {1.0e13, 0.3, 5000.0},
                .electronImpact = 2};
    lines[3] = lines[2];
    lines[3].inverseTemperatureFit = {{-8000.0, 3.0e6}};
    const std::vector<gas::Species> species = m::speciesList();
    gas::WorkArrays work = support::workArraysOf(species, lines);
    Values SMH(m::KK), kf(4), kr(4), Kc(4);
    const Values T{1500.0, 20000.0};
    {
        const support::TrappedFaults trapped;
        gas::CKRATT(gas::reactionTablesOf(work), T, SMH, kf, kr, Kc);
    }

    const double T1 = T[0], Te = T[1];
    const auto arrhenius = [](double A, double b, double E, double Tk) {
        return A * std::pow(Tk, b) * std::exp(-E / Tk);
    };
    const double kf0 = arrhenius(3.0e15, -0.5, 70000.0, Te);
    const double kr0 = arrhenius(2.0e10, 0.3, 1000.0, Te);
    EXPECT_NEAR(kf[0], kf0, 1e-14 * kf0);
    EXPECT_NEAR(kr[0], kr0, 1e-14 * kr0);
    EXPECT_NEAR(Kc[0], kf0 / kr0, 1e-14 * Kc[0]);
    EXPECT_EQ(kr[1], 0);
    EXPECT_NEAR(Kc[1], kf[1] / gas::CKMACH.SMALL, 1e-14 * Kc[1]);

    // Kc = exp(S at T1) c0^-1/2 (c(Te) / c0)^-1/2 for E + H2/2 <=> E + H, that is
    // exp(S) c(Te)^1/2 with the concentrations at one atmosphere.
    const double cTe = gas::standardAtmosphere / (gas::gasConstant * Te);
    const double S = smh(species[m::H - 1], T1) - 0.5 * smh(species[m::H2 - 1], T1);
    const double Kc2 = std::exp(S) * std::sqrt(cTe);
    const double kf2 = arrhenius(1.0e13, 0.3, 5000.0, Te);
    EXPECT_NEAR(Kc[2], Kc2, 1e-13 * Kc2);
    EXPECT_NEAR(kf[2], kf2, 1e-14 * kf2);
    EXPECT_NEAR(kr[2], kf2 / Kc2, 1e-13 * kr[2]);
    // The fit replaces the forward constant at Te, and leaves no reverse one.
    const double kf3 = 1.0e13 * std::pow(Te, 0.3) * std::exp(-8000.0 / Te + 3.0e6 / (Te * Te));
    EXPECT_NEAR(kf[3], kf3, 1e-14 * kf3);
    EXPECT_EQ(kr[3], 0);
    EXPECT_NEAR(Kc[3], Kc2, 1e-13 * Kc2);
}

TEST(RateFaults, AnEquilibriumConstantBelowSmallDividesByIt) {
    namespace m = small_mechanism;
    // H so strongly bound that H2 + O <=> H + OH has Kc = 0; the reverse constant is then kf /
    // SMALL while that is finite, and BIG where it would overflow.
    std::vector<m::Line> lines(2);
    lines[0] = {.reactants = {{m::H2}, {m::O}}, .products = {{m::H}, {m::OH}}, .rate = {100.0}};
    lines[1] = lines[0];
    lines[1].rate.A = 1.0e10;
    std::vector<gas::Species> species = m::speciesList();
    species[m::H - 1] = m::species("H", 1.008, 2.5, 1.2e6, -0.45);
    gas::WorkArrays work = support::workArraysOf(species, lines);
    Values SMH(m::KK), kf(2), kr(2), Kc(2);
    {
        const support::TrappedFaults trapped;
        gas::CKRATT(gas::reactionTablesOf(work), 1500.0, SMH, kf, kr, Kc);
    }
    EXPECT_EQ(Kc[0], 0);
    EXPECT_EQ(kr[0], 100.0 / gas::CKMACH.SMALL);
    EXPECT_EQ(kr[1], gas::CKMACH.BIG);
}

// Every quotient floored at SMALL is BIG in size exactly where it would overflow, and as it
// comes below, up to the largest double.
TEST(RateFaults, AFlooredQuotientIsBigOnlyWhereItOverflows) {
    namespace m = small_mechanism;
    constexpr double SMALL = gas::CKMACH.SMALL;
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The smallest forward constant whose quotient by SMALL overflows.
    double overflowing = largest * SMALL;
    while (std::isinf(overflowing / SMALL)) overflowing = std::nextafter(overflowing, 0.0);
    while (!std::isinf(overflowing / SMALL)) overflowing = std::nextafter(overflowing, infinity);
    const double below = std::nextafter(overflowing, 0.0);
    ASSERT_EQ(below / SMALL, largest);

    // A <=> B, with Kc = exp(-700) below SMALL at 1000 K: from the equilibrium constant, from a
    // reverse constant of 0 without and with a Landau-Teller term, and both again at a
    // temperature of its own.
    const std::vector<gas::Species> species{m::species("A", 1, 0, 0, 0),
                                            m::species("B", 1, 0, 7e5, 0)};
    const m::Line fromKc{.reactants = {{1}}, .products = {{2}}};
    m::Line fromReverse = fromKc, withLandauTeller = fromKc, ownFromKc = fromKc;
    fromReverse.reverse = m::Line::Arrhenius{};
    withLandauTeller.reverse = m::Line::Arrhenius{};
    withLandauTeller.reverseLandauTeller = {{0.0, 0.0}};
    ownFromKc.electronImpact = 1;
    m::Line ownFromReverse = fromReverse;
    ownFromReverse.electronImpact = 1;
    std::vector<m::Line> lines{fromKc, fromReverse, withLandauTeller, ownFromKc, ownFromReverse};

    for (const double A : {1e8, 1.5e8, std::nextafter(below, 0.0), below, overflowing,
                           std::nextafter(overflowing, infinity), 1e10, -1.5e8, -overflowing}) {
        SCOPED_TRACE(A);
        for (m::Line& line : lines) line.rate.A = A;
        gas::WorkArrays work = support::workArraysOf(species, lines);
        Values SMH(2), kf(5), kr(5), Kc(5);
        {
            const support::TrappedFaults trapped;
            gas::CKRATT(gas::reactionTablesOf(work), 1000.0, SMH, kf, kr, Kc);
        }
        ASSERT_THAT(kf, testing::Each(A));
        ASSERT_LT(Kc[0], SMALL);
        const double expected =
            std::isinf(A / SMALL) ? std::copysign(gas::CKMACH.BIG, A) : A / SMALL;
        EXPECT_EQ(kr[0], expected);
        EXPECT_EQ(Kc[1], expected);
        EXPECT_EQ(Kc[2], expected);
        EXPECT_EQ(kr[3], expected);
        EXPECT_EQ(Kc[4], expected);
    }
}

// A => B with a fit of one inverse power of T, exp(S) about 1e244 at 1000 K, and A around the
// factor that brings the product to BIG, up to one whose product overflows: each forward constant
// is the product, capped at BIG, without a trapped fault. A tiny A takes S up to its cap.
TEST(RateFaults, AnInverseTemperatureFitIsCappedAtBigExactly) {
    namespace m = small_mechanism;
    constexpr double BIG = gas::CKMACH.BIG;
    const std::vector<gas::Species> species{m::species("A", 1, 0, 0, 0),
                                            m::species("B", 1, 0, 0, 0)};
    const double nearBig = 3.052786024539576e55;
    const struct {
        double A, fit;
    } rows[] = {{nearBig, 563017.29315919534},
                {std::nextafter(nearBig, 0.0), 563017.29315919534},
                {std::nextafter(nearBig, 1e300), 563017.29315919534},
                {3.0527860245395e55, 563017.29315919534},
                {3.0527860245396e55, 563017.29315919534},
                {1e50, 563017.29315919534},
                {1e60, 563017.29315919534},
                {1e300, 563017.29315919534},
                {1e-300, 563017.29315919534},
                {1, 690775.52789821370},
                {1e-10, 7.0e8}};
    std::vector<m::Line> lines;
    for (const auto& [A, fit] : rows) {
        lines.push_back({.reactants = {{1}},
                         .products = {{2}},
                         .rate = {A, 0, 0},
                         .reversible = false,
                         .inverseTemperatureFit = {{fit}}});
    }
    gas::WorkArrays work = support::workArraysOf(species, lines);
    Values SMH(2), kf(lines.size()), kr(lines.size()), Kc(lines.size());
    {
        const support::TrappedFaults trapped;
        gas::CKRATT(gas::reactionTablesOf(work), 1000.0, SMH, kf, kr, Kc);
    }
    const double lnBIG = std::log(BIG);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const double S = std::min(rows[i].fit / 1000, lnBIG);
        EXPECT_EQ(kf[i], std::min(std::exp(S) * rows[i].A, BIG))
            << std::setprecision(17) << rows[i].A << " " << rows[i].fit;
        EXPECT_EQ(kr[i], 0);
    }
    EXPECT_LT(kf[0], BIG);
}

// Equilibrium constants K = exp(a7) of 64 sizes near 1e300, times (RT / P)^2 for two moles
// less, through the table of integer changes and through a real power, at the temperatures around
// each one where the product overflows: each is the product, infinite exactly where the product
// overflows, without a trapped fault. Reactions without a change give K, reactions of two moles
// less between species without fits the factor. Each reaction is evaluated alone, so that every
// exponential takes the same path.
TEST(RateFaults, AConstantInConcentrationUnitsIsInfiniteExactlyWhereItOverflows) {
    namespace m = small_mechanism;
    constexpr int sizes = 64;
    std::vector<gas::Species> species{m::species("A", 1, 0, 0, 0), m::species("C", 1, 0, 0, 0)};
    for (int j = 0; j < sizes; ++j) {
        const double a7 = 690.0 + 0.0073 * j;
        species.push_back(m::species(fmt::format("B{}", j).c_str(), 1, 0, 0, a7));
        species.push_back(m::species(fmt::format("D{}", j).c_str(), 1, 0, 0, 2 * a7));
    }
    // The layout of the last work arrays made is global: each evaluation makes its own.
    const auto constantAt = [&](m::Line line, double T) {
        line.rate = {1.0};
        line.realCoefficients = line.reactants[0].coefficient == 2.5;
        gas::WorkArrays work = support::workArraysOf(species, std::vector<m::Line>{line});
        Values SMH(species.size()), kf(1), kr(1), Kc(1);
        const support::TrappedFaults trapped;
        gas::CKRATT(gas::reactionTablesOf(work), T, SMH, kf, kr, Kc);
        return Kc[0];
    };
    const m::Line factor{.reactants = {{1, 3}}, .products = {{2}}};
    const m::Line factorReal{.reactants = {{1, 2.5}}, .products = {{2, 0.5}}};
    for (int j = 0; j < sizes; ++j) {
        const int B = 3 + 2 * j, D = B + 1;
        const m::Line constant{.reactants = {{1}}, .products = {{B}}};
        const m::Line integer{.reactants = {{1, 3}}, .products = {{B}}};
        const m::Line real{.reactants = {{1, 2.5}}, .products = {{D, 0.5}}};
        const double K = constantAt(constant, 1000);
        for (const auto& pair : {std::pair{&integer, &factor}, {&real, &factorReal}}) {
            const m::Line* converted = pair.first;
            const m::Line* factorOf = pair.second;
            SCOPED_TRACE(
                fmt::format("K = {}, {} power", K, converted == &real ? "real" : "integer"));
            // Infinite where it overflows, faults being masked.
            const auto product = [&](double T) { return K * constantAt(*factorOf, T); };
            // The product grows as T^2: the last temperature where it is finite, by bisection.
            double finite = 100, infinite = 300;
            while (std::nextafter(finite, infinite) != infinite) {
                const double T = 0.5 * (finite + infinite);
                (std::isinf(product(T)) ? infinite : finite) = T;
            }
            double T = finite;
            for (int step = 0; step < 50; ++step) T = std::nextafter(T, 0.0);
            for (int step = 0; step < 100; ++step, T = std::nextafter(T, 1000.0)) {
                ASSERT_EQ(constantAt(*converted, T), product(T)) << std::setprecision(17) << T;
            }
        }
    }
}

TEST(RateFaults, ReactionsWithoutTablesAreRefused) {
    // The layout that the flame makes: reactions counted, no table of them.
    gas::WorkArrays work = gas::CKINIT(3, 5);
    for (int k = 1; k <= 3; ++k) gas::storeSpecies(k, mech::speciesList()[k - 1], work);
    const Values Y{0.5, 0.3, 0.2};
    Values WDOT(3);
    EXPECT_THAT(fatalText([&] { gas::CKWYP(1e6, 1000.0, Y, work, WDOT); }),
                HasSubstr("the work arrays hold no reaction tables"));
    double A = 99;
    EXPECT_THAT(fatalText([&] { gas::CKRAEX(-2, work, A); }), HasSubstr("no table"));
    EXPECT_THAT(fatalText([&] { gas::CKRDEX(2, work, A); }), HasSubstr("no table"));
    EXPECT_EQ(gas::CKWT(work)[0], 2.016);
    gas::CKRAEX(-6, work, A);
    gas::CKRAEX(0, work, A);
    EXPECT_EQ(gas::CKWT(work)[0], 2.016);
}

TEST(RateFaults, BadNumbersInTheTablesAreRefused) {
    gas::WorkArrays work = mech::workArrays();
    Values SMH(mech::KK), kf(mech::II), kr(mech::II), Kc(mech::II);
    const auto step = [&](const Values& T) {
        return fatalText([&] { gas::CKRATT(gas::reactionTablesOf(work), T, SMH, kf, kr, Kc); });
    };
    EXPECT_THAT(step({1500.0}), HasSubstr("Temperature number 2 is not within 1 to 1"));
    EXPECT_THAT(step({1500.0, -1.0}), HasSubstr("positive temperature"));
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_SPECIES] = 11;
    EXPECT_THAT(step(mech::T), HasSubstr("Species number 11 is not within 0 to 10"));
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_SPECIES] = mech::O;
    work.ICKWRK[gas::CKPTRS.OFF_FALLOFF_REACTIONS - 1] = 0;
    EXPECT_THAT(step(mech::T), HasSubstr("Reaction number 0 is not within 1 to 14"));
    work.ICKWRK[gas::CKPTRS.OFF_FALLOFF_REACTIONS - 1] = 3;
    Values short3(3);
    EXPECT_THAT(
        fatalText([&] { gas::CKRATT(gas::reactionTablesOf(work), mech::T, SMH, short3, kr, Kc); }),
        HasSubstr("holds 3 values of 14"));
    gas::CKPTRS.OFF_ORDERS = std::ssize(work.RCKWRK);
    EXPECT_THAT(step(mech::T), HasSubstr("OFF_ORDERS reaches beyond its work array"));
}

TEST_F(RateCore, TablesThatACallerAssemblesNeedTheSpeciesFits) {
    // Without the work arrays of the fits, or with more species than they have fits for.
    gas::ReactionTables own = tables;
    own.thermo = nullptr;
    EXPECT_THAT(fatalText([&] { gas::CKRATT(own, mech::T, SMH, kf, kr, Kc); }),
                HasSubstr("no work arrays give them the species' fits"));
    EXPECT_THAT(fatalText([&] { gas::CKRAT(own, mech::T[0], C, SMH, kf, kr, qf, qr, Kc, CTB); }),
                HasSubstr("no work arrays give them the species' fits"));
    own = tables;
    own.KK = mech::KK + 1;
    C.push_back(0);
    EXPECT_THAT(fatalText([&] { gas::CKRAT(own, mech::T[0], C, SMH, kf, kr, qf, qr, Kc, CTB); }),
                HasSubstr("11 species, but fits of 10"));
}

TEST(RateFaults, ExtremeConstantsStayFiniteUnderTrappedFaults) {
    namespace m = small_mechanism;
    std::vector<m::Line> lines = m::reactions();
    lines[2].rate.A = 0;                             // A fall-off reaction without a forward rate,
    lines[6].reverse->A = 0;                         // an explicit reverse rate of 0,
    lines[10].inverseTemperatureFit = {{3.0e6, 0}};  // a fit far beyond BIG,
    lines[1].reactants = {{m::H, 3}};  // and two moles less, strongly bound, at 300 K.
    std::vector<gas::Species> species = m::speciesList();
    species[m::H - 1] = m::species("H", 1.008, 2.5, 120000.0, -0.45);
    gas::WorkArrays work = support::workArraysOf(species, lines);
    const gas::ReactionTables tables = gas::reactionTablesOf(work);
    Values SMH(m::KK), C(m::KK), kf(m::II), kr(m::II), Kc(m::II), qf(m::II), qr(m::II), CTB(m::II);
    {
        const support::TrappedFaults trapped;
        const Values T{300.0, 20000.0};
        gas::CKRATT(tables, T, SMH, kf, kr, Kc);
        gas::CKXTCP(m::P, T, m::X, work, C);
        gas::CKRATX(tables, T[0], C, kf, kr, qf, qr, CTB);
    }
    EXPECT_EQ(kf[2], 0);
    EXPECT_EQ(kr[2], 0);
    EXPECT_EQ(qf[2], 0);
    EXPECT_EQ(Kc[6], gas::CKMACH.BIG);  // kf / SMALL would overflow.
    EXPECT_EQ(kf[10], gas::CKMACH.BIG);
    EXPECT_EQ(Kc[1], std::numeric_limits<double>::infinity());
    EXPECT_EQ(kr[1], 0);
}

}  // namespace
