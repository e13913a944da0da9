// The multistep integrators: accuracy, bounds, output calls and failures.
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>

#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/ode/adams.h"
#include "numlib/ode/bdf_dense.h"
#include "numlib/ode/bdf_diagonal_block.h"
#include "numlib/ode/bdf_structured.h"
#include "numlib/ode/vector_kernels.h"
#include "numlib/solving/tolerances.h"
#include "records/vector_length.h"

namespace numlib {
namespace {

using Adams = OrvOdeAdamsDouble;
using Bdf = OrvOdeBdfDenseDouble;
using Vector = OrvVectorDouble;
using testing::ElementsAre;
using testing::HasSubstr;

void decay(Vector& y, double, Vector& f) {
    Minus(y, &f);
}

void robertson(Vector& y, double, Vector& f) {
    f[1] = -0.04 * y[1] + 1e4 * y[2] * y[3];
    f[3] = 3e7 * y[2] * y[2];
    f[2] = -f[1] - f[3];
}

void robertsonJacobian(Vector& y, double, OrvMatrixDouble& J) {
    J.SetRow(1, {-0.04, 1e4 * y[3], 1e4 * y[2]});
    J.SetRow(3, {0, 6e7 * y[2], 0});
    J.SetRow(2, -(J.GetRow(1) + J.GetRow(3)));
}

template <class Method>
class BothMethods : public testing::Test {
    TrappedFaults trapped_;
};
using Methods = testing::Types<Adams, Bdf>;
TYPED_TEST_SUITE(BothMethods, Methods);

TYPED_TEST(BothMethods, ErrorFallsWithTheToleranceInBothDirections) {
    // y = (2 + sin t, 2 + cos t, 1 / (1 + t^2))
    const auto system = [](Vector& y, double t, Vector& f) {
        f = Vector{y[2] - 2, 2 - y[1], -2 * t * y[3] * y[3]};
    };
    for (const double direction : {1, -1}) {
        double previous = 1;
        for (const double tolerance : {1e-4, 1e-7, 1e-10}) {
            TypeParam ode;
            ode.SetInitialConditions({2, 3, 1}, 0, system);
            ode.SetTollRel(tolerance);
            ode.SetTollAbs(Vector{tolerance, tolerance, tolerance});
            double error = 0;
            for (int output = 1; output <= 40; ++output) {
                const double t = 0.25 * direction * output;
                const Vector exact{2 + std::sin(t), 2 + std::cos(t), 1 / (1 + t * t)};
                error = std::max(error, (ode(t) - exact).NormI());
            }
            EXPECT_LT(error, 1000 * tolerance);
            EXPECT_LT(error, previous / 30);
            previous = error;
        }
    }
}

TYPED_TEST(BothMethods, BoundsHoldAtEveryStepAndOutput) {
    // The first component runs out at t = 2, when the second reaches 1.
    const auto system = [](Vector& y, double, Vector& f) {
        f[2] = std::sqrt(std::max(y[1], 0.0));
        f[1] = -f[2];
    };
    const auto expectInside = [](const Vector& y, double t) {
        EXPECT_TRUE(y >= 0.0 && y <= 1.0) << t;
    };
    TypeParam ode;
    ode.SetInitialConditions({1, 0}, 0, system);
    ode.SetMinimumConstraints(Vector{0, 0});
    ode.SetMaximumConstraints(Vector{1, 1});
    ode.SetStepCallback(expectInside);
    for (int output = 1; output <= 30; ++output) {
        const double t = 0.1 * output;
        const Vector y = ode(t);
        expectInside(y, t);
        EXPECT_NEAR(y[1], std::pow(std::max(1 - t / 2, 0.0), 2), 1e-4);
    }
}

TYPED_TEST(BothMethods, NeverStepsPastTCritic) {
    for (const double end : {0.7, -0.7}) {
        TypeParam ode;
        ode.SetInitialConditions({1}, 0, [](Vector& y, double t, Vector& f) {
            EXPECT_LE(std::abs(t), 0.7);
            decay(y, t, f);
        });
        for (const double t : {end / 2, end, end}) EXPECT_NEAR(ode(t, end)[1], std::exp(-t), 1e-3);
    }

    // A larger step, cut back by tCritic to the present size, is no smaller one.
    TypeParam constant;
    constant.SetInitialConditions({1}, 0, [](Vector&, double, Vector& f) { f = 0.0; });
    constant.SetH0(0.25);
    EXPECT_EQ(constant(1, 1)[1], 1);
    EXPECT_EQ(constant.statistics().numHDecrements, 0U);
}

/// Refused before it is compared with anything, which for NaN would be an invalid operation, and
/// for an infinite tCritic at tOut = t0 too. Such a tCritic bounds nothing: it counts as behind
/// tOut.
TYPED_TEST(BothMethods, AnOutputTimeThatIsNoFiniteNumberIsIllegalAndChangesNothing) {
    constexpr double inf = INFINITY;
    constexpr const char* illegalTOut = "Illegal value of tOut";
    constexpr const char* behindTOut = "tCritic is behind tOut";
    const struct {
        double tOut;
        std::optional<double> tCritic;
        OdeState state;
        const char* warning;
    } cases[] = {
        {NAN, {}, OdeState::illegalTOut, illegalTOut},
        {inf, {}, OdeState::illegalTOut, illegalTOut},
        {-inf, {}, OdeState::illegalTOut, illegalTOut},
        {NAN, 2, OdeState::illegalTOut, illegalTOut},
        {inf, 2, OdeState::illegalTOut, illegalTOut},
        {-inf, 2, OdeState::illegalTOut, illegalTOut},
        {1.5, NAN, OdeState::tCriticBehindTOut, behindTOut},
        {1.5, inf, OdeState::tCriticBehindTOut, behindTOut},
        {1.5, -inf, OdeState::tCriticBehindTOut, behindTOut},
        {0, inf, OdeState::tCriticBehindTOut, behindTOut},
    };
    for (const auto& bad : cases) {
        for (const bool midway : {false, true}) {
            SCOPED_TRACE(testing::Message() << "tOut " << bad.tOut << ", tCritic "
                                            << (bad.tCritic ? std::to_string(*bad.tCritic) : "none")
                                            << (midway ? " midway" : " at t0"));
            TypeParam ode;
            ode.SetInitialConditions({1}, 0, decay);
            const auto call = [&](double tOut, double tCritic) {
                return bad.tCritic ? ode(tOut, tCritic) : ode(tOut);
            };
            if (midway) call(1, 2);
            const OdeStatistics before = ode.statistics();
            Vector y;
            EXPECT_THAT(printedBy([&] { y = call(bad.tOut, bad.tCritic.value_or(0)); }),
                        HasSubstr(bad.warning));
            EXPECT_EQ(ode.GetCalculationState(), bad.state);
            EXPECT_THAT(valuesOf(y), ElementsAre(0));
            EXPECT_EQ(ode.statistics().numSteps, before.numSteps);
            EXPECT_EQ(ode.statistics().numSystemEvaluations, before.numSystemEvaluations);
        }
    }
}

/// y = (sin t, cos t)
void startOscillator(Bdf& ode, double tolAbs) {
    ode.SetInitialConditions({0, 1}, 0, [](Vector& y, double, Vector& f) {
        f[1] = y[2];
        f[2] = -y[1];
    });
    ode.SetTollRel(1e-9);
    ode.SetTollAbs(tolAbs);
}

TEST(Ode, KeepsTolerancesThatCancelAtANegativeValue) {
    Bdf ode;
    startOscillator(ode, 1e-9);
    EXPECT_NEAR(ode(50)[1], std::sin(50), 1e-6);
    EXPECT_THAT(valuesOf(ode.GetTollRel()), testing::Each(1e-9));
}

TEST(Ode, AStepThatStopsGrowingDropsTheOrderForAWhile) {
    Bdf ode;
    startOscillator(ode, 1e-8);
    double now = 0;
    ode.SetStepCallback([&](Vector&, double t) { now = t; });
    const auto reportAfter = [&](unsigned steps) {
        while (ode.GetNumSteps() < steps) ode(std::nextafter(now, orvBig));
        return printedBy([&] { ode.Print(); });
    };
    const auto atOrderOne = HasSubstr("Order used in the last step 1");
    EXPECT_THAT(reportAfter(500), testing::Not(atOrderOne));
    EXPECT_THAT(reportAfter(700), atOrderOne);
    EXPECT_THAT(reportAfter(2500), atOrderOne);
    EXPECT_THAT(reportAfter(2900), testing::Not(atOrderOne));
    EXPECT_NEAR(ode(now)[1], std::sin(now), 1e-4);
}

/// Every length that leaves a rest. The terms are exact squares of exact products of 20-bit
/// numbers: their sum rounds by the order of the additions alone, with fused multiply-adds or
/// without. Then with terms cut at 1e150, and with a NaN that must stay one.
TEST(WeightedNorm, SumsItsTermsInTheOrderOfSumOfBitForBit) {
    std::mt19937_64 random(5);
    const auto plain = [](std::span<const double> w, std::span<const double> e) {
        const double sum = records::sumOf(static_cast<int>(w.size()), [&](int i) {
            const double term = std::min(std::abs(w[i] * e[i]), 1e150);
            return term * term;
        });
        return std::sqrt(sum / static_cast<double>(w.size()));
    };
    for (int n = 1; n <= 40; ++n) {
        std::vector<double> w(n), e(n);
        for (int i = 0; i < n; ++i) {
            w[i] = std::ldexp(1.0, static_cast<int>(random() % 5) - 2);
            const double digits = static_cast<double>(random() % (1 << 20));
            e[i] = (i % 3 == 0 ? -1 : 1) * std::ldexp(digits, static_cast<int>(random() % 9) - 4);
        }
        EXPECT_EQ(weightedNorm(w, e), plain(w, e)) << n;
        e[n / 3] = 1e200;
        e[n - 1] = -1e300;
        EXPECT_EQ(weightedNorm(w, e), plain(w, e)) << n;
        e[n / 2] = std::nan("");
        EXPECT_TRUE(std::isnan(weightedNorm(w, e))) << n;
    }
}

/// Rows of four at a time and the rows left over must sum alike: with all rows equal, every
/// element of the product is the same to the bit, whatever is left after the lanes of eight.
TEST(AddProduct, RowsInFoursSumAsTheRowsLeftOver) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-1, 1);
    for (const int n : {5, 6, 7, 11, 13, 14, 15, 19, 21, 23}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<double> row(n), x(n);
            for (int j = 0; j < n; ++j) {
                row[j] = value(random);
                x[j] = value(random);
            }
            std::vector<double> A;
            for (int i = 0; i < n; ++i) A.insert(A.end(), row.begin(), row.end());
            std::vector<double> y(n, 0.5);
            addProduct(0.75, A, x, y);
            for (int i = 0; i < n; ++i) ASSERT_EQ(y[i], y[n - 1]) << n << " " << i;
        }
    }
}

