// What both integrators must do: accuracy with every method, tasks, inputs, failures, restoring.
#include <bit>
#include <cstdint>
#include <limits>
#include <tuple>

#include "ode/problems.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "records/text.h"
#include "support/trapped_faults.h"

namespace ode::test {
namespace {

using testing::ContainsRegex;

template <typename Kind>
class Integrators : public testing::Test {
    support::TrappedFaults trapped_;
};

using Kinds = testing::Types<DVINT, LSINT>;
TYPED_TEST_SUITE(Integrators, Kinds);

constexpr int methodFlags[] = {10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25};

TYPED_TEST(Integrators, EveryMethodFlagSolvesEveryProblem) {
    for (const KnownProblem& problem :
         {robertson(), oscillator(), heatEquation(), oscillator(2, -7)}) {
        for (const int MF : methodFlags) {
            SCOPED_TRACE(problem.name + " with MF " + std::to_string(MF));
            Session<TypeParam> run(problem, MF);
            ASSERT_EQ(run.finish(), Status::running) << run.messages;
            EXPECT_EQ(run.t, problem.tEnd);
            EXPECT_LT(run.error(), MF % 10 == 3 ? 1e-4 : 1e-5);
            EXPECT_EQ(run.messages, "");
            EXPECT_EQ(run.state().NFEVALS, run.evaluations);
            EXPECT_EQ(run.state().NSTEPS, std::ssize(run.hookTimes));
            EXPECT_EQ(run.state().NJEVALS == 0, MF % 10 == 0);
            if constexpr (std::same_as<TypeParam, DVINT>) {
                EXPECT_EQ(run.state().NNLITER == 0, MF % 10 == 0);
            }
        }
    }
}

/// A band as wide as the matrix takes one evaluation per column too; a narrow one shares them.
TYPED_TEST(Integrators, JacobianColumnsFromOneCallChangeNoBit) {
    for (const auto& [problem, MF, together] :
         {std::tuple{robertson(), 22, true}, std::tuple{heatEquation(), 22, true},
          std::tuple{robertson(), 25, true}, std::tuple{heatEquation(), 25, false}}) {
        SCOPED_TRACE(problem.name + " with MF " + std::to_string(MF));
        Session<TypeParam> apart(problem, MF);
        Session<TypeParam> joined(problem, MF, true);
        ASSERT_EQ(apart.finish(), Status::running);
        ASSERT_EQ(joined.finish(), Status::running);
        EXPECT_EQ(joined.y, apart.y);
        EXPECT_EQ(joined.state().NSTEPS, apart.state().NSTEPS);
        EXPECT_EQ(joined.state().NFEVALS, apart.state().NFEVALS);
        const int jacobians = apart.state().NJEVALS;
        EXPECT_EQ(joined.columnCalls, together ? jacobians : 0);
        EXPECT_EQ(apart.evaluations - joined.evaluations,
                  together ? jacobians * static_cast<int>(problem.y0.size()) : 0);
    }
}

// A wrong matrix or error constant still gives the right answer, but after many more steps.
TYPED_TEST(Integrators, StepsAreLimitedByAccuracyAlone) {
    for (const int MF : {21, 22, 24, 25}) {
        for (const auto& [problem, mostSteps] :
             {std::pair{robertson(), 600}, {heatEquation(), 100}}) {
            Session<TypeParam> run(problem, MF);
            run.finish();
            EXPECT_LT(run.state().NSTEPS, mostSteps) << problem.name << " with MF " << MF;
        }
    }
    Session<TypeParam> adams(oscillator(), 10);
    adams.finish();
    EXPECT_LT(adams.state().NSTEPS, 250);
    EXPECT_GT(adams.state().ORDLAST, 5);
}

TYPED_TEST(Integrators, ACallStopsAtTheFirstStateThatMeetsItsCondition) {
    Session<TypeParam> run(oscillator());
    EXPECT_EQ(run.advance({.TOUT = 6, .stopsAt = [](Values y) { return y[0] < 0; }}),
              Status::running);
    EXPECT_NEAR(run.y[0], std::sin(run.t), 1e-6);
    EXPECT_LT(run.y[0], 0);
    EXPECT_GT(std::sin(run.t - run.state().HU), 0);
}

TYPED_TEST(Integrators, TasksStopWhereTheyShould) {
    for (const double direction : {1.0, -1.0}) {
        Session<TypeParam> run(oscillator());
        const auto reach = [&](Task task, double TOUT, double TCRIT = 0) {
            const int before = run.state().NSTEPS;
            EXPECT_EQ(run.advance({direction * TOUT, task, direction * TCRIT}), Status::running);
            EXPECT_NEAR(run.y[0], std::sin(run.t), 1e-6);
            return run.state().NSTEPS - before;
        };
        EXPECT_EQ(reach(Task::oneStep, 1), 1);
        reach(Task::pastOutput, 1);
        EXPECT_EQ(run.t, run.hookTimes.back());
        EXPECT_GE(direction * run.t, 1);
        EXPECT_LT(direction * (run.t - run.state().HU), 1);
        EXPECT_EQ(reach(Task::pastOutput, 1), 0);
        EXPECT_EQ(reach(Task::toOutput, 1), 0);
        EXPECT_EQ(run.t, direction);

        reach(Task::toOutputWithLimit, 1.5, 2);
        EXPECT_EQ(run.t, direction * 1.5);
        reach(Task::toOutputWithLimit, 2, 2);
        EXPECT_EQ(run.t, direction * 2);
        EXPECT_LE(direction * run.hookTimes.back(), 2);

        while (run.t != direction * 3) ASSERT_EQ(reach(Task::oneStepWithLimit, 0, 3), 1);
        EXPECT_LE(direction * run.hookTimes.back(), 3);
        EXPECT_EQ(reach(Task::oneStepWithLimit, 0, 3), 0);
        reach(Task::toOutput, 4);
    }
}

TYPED_TEST(Integrators, OptionalInputsBoundTheStepsAndTheOrder) {
    Session<TypeParam> run(oscillator(), 12);
    run.change() = {.RTOL = {1e-4, 1e-5},
                    .ATOL = {1e-3, 1e-4},
                    .MF = 12,
                    .H0 = 1e-4,
                    .HMAX = 0.03,
                    .MAXORD = 3};
    while (run.t < 2) {
        ASSERT_EQ(run.advance({2, Task::oneStep}), Status::running);
        EXPECT_LE(run.integrator.outputs().HNEXT, 0.03 * (1 + 1e-15));
        EXPECT_LE(run.integrator.outputs().NQCUR, 3);
    }
    EXPECT_EQ(run.hookTimes.front(), 1e-4);

    run.change().HMAX = 0.001;
    run.advance({3, Task::oneStep});
    EXPECT_NEAR(run.state().HU, 0.001, 1e-15);

    Session<TypeParam> limited(scalarProblem([](double, double) { return 1; }));
    limited.change().H0 = 5;
    limited.advance({0.25, Task::toOutputWithLimit, 0.5});
    EXPECT_EQ(limited.hookTimes, Vector{0.5});
}

TYPED_TEST(Integrators, TheMethodSetsTheHighestOrderAndTheWorkLengths) {
    struct Case {
        int MF, MAXORD, ML, MU;
        int highest;
        std::pair<int, int> dvint, lsint;  // LENRW and LENIW for three equations.
    };
    const Case cases[] = {
        {22, 0, 0, 0, 5, {67, 33}, {58, 23}},  {21, 0, 0, 0, 5, {67, 33}, {58, 23}},
        {10, 0, 0, 0, 12, {68, 30}, {68, 20}}, {13, 0, 0, 0, 12, {73, 30}, {73, 20}},
        {11, 7, 0, 0, 7, {73, 33}, {64, 23}},  {11, 20, 0, 0, 12, {88, 33}, {79, 23}},
        {25, 0, 1, 1, 5, {70, 33}, {61, 23}},  {14, 2, 2, 0, 2, {64, 33}, {55, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MF " << c.MF << ", MAXORD " << c.MAXORD);
        Session<TypeParam> run(robertson(), c.MF);
        Inputs& inputs = run.change();
        inputs.MAXORD = c.MAXORD;
        inputs.ML = c.ML;
        inputs.MU = c.MU;
        ASSERT_EQ(run.advance({1, Task::oneStep}), Status::running);
        EXPECT_EQ(run.state().MAXORD, c.highest);
        const Outputs& outputs = run.integrator.outputs();
        const std::pair<int, int> lengths = std::same_as<TypeParam, DVINT> ? c.dvint : c.lsint;
        EXPECT_EQ(std::pair(outputs.LENRW, outputs.LENIW), lengths);
    }
}

TYPED_TEST(Integrators, EveryCallReadsTheTolerances) {
    Session<TypeParam> loose(oscillator());
    Session<TypeParam> tightened(oscillator());
    for (Session<TypeParam>* run : {&loose, &tightened}) {
        run->integrator.inputs.RTOL = run->integrator.inputs.ATOL = {1e-3};
        ASSERT_EQ(run->advance({1}), Status::running);
    }
    tightened.integrator.inputs.RTOL = {1e-10};
    tightened.integrator.inputs.ATOL = {1e-12, 1e-12};
    loose.finish();
    ASSERT_EQ(tightened.finish(), Status::running);
    EXPECT_GT(tightened.state().NSTEPS, 3 * loose.state().NSTEPS);

    tightened.integrator.inputs.ATOL = {-1e-12, 1e-12};
    EXPECT_EQ(tightened.advance({11}), Status::illegalInput);
    EXPECT_THAT(records::lowerCase(tightened.messages), ContainsRegex("atol.*\n.*i1 = +1"));
    tightened.integrator.inputs.RTOL = tightened.integrator.inputs.ATOL = {0};
    EXPECT_EQ(tightened.advance({11}), Status::weightVanished);
}

TYPED_TEST(Integrators, InterpolationGivesDerivativesOverTheLastStepOnly) {
    for (const KnownProblem& problem :
         {oscillator(0, 3), oscillator(-9, -6), oscillator(9, 6), oscillator(0, -3)}) {
        Session<TypeParam> run(problem);
        run.finish();
        const double end = run.state().TCUR;
        const double step = run.state().HU;
        Vector result(2);
        for (const double t : {end, end - step / 3, end - step * (1 + 1e-14)}) {
            for (int k = 0; k <= 2; ++k) {
                ASSERT_EQ(run.interpolate(t, k, result), Interpolation::done) << run.messages;
                EXPECT_NEAR(result[0], std::sin(t + k * std::numbers::pi / 2), 1e-5);
            }
        }
        EXPECT_EQ(run.interpolate(end - 1.001 * step, 0, result), Interpolation::outsideLastStep);
        EXPECT_EQ(run.interpolate(end + 0.001 * step, 0, result), Interpolation::outsideLastStep);
        EXPECT_EQ(run.interpolate(end, 6, result), Interpolation::illegalDerivative);
        // A point that is no finite number lies in no step: refused, the result left as it was.
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (const double t : {nan, std::numeric_limits<double>::signaling_NaN(), inf, -inf}) {
            run.messages.clear();
            result = {7.0, 7.0};
            EXPECT_EQ(run.interpolate(t, 0, result), Interpolation::outsideLastStep) << t;
            EXPECT_EQ(result[0], 7.0);
            EXPECT_EQ(result[1], 7.0);
            EXPECT_THAT(
                records::lowerCase(run.messages),
                ContainsRegex("dy-- +t .=r1. illegal *\n.*r1 = +-?(nan|inf)\n.*not in interval"));
        }
    }
}

TYPED_TEST(Integrators, MethodAndOrderMayChangeAtAnyStep) {
    const std::pair<int, int> flagsAndOrders[] = {{22, 1}, {10, 12}, {25, 5},
                                                  {21, 4}, {14, 2},  {23, 3}};
    for (const int initialFlag : {12, 22}) {
        for (int steps = 1; steps < 60; ++steps) {
            const auto [MF, MAXORD] = flagsAndOrders[steps % std::size(flagsAndOrders)];
            SCOPED_TRACE(testing::Message() << initialFlag << " to " << MF << " after " << steps);
            Session<TypeParam> run(oscillator(), initialFlag);
            for (int step = 0; step < steps; ++step) run.advance({10, Task::oneStep});
            const int jacobians = run.state().NJEVALS;
            run.change().MF = MF;
            run.change().MAXORD = MAXORD;
            ASSERT_EQ(run.advance({10, Task::oneStep}), Status::running);
            EXPECT_EQ(run.state().NSTEPS, steps + 1);
            EXPECT_LE(run.state().ORDLAST, MAXORD);
            EXPECT_EQ(run.state().NJEVALS > jacobians, MF != 10) << "a saved Jacobian is stale";

            ASSERT_EQ(run.advance({run.t + 0.1}), Status::running);
            EXPECT_NEAR(run.y[0], std::sin(run.t), 1e-5);
        }
    }
}

TYPED_TEST(Integrators, EquationsMayBeDropped) {
    KnownProblem decays = robertson();
    decays.y0 = {1, 1, 1};
    decays.f = [](double, Values y, std::span<double> ydot) {
        for (std::size_t i = 0; i < y.size(); ++i) ydot[i] = -(i + 1.0) * y[i];
    };
    Session<TypeParam> run(decays);
    run.advance({1});
    run.y.pop_back();
    ASSERT_EQ(run.call(Status::changedInputs, {3}), Status::running);
    EXPECT_NEAR(run.y[0], std::exp(-3), 1e-7);
    EXPECT_NEAR(run.y[1], std::exp(-6), 1e-7);
}

TYPED_TEST(Integrators, ARestoredProblemContinuesBitForBit) {
    for (const int MF : methodFlags) {
        for (const int steps : {1, 7, 24, 45}) {
            SCOPED_TRACE(testing::Message() << "MF " << MF << " after " << steps);
            Session<TypeParam> first(heatEquation(), MF);
            for (int step = 0; step < steps; ++step) first.advance({1, Task::oneStep});
            SavedProblem saved;
            first.transfer(saved, Job::save);

            Session<TypeParam> second(heatEquation(), MF < 20 ? 22 : 13);
            second.advance({0.01});
            second.transfer(saved, Job::restore);

            SavedProblem ends[2];
            for (Session<TypeParam>* run : {&first, &second}) {
                ASSERT_EQ(run->advance({0.5}), Status::running);
                run->transfer(ends[run == &second], Job::save);
            }
            EXPECT_EQ(second.y, first.y);
            EXPECT_EQ(ends[1].RSAV, ends[0].RSAV);
            EXPECT_EQ(ends[1].ISAV, ends[0].ISAV);
        }
    }
}

TYPED_TEST(Integrators, IllegalInputIsNamedAndChangesNothing) {
    struct Call {
        Inputs& inputs;
        Vector& y;
        double& T;
        Status ISTATE;
        Goal goal;
    };
    struct Case {
        bool midway;
        std::string message;
        void (*spoil)(Call&);
    };
    const Case cases[] = {
        {false, "istate .=i1. illegal", [](Call& c) { c.ISTATE = Status{4}; }},
        {false, "itask .=i1. illegal", [](Call& c) { c.goal.ITASK = Task{6}; }},
        {false, "not initialized", [](Call& c) { c.ISTATE = Status::running; }},
        {false, "neq .=i1. .lt. 1", [](Call& c) { c.y.clear(); }},
        {true, "neq increased", [](Call& c) { c.y.push_back(0); }},
        {true, "itol", [](Call& c) { c.inputs.ATOL.clear(); }},
        {true, "mf .=i1", [](Call& c) { c.inputs.MF = 16; }},
        {false, "mf .=i1", [](Call& c) { c.inputs.MF = 30; }},
        {true, "ml .=i1", [](Call& c) { c.inputs.ML = 2; }},
        {false, "mu .=i1", [](Call& c) { c.inputs.MU = -1; }},
        {true, "maxord", [](Call& c) { c.inputs.MAXORD = -1; }},
        {false, "mxstep", [](Call& c) { c.inputs.MXSTEP = -1; }},
        {false, "mxhnil", [](Call& c) { c.inputs.MXHNIL = -1; }},
        {false, "behind t .*given by h0", [](Call& c) { c.inputs.H0 = -1; }},
        {false, "hmax", [](Call& c) { c.inputs.HMAX = -1; }},
        {false, "hmin", [](Call& c) { c.inputs.HMIN = -1; }},
        {true, "rtol.*i1 = +2",
         [](Call& c) {
             c.inputs.RTOL = {0, -1};
         }},
        {false, "atol", [](Call& c) { c.inputs.ATOL = {-1}; }},
        {false, "ewt", [](Call& c) { c.inputs.RTOL = c.inputs.ATOL = {0}; }},
        {false, "too ?close", [](Call& c) { c.goal.TOUT = 1 + UNITRND; }},
        {true, "behind tcur ?- ?hu",
         [](Call& c) {
             c.goal = {1, Task::pastOutput};
         }},
        {true, "tcrit.*behind tcur",
         [](Call& c) {
             c.goal = {5, Task::oneStepWithLimit, 1};
         }},
        {true, "tcrit.*behind tout",
         [](Call& c) {
             c.goal = {5, Task::toOutputWithLimit, 4};
         }},
        {false, "tcrit.*behind tout",
         [](Call& c) {
             c.goal = {5, Task::oneStepWithLimit, 4};
         }},
        {false, "at start of problem", [](Call& c) { c.inputs.RTOL = c.inputs.ATOL = {1e-18}; }},
        {true, "not in interval.*trouble from", [](Call& c) { c.goal.TOUT = 1; }},
        {false, "tout .=r1. illegal *\n.*r1 = +nan",
         [](Call& c) { c.goal.TOUT = std::numeric_limits<double>::quiet_NaN(); }},
        {true, "tout .=r1. illegal *\n.*r1 = +inf",
         [](Call& c) { c.goal.TOUT = std::numeric_limits<double>::infinity(); }},
        {true, "tout .=r1. illegal *\n.*r1 = +-inf",
         [](Call& c) {
             c.goal = {-std::numeric_limits<double>::infinity(), Task::oneStep};
         }},
        {false, "-- +t .=r1. illegal *\n.*r1 = +nan",
         [](Call& c) { c.T = std::numeric_limits<double>::quiet_NaN(); }},
        {false, "-- +t .=r1. illegal *\n.*r1 = +-inf",
         [](Call& c) { c.T = -std::numeric_limits<double>::infinity(); }},
        {false, "tcrit .=r1. illegal *\n.*r1 = +nan",
         [](Call& c) {
             c.goal = {5, Task::toOutputWithLimit, std::numeric_limits<double>::quiet_NaN()};
         }},
        {true, "tcrit .=r1. illegal *\n.*r1 = +inf",
         [](Call& c) {
             c.goal = {5, Task::toOutputWithLimit, std::numeric_limits<double>::infinity()};
         }},
        {true, "tcrit .=r1. illegal *\n.*r1 = +-inf",
         [](Call& c) {
             c.goal = {5, Task::oneStepWithLimit, -std::numeric_limits<double>::infinity()};
         }},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.message);
        Session<TypeParam> run(oscillator(1, 5), 25);
        if (bad.midway) run.advance({2});
        const Inputs legal = run.integrator.inputs;
        Call call{run.change(), run.y, run.t, run.next, {5}};
        bad.spoil(call);
        // By its bits, for a T that is NaN.
        const auto kept = [&run] { return std::pair(std::bit_cast<std::uint64_t>(run.t), run.y); };
        const auto before = kept();
        const std::pair counts(run.evaluations, run.state().NSTEPS);
        EXPECT_EQ(run.call(call.ISTATE, call.goal), Status::illegalInput);
        EXPECT_THAT(records::lowerCase(run.messages), ContainsRegex(bad.message));
        EXPECT_EQ(kept(), before);

        if (!bad.midway) continue;
        EXPECT_EQ(std::pair(run.evaluations, run.state().NSTEPS), counts);
        run.y.resize(2);
        run.integrator.inputs = legal;
        EXPECT_EQ(run.finish(), Status::running);
        EXPECT_LT(run.error(), 1e-5);
    }

    Session<TypeParam> run(oscillator());
    run.advance({1});
    Vector shorter(1);
    EXPECT_THROW((void)run.integrator.integrate(Status::running, shorter, run.t, {2}),
                 records::FatalError);
    EXPECT_THROW(run.interpolate(run.t, 0, shorter), records::FatalError);
}

TYPED_TEST(Integrators, RunningOutOfStepsLosesNothing) {
    Session<TypeParam> whole(robertson());
    Session<TypeParam> inPieces(robertson());
    const Goal goal{40, Task::toOutputWithLimit, 40};
    whole.advance(goal);
    inPieces.change().MXSTEP = 1;
    Vector y(3);
    while (inPieces.advance(goal) == Status::tooMuchWork) {
        const double previous = inPieces.t - inPieces.state().HU;
        ASSERT_EQ(inPieces.interpolate(previous, 0, y), Interpolation::done);
    }
    EXPECT_EQ(inPieces.y, whole.y);
    EXPECT_EQ(inPieces.state().NSTEPS, whole.state().NSTEPS);
}

TYPED_TEST(Integrators, AFailedStepLeavesTheLastAcceptedStateToHookAndCaller) {
    // From t = 1 on, the second equation has a jump that no step of HMIN resolves.
    for (const auto& [MF, failure] :
         {std::pair{22, Status::errorTestFailed}, {20, Status::correctorFailed}}) {
        KnownProblem problem = oscillator(0, 2);
        problem.y0 = {1, 1};
        problem.f = [](double t, Values y, std::span<double> ydot) {
            ydot[0] = -y[0];
            ydot[1] = t < 1 ? 0 : -1e7 * y[1];
        };
        Session<TypeParam> run(problem, MF);
        run.change().HMIN = 1e-6;
        ASSERT_EQ(run.finish(), failure);
        EXPECT_EQ(run.integrator.outputs().IMXER, 2);
        EXPECT_NEAR(run.integrator.outputs().HNEXT, 1e-6, 1e-10);
        EXPECT_NEAR(run.t, 1, 1e-5);
        EXPECT_NEAR(run.y[1], 1, 1e-12);
        EXPECT_EQ(run.hookTimes.back(), run.t);
        EXPECT_EQ(run.hookState, run.y);

        run.change() = {.RTOL = {1e-7}, .ATOL = {1e-7}, .MXSTEP = 5000};
        ASSERT_EQ(run.finish(), Status::running) << run.messages;
        EXPECT_NEAR(run.y[0], std::exp(-2), 1e-5);
    }
}

// With functional iteration every attempt costs two evaluations: the corrector has converged or
// failed after its second iteration.
TYPED_TEST(Integrators, FailuresAreLimitedInEachStep) {
    struct Case {
        std::function<double(double t, double y)> f;
        Status status;
        std::pair<int, int> evaluations;  // By DVINT and by LSINT.
    };
    const Case cases[] = {
        // A derivative that swings the wider the shorter the step fails the error test 7 or 10
        // times. From the third failure on, each starts afresh from a new derivative.
        {[](double t, double) { return t > 0 ? 1e-6 * std::sin(1 / t) / (t * t) : 0; },
         Status::errorTestFailed,
         {1 + 7 * 2 + 4, 1 + 10 * 2 + 7}},
        // Functional iteration diverges on a stiff decay at every one of 10 shorter steps.
        {[](double, double y) { return -1e12 * y; }, Status::correctorFailed, {21, 21}},
    };
    for (const Case& c : cases) {
        Session<TypeParam> run(scalarProblem(c.f), 10);
        run.change().H0 = 1e-3;
        EXPECT_EQ(run.finish(), c.status);
        EXPECT_EQ(run.t, 0);
        const auto [byDvint, byLsint] = c.evaluations;
        EXPECT_EQ(run.evaluations, (std::same_as<TypeParam, DVINT> ? byDvint : byLsint));
    }
}

TYPED_TEST(Integrators, ADerivativeThatIsNotANumberFailsTheCorrector) {
    const records::MaskedFloatingPointFaults masked;
    for (const int MF : {10, 22, 23, 25}) {
        Session<TypeParam> run(
            scalarProblem([](double t, double) { return t > 0 ? std::nan("") : 1; }), MF);
        EXPECT_EQ(run.finish(), Status::correctorFailed) << MF;
        EXPECT_EQ(run.t, 0);
    }
}

TYPED_TEST(Integrators, ASingularMatrixShortensTheStep) {
    Session<TypeParam> run(scalarProblem([](double, double y) { return y; }), 21);
    run.problem.jacobian = [](Values, int, int) { return 1; };
    run.change().H0 = 1;
    ASSERT_EQ(run.finish(), Status::running);
    EXPECT_NEAR(run.y[0], std::exp(2), 1e-5);
}

TYPED_TEST(Integrators, UnattainableTolerancesAreReportedOnTheWay) {
    Session<TypeParam> growth(scalarProblem([](double, double y) { return y; }));
    growth.change() = {.RTOL = {0}, .ATOL = {1e-9}, .MXSTEP = 100000};
    ASSERT_EQ(growth.advance({20}), Status::tooMuchAccuracy);
    EXPECT_NEAR(growth.integrator.outputs().TOLSF, 2, 0.1);
    growth.change().RTOL = {1e-9};
    EXPECT_EQ(growth.advance({20}), Status::running);

    Session<TypeParam> rest(scalarProblem([](double, double) { return 0; }));
    rest.y = {0};
    rest.advance({1, Task::oneStep});
    rest.change().ATOL = {0};
    EXPECT_EQ(rest.advance({1e9}), Status::weightVanished);
}

TYPED_TEST(Integrators, StepsBelowTheRoundoffAreWarnedOfAFewTimes) {
    Session<TypeParam> run(oscillator(1, 2));
    run.change().HMAX = 1e-20;
    run.change().MXHNIL = 2;
    run.change().MXSTEP = 9;
    EXPECT_EQ(run.finish(), Status::tooMuchWork);
    const std::string text = records::lowerCase(run.messages);
    EXPECT_THAT(text, ContainsRegex("warning\\.\\..*warning\\.\\..*not be issued again.*mxstep"));
    EXPECT_THAT(text, testing::Not(ContainsRegex("issued again.*warning")));
}

}  // namespace
}  // namespace ode::test
