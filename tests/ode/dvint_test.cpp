// What is DVINT's own: variable coefficients, the saved Jacobian, its messages and state block.
#include "ode/dvint/coefficients.h"
#include "ode/problems.h"
#include "records/fatal_error.h"

namespace ode::test {
namespace {

using testing::DoubleNear;
using testing::Pointwise;

DVSTATE stateOf(Method method, int order, const Coefficients& pastSteps) {
    DVSTATE state;
    state.METHOD = method;
    state.ORDER = order;
    state.HPAST = pastSteps;
    state.H = state.HSCALE = pastSteps[0];
    state.WAITSTEPS = 1;
    return state;
}

TEST(Dvint, EqualStepsGiveTheTextbookCoefficients) {
    struct Case {
        Method method;
        Vector l;
        Vector testConstants;  // Errors of the lower, the same and the higher order; corrector;
                               // the increase that relates two corrections.
    };
    const Case cases[] = {
        {Method::adams, {1, 1}, {1, 2, 12, 0.2, 1}},
        {Method::adams, {1, 2, 1}, {1, 6, 12, 0.6, 2}},
        {Method::adams, {1, 12. / 5, 9. / 5, 2. / 5}, {2, 10, 300. / 19, 1, 7.5}},
        {Method::bdf, {1, 1}, {0, 2, 4.5, 0.2, 2}},
        {Method::bdf, {1, 1.5, 0.5}, {1, 4.5, 22. / 3, 0.45, 6}},
        {Method::bdf, {1, 11. / 6, 1, 1. / 6}, {0.75, 22. / 3, 125. / 12, 22. / 30, 24}},
    };
    for (const Case& method : cases) {
        DVSTATE state = stateOf(method.method, method.l.size() - 1, {2, 2, 2, 2});
        DVSET(state);
        EXPECT_THAT(std::span(state.LVEC).first(method.l.size()),
                    Pointwise(DoubleNear(1e-14), method.l));
        const TestConstants& q = state.TESTQ;
        EXPECT_THAT((Vector{q.lower, q.same, q.higher, q.corrector, q.increase}),
                    Pointwise(DoubleNear(1e-12), method.testConstants));
    }
}

// Adams methods rest on past derivatives, BDF on past values.
TEST(Dvint, AChangeOfOrderKeepsThePastThatTheMethodRestsOn) {
    for (const auto& [method, highest] : {std::pair{Method::adams, 9}, {Method::bdf, 5}}) {
        for (int q = 2; q <= highest; ++q) {
            for (const int change : {-1, 1}) {
                const DVSTATE state = stateOf(method, q, {.2, .3, .1, .25, .15, .2, .1, .3, .2});
                Workspace work;
                work.lastCORR = {0.3};
                work.HIST.reshape(1, q + 2);
                for (int j = 0; j <= q + 1; ++j) work.HIST[j][0] = 1.0 / (1 + j * j);
                const History before = work.HIST;
                DVJUST(state, work, change);

                const int k = method == Method::adams ? 1 : 0;
                double offset = 0;
                for (int point = 0; point < std::min(q, q + change); ++point) {
                    Vector old(1), adjusted(1);
                    before.interpolate(q, state.H, offset, k, old);
                    work.HIST.interpolate(q + change, state.H, offset, k, adjusted);
                    EXPECT_NEAR(adjusted[0], old[0], 1e-8) << "order " << q << ", point " << point;
                    offset -= state.HPAST[point];
                }
            }
        }
    }
}

TEST(Dvint, TheJacobianIsSavedUnlessTheFlagIsNegative) {
    for (const int MF : {21, 22, 24, 25}) {
        Session<DVINT> saving(robertson(), MF);
        Session<DVINT> evaluating(robertson(), -MF);
        saving.finish();
        evaluating.finish();
        EXPECT_LT(3 * saving.state().NJEVALS, saving.state().NLUDEC);
        EXPECT_EQ(evaluating.state().NJEVALS, evaluating.state().NLUDEC);
        EXPECT_LT(evaluating.error(), 1e-5);
        EXPECT_EQ(evaluating.integrator.inputs.MF, MF);
        const int savedJacobian = MF < 23 ? 3 * 3 : (1 + 2 + 1) * 3;
        EXPECT_EQ(saving.integrator.outputs().LENRW,
                  evaluating.integrator.outputs().LENRW + savedJacobian);
    }
}

TEST(Dvint, MessagesKeepTheirLayoutAndANegativeStateEndsTheRun) {
    Session<DVINT> run(oscillator(-1, 1));
    run.change().ATOL = {1, -0.25};
    const Status illegal = run.finish();
    run.change().ATOL = {1};
    run.advance({1, Task::toOutputWithLimit, 0});
    EXPECT_THROW(run.call(illegal, {1}), records::FatalError);
    EXPECT_EQ(run.messages,
              " DVINT--  ATOL(I1) is R1 .lt. 0.0        \n"
              "      In above message,  I1 =         2\n"
              "      In above message,  R1 = -0.2500000000000D+00\n"
              " DVINT--  ITASK = 4 or 5 and TCRIT (=R1) behind TOUT (=R2)   \n"
              "      In above,  R1 =  0.0000000000000D+00   R2 =  0.1000000000000D+01\n"
              " DVINT--  ISTATE (=I1) illegal \n"
              "      In above message,  I1 =        -3\n"
              " DVINT--  Run aborted.. apparent infinite loop     \n");

    run.messages.clear();
    EXPECT_EQ(run.integrator.MFLGSV(0), 1);
    EXPECT_EQ(run.integrator.LUNSAV(), 6);
    EXPECT_THROW(run.call(illegal, {1}), records::FatalError);
    EXPECT_EQ(run.messages, "");
    for (int call = 0; call < 9; ++call) EXPECT_EQ(run.advance({-1}), Status::start);
}

TEST(Dvint, TheSavedBlockKeepsItsOrder) {
    Session<DVINT> run(robertson());
    run.finish();
    SavedProblem saved;
    run.transfer(saved, Job::save);
    const DVSTATE& s = run.state();
    EXPECT_EQ((Vector{saved.RSAV[20], saved.RSAV[46], saved.RSAV[48]}),
              (Vector{s.H, s.TCUR, s.HU}));
    ASSERT_EQ(saved.ISAV.size(), 41);
    EXPECT_EQ((std::vector{saved.ISAV[17], saved.ISAV[27], saved.ISAV[40]}),
              (std::vector{5, s.ORDER, s.NSTEPS}));
}

}  // namespace
}  // namespace ode::test