TEST(MethodTables, HoldTheClassicCoefficients) {
    using testing::DoubleEq;
    const auto third = [](const MethodTables& tables) {
        const auto& l = tables.methodCoefficients[3];
        return std::vector{l[0], l[1], l[2], l[3], tables.errorConstants[3]};
    };
    EXPECT_THAT(third(SetBdfCoefficients()),
                ElementsAre(DoubleEq(6. / 11), 1, DoubleEq(6. / 11), DoubleEq(1. / 11), 6));
    EXPECT_THAT(third(SetAdamsCoefficients()),
                ElementsAre(DoubleEq(5. / 12), 1, 0.75, DoubleEq(1. / 6), DoubleEq(1)));
}

TEST(Bdf, SolvesRobertsonsProblem) {
    const Vector reference{0.7158270687, 9.185534765e-6, 0.2841637457};
    const TrappedFaults trapped;
    for (const bool analytical : {false, true}) {
        for (const double tolerance : {1e-4, 1e-6, 1e-9}) {
            Bdf ode;
            analytical ? ode.SetInitialConditions({1, 0, 0}, 0, robertson, robertsonJacobian)
                       : ode.SetInitialConditions({1, 0, 0}, 0, robertson);
            ode.SetTollRel(tolerance);
            ode.SetTollAbs(1e-14);  // y(2) falls to 1e-13
            ode.SetMinimumConstraints(Vector(3));
            const Vector y = ode(40);
            for (int i = 1; i <= 3; ++i) EXPECT_NEAR(y[i] / reference[i], 1, 20 * tolerance);
            EXPECT_NEAR(ode(1e11)[1], 2.08334e-8, 1e-9);
            EXPECT_EQ(ode.GetNumNumericalJacobians() == 0, analytical);
        }
    }
}

// At 1e-9 y(2) turns negative with a tolerance so small that sqrt(eps) times it is lost in the
// rounding of y(2).
TEST(Bdf, FollowsAStiffVanDerPolOscillator) {
    const TrappedFaults trapped;
    for (const double tolerance : {1e-5, 1e-7, 1e-9}) {
        Bdf ode;
        ode.SetInitialConditions({2, 0}, 0, [](Vector& y, double, Vector& f) {
            f[1] = y[2];
            f[2] = 1e6 * ((1 - y[1] * y[1]) * y[2] - y[1]);
        });
        ode.SetTollRel(tolerance);
        const Vector y = ode(2);
        EXPECT_NEAR(y[1], 1.706167732170483, 300 * tolerance);
        EXPECT_NEAR(y[2], -0.892809701024795, 300 * tolerance);
    }
}

/// y = -5 moves as y = 5 does: by its tolerance |rel y + abs|, which exceeds sqrt(eps) |y| there.
/// Every storage of J, with upper bounds or without.
TEST(Bdf, ANegativeUnknownMovesAsItsMagnitudeWould) {
    const TrappedFaults trapped;
    const Vector y0{-5, 5};
    std::vector<Vector> seen;
    const OdeSystem still = [&](Vector& y, double, Vector& f) {
        seen.push_back(y);
        f = 0.0;
    };
    const auto dense = [&](bool bounded) {
        auto ode = std::make_unique<Bdf>();
        ode->SetInitialConditions(y0, 0, still);
        if (bounded) ode->SetMaximumConstraints(Vector{10, 10});
        return ode;
    };
    const auto structured = [&](auto... form) {
        auto ode = std::make_unique<OrvOdeBdfStructuredDouble>();
        ode->SetInitialConditions(y0, 0, still, form...);
        return ode;
    };
    const std::pair<const char*, std::function<std::unique_ptr<OrvOdeDouble>()>> cases[] = {
        {"dense", [&] { return dense(false); }},
        {"dense within upper bounds", [&] { return dense(true); }},
        {"band", [&] { return structured(1, 1); }},
        {"three block diagonals", [&] { return structured(2); }},
        {"diagonal blocks",
         [&] {
             return std::make_unique<OrvOdeBdfDiagonalBlockDouble>(
                 y0, 0, still, still, 2,
                 std::vector{OrvMatrixDoubleSparse(1, 2), OrvMatrixDoubleSparse(1, 2)});
         }},
    };
    for (const auto& [name, start] : cases) {
        seen.clear();
        const std::unique_ptr<OrvOdeDouble> ode = start();
        ode->SetTollRel(1e-3);
        ode->SetTollAbs(1e-10);
        ode->SetH0(1e-6);
        EXPECT_THAT(valuesOf((*ode)(1e-6)), ElementsAre(-5, 5)) << name;
        const auto firstMove = [&](int i) {
            const auto moved =
                std::ranges::find_if(seen, [&](const Vector& y) { return y[i] != y0[i]; });
            return moved == seen.end() ? 0.0 : (*moved)[i] - y0[i];
        };
        EXPECT_NEAR(firstMove(1), 5e-3 - 1e-10, 1e-15) << name;
        EXPECT_NEAR(firstMove(2), 5e-3 + 1e-10, 1e-15) << name;
    }
}

TEST(Bdf, UsesAConstantJacobianOnTheHeatEquation) {
    constexpr int n = 57;
    constexpr double angle = std::numbers::pi / (n + 1);
    OrvMatrixDouble J(n, n);
    for (const int k : {-1, 0, 1}) J.SetDiagonal(k, k == 0 ? -2e4 : 1e4);
    Vector mode(n);
    for (int i = 1; i <= n; ++i) mode[i] = std::sin(i * angle);

    Bdf ode;
    ode.SetInitialConditions(
        mode, 0, [&](Vector& y, double, Vector& f) { Product(J, y, &f); }, J);
    const double rate = 2e4 * (1 - std::cos(angle));
    EXPECT_LT((ode(0.1) - std::exp(-0.1 * rate) * mode).NormI(), 1e-4);
    EXPECT_EQ(ode.GetNumNumericalJacobians() + ode.statistics().numAnalyticalJacobians, 0);
}

TEST(Bdf, OnlyASlowClockChangesTheSteps) {
    const auto meshWith = [](double solveTime) {
        Bdf ode;
        // The clock is read around the first evaluation, then around the first solve.
        ode.SetClock([=, readings = 0]() mutable { return ++readings == 4 ? solveTime : 0; });
        ode.SetInitialConditions({1, 0, 0}, 0, robertson);
        std::vector<double> mesh;
        ode.SetStepCallback([&](Vector&, double t) { mesh.push_back(t); });
        EXPECT_NEAR(ode(40)[1], 0.71583, 1e-3);
        return mesh;
    };
    EXPECT_EQ(meshWith(0), meshWith(0.05));
    EXPECT_NE(meshWith(0), meshWith(0.5));
    EXPECT_NE(meshWith(0.5), meshWith(5));
}

TEST(Ode, FailuresGiveAStateAWarningAndZeros) {
    struct Case {
        OdeState state;
        const char* warning;
        std::function<Vector(Bdf&)> calls;
    };
    const auto restart = [](Bdf& ode, double slope) {
        ode.SetInitialConditions({1}, 0,
                                 [=](Vector&, double t, Vector& f) { f = t > 0 ? slope : 0; });
    };
    const auto blowUp = [](Vector& y, double, Vector& f) { f[1] = y[1] * y[1]; };
    using enum OdeState;
    const Case cases[] = {
        {tooManySteps, "maximum number of steps", [](Bdf& o) { return o.SetMaxStep(3), o(1); }},
        {illegalTOut, "Illegal value of tOut", [](Bdf& o) { return o(1), o(-1); }},
        {illegalTOut, "Illegal value of tOut", [](Bdf& o) { return o(5), o(1); }},
        {illegalTOut, "Illegal value of tOut", [](Bdf& o) { return o(NAN); }},
        {convergenceFailures, "Repeated convergence",
         [&](Bdf& o) { return restart(o, NAN), o(1); }},
        {stepTooSmall, "h is equal to hMin",
         [&](Bdf& o) { return o.SetInitialConditions({1}, 0, blowUp), o(2); }},
        {tCriticMissing, "You must use tCritic", [](Bdf& o) { return o(1, 2), o(2); }},
        {tCriticBehindTOut, "tCritic is behind tOut", [](Bdf& o) { return o(2, 1); }},
        {tCriticOvershot, "overshoot", [](Bdf& o) { return o(1, 2), o(2, 3); }},
        {tCriticOvershot, "overshoot", [](Bdf& o) { return o(-1, -2), o(-2, -3); }},
        {illegalConstraints, "Illegal constraints",
         [](Bdf& o) { return o(1), o.SetMinimumConstraints(Vector{1}), o(2); }},
        {stopped, "Integration Aborted", [](Bdf& o) { return orvStopFlag = 1, o(1); }},
    };
    for (const auto& test : cases) {
        Bdf ode;
        ode.SetInitialConditions({1}, 0, decay);
        Vector y;
        EXPECT_THAT(printedBy([&] { y = test.calls(ode); }), HasSubstr(test.warning));
        orvStopFlag = 0;
        EXPECT_EQ(ode.GetCalculationState(), test.state) << test.warning;
        EXPECT_THAT(valuesOf(y), ElementsAre(0));
        EXPECT_THAT(valuesOf(ode(9)), ElementsAre(0));
    }
}

/// After a failure an output call only repeats it and returns zeros, whatever it asks for: also
/// one with tCritic, whose own checks must neither replace the failure nor keep its tCritic.
TEST(Ode, AFailureLastsThroughEveryOutputCall) {
    struct Failure {
        OdeState state;
        const char* warning;
        std::function<void(Bdf&)> calls;
    };
    using enum OdeState;
    const Failure failures[] = {
        {illegalTOut, "Illegal value of tOut", [](Bdf& o) { o(1, 2), o(NAN, 2); }},
        {illegalTOut, "Illegal value of tOut", [](Bdf& o) { o(1), o(-1); }},
        {tooManySteps, "maximum number of steps", [](Bdf& o) { o.SetMaxStep(3), o(1, 2); }},
        {tCriticBehindTOut, "tCritic is behind", [](Bdf& o) { o(1, 2), o(1.5, 1.2); }},
        {tCriticOvershot, "overshoot", [](Bdf& o) { o(1, 2), o(3, 4); }},
    };
    // Each would fail on its own terms, or succeed, on an object that has not failed.
    const struct {
        double tOut;
        std::optional<double> tCritic;
    } later[] = {
        {1.5, 1.2}, {3, 4}, {1.5, 2}, {1.5, NAN}, {NAN, 2}, {0.5, {}}, {1.5, {}},
    };
    const TrappedFaults trapped;
    for (const auto& failure : failures) {
        Bdf ode;
        ode.SetInitialConditions({1}, 0, decay);
        failure.calls(ode);
        ASSERT_EQ(ode.GetCalculationState(), failure.state) << failure.warning;
        const OdeStatistics before = ode.statistics();
        for (const auto& call : later) {
            SCOPED_TRACE(testing::Message() << failure.warning << ", then tOut " << call.tOut
                                            << ", tCritic " << call.tCritic.value_or(-1));
            Vector y;
            EXPECT_THAT(printedBy([&] {
                            y = call.tCritic ? ode(call.tOut, *call.tCritic) : ode(call.tOut);
                        }),
                        HasSubstr(failure.warning));
            EXPECT_EQ(ode.GetCalculationState(), failure.state);
            EXPECT_THAT(valuesOf(y), ElementsAre(0));
            EXPECT_EQ(ode.statistics().numSteps, before.numSteps);
            EXPECT_EQ(ode.statistics().numSystemEvaluations, before.numSystemEvaluations);
        }
    }
}

/// From a t0 that is no finite number no tOut is legal. The system never sees such a time: the
/// set-up leaves it unevaluated, and the first output call, of either form, refuses it before it
/// is compared with anything. Each class that shares the core, and a restart.
TEST(Ode, AStartThatIsNoFiniteNumberIsIllegal) {
    const OdeSystem system = [](Vector& y, double t, Vector& f) {
        EXPECT_TRUE(std::isfinite(t));
        decay(y, t, f);
    };
    const Vector y0{1, 2};
    using Start = std::function<std::unique_ptr<OrvOdeDouble>(double t0)>;
    const std::pair<const char*, Start> starts[] = {
        {"dense",
         [&](double t0) {
             auto ode = std::make_unique<Bdf>();
             ode->SetInitialConditions(y0, t0, system);
             return ode;
         }},
        {"Adams", [&](double t0) { return std::make_unique<Adams>(y0, t0, system); }},
        {"band",
         [&](double t0) {
             auto ode = std::make_unique<OrvOdeBdfStructuredDouble>();
             ode->SetInitialConditions(y0, t0, system, 1, 1);
             return ode;
         }},
        {"diagonal blocks",
         [&](double t0) {
             return std::make_unique<OrvOdeBdfDiagonalBlockDouble>(
                 y0, t0, system, system, 2,
                 std::vector{OrvMatrixDoubleSparse(1, 2), OrvMatrixDoubleSparse(1, 2)});
         }},
        {"dense, restarted",
         [&](double t0) {
             auto ode = std::make_unique<Bdf>();
             ode->SetInitialConditions(y0, 0, system);
             (*ode)(1, 2);
             ode->RestartOde(y0, t0);
             return ode;
         }},
    };
    const TrappedFaults trapped;
    for (const auto& [name, start] : starts) {
        for (const double t0 : {NAN, INFINITY, -INFINITY}) {
            for (const bool withTCritic : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << name << " from " << t0 << (withTCritic ? " with tCritic" : ""));
                const std::unique_ptr<OrvOdeDouble> ode = start(t0);
                OrvOdeDouble& o = *ode;
                const auto call = [&](double tOut) { return withTCritic ? o(tOut, 2) : o(tOut); };
                Vector y;
                EXPECT_THAT(printedBy([&] { y = call(1); }), HasSubstr("Illegal value of t0"));
                EXPECT_EQ(o.GetCalculationState(), OdeState::illegalTOut);
                EXPECT_THAT(valuesOf(y), ElementsAre(0, 0));
                EXPECT_THAT(printedBy([&] { y = call(1.5); }), HasSubstr("Illegal value of tOut"));
                EXPECT_EQ(o.GetCalculationState(), OdeState::illegalTOut);
                EXPECT_THAT(valuesOf(y), ElementsAre(0, 0));
                EXPECT_EQ(o.statistics().numSystemEvaluations, 0U);
                EXPECT_EQ(o.statistics().numSteps, 0U);

                o.RestartOde(y0, 0);
                EXPECT_NEAR(call(1)[2], 2 / std::numbers::e, 1e-3);
            }
        }
    }
}

TEST(Ode, RecoversFromAMissingTCriticAndFromTooMuchAccuracy) {
    Adams ode({1e6}, 0, decay);
    ode.SetTollRel(0.0);
    EXPECT_EQ(ode(0, 1)[1], 1e6);
    EXPECT_EQ(ode(1)[1], 0);
    EXPECT_NEAR(ode(1, 1)[1], 1e6 / std::numbers::e, 100);
    EXPECT_THAT(valuesOf(ode.GetTollRel()), ElementsAre(tolRelDefault));
}

TEST(Ode, RestartDropsTheSettings) {
    Bdf ode;
    ode.SetInitialConditions({1, 1}, 0, decay);
    ode.SetTollAbs(Vector{1e-3, -1});
    EXPECT_THAT(valuesOf(ode.GetTollAbs()), ElementsAre(1e-3, 1e-10));
    ode.SetMinimumConstraints(Vector{0.9, 0.9});
    ode.SetMaxOrder(1);
    ode(0.1);
    EXPECT_EQ(ode.statistics().maxOrderUsed, 1);
    ode.SetStepCallback([](Vector&, double) { ADD_FAILURE(); });

    ode.RestartOde({2, 1}, 5);
    EXPECT_EQ(ode.GetNumSteps(), 0);
    EXPECT_THAT(valuesOf(ode.GetTollAbs()), ElementsAre(1e-10, 1e-10));
    EXPECT_NEAR(ode(6)[1], 2 / std::numbers::e, 1e-2);
}

TEST(Ode, AnExceptionDeinitializesAndTravelsOn) {
    Adams ode({1}, 0, decay);
    ode.SetStepCallback([](Vector&, double) { throw OrvExceptionHandling(); });
    EXPECT_THROW(ode(1), OrvExceptionHandling);
    EXPECT_THAT(printedBy([&] { ode(1); }), HasSubstr("not possible to reuse"));
    ode.SetInitialConditions({1, 2}, 0, decay);
    EXPECT_NEAR(ode(1)[2], 2 / std::numbers::e, 1e-4);
}

TEST(Ode, RefusesWrongSizes) {
    Bdf ode;
    ode.SetInitialConditions({0, 1}, 0, decay);
    const std::string size = "OrvOdeDouble class\n\nDimension check failure\n";
    expectFatal({
        {[&] { ode.SetTollRel(Vector{1}); }, size + "\nConstructor: SetTollRel"},
        {[&] { ode.SetMaximumConstraints(Vector{1}); },
         size + "\nConstructor: SetMaximumConstraints"},
        {[&] { ode.RestartOde({1}, 0); }, size + "\nFunction: RestartOde"},
        {[&] { ode.StepPrint("steps", {3}, ""); },
         "OrvOdeDouble class\n\nIndex out of range\n\nFunction: StepPrint"},
        {[&] { ode.StepPrint("no/folder", ""); }, reason::cannotOpen},
        {[&] { ode.SetTollAbs(0.0), ode(1); },
         "OrvOdeDouble class\nNumerical Problems.\nTry with Improve Float Consistenct"},
        {[&] { ode.SetInitialConditions({}, 0, decay); },
         "\nOrvOdeDouble class\n numVariables = 0"},
    });
}

TEST(Ode, WritesItsStepsAndItsReport) {
    const support::ScratchFolder folder;
    Bdf ode;
    ode.SetInitialConditions({1, 2}, 0, [](Vector&, double, Vector& f) { f = 0.0; });
    ode.SetH0(0.5);
    ode.StepPrint("all", "All");
    ode.StepPrint("second", {2}, "Second");
    ode(0.25);
    EXPECT_EQ(support::readFile("all"),
              "All\nt y[1] y[2] \n0.000000e+00 1.000000e+00 2.000000e+00 ");
    EXPECT_EQ(support::readFile("second"),
              "Second\nt y[2] \n0.000000e+00 2.000000e+00 \n5.000000e-01 2.000000e+00 ");
    EXPECT_THAT(
        printedBy([&] { ode.Print(); }),
        testing::AllOf(HasSubstr("\n***** Next Mesh point *****\n t = 5.000000e-01"),
                       HasSubstr("\nNumber of steps 1\nTotal number of system evaluations 4"),
                       HasSubstr("\nCalculation State 2\nComponent With Largest Error 1")));
}

}  // namespace
}  // namespace numlib
