// What is LSINT's own: its coefficient tables, its messages and state block.
#include "ode/lsint/coefficients.h"
#include "ode/problems.h"
#include "records/fatal_error.h"

namespace ode::test {
namespace {

using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pointwise;

TEST(Lsint, TheTablesHoldTheTextbookCoefficients) {
    struct Case {
        Method method;
        Vector l;
        Vector errorConstants;  // Of the lower, the same and the higher order.
    };
    const Case cases[] = {
        {Method::adams, {1, 1}, {0, 2, 12}},
        {Method::adams, {0.5, 1, 0.5}, {1, 12, 24}},
        {Method::adams, {5. / 12, 1, 0.75, 1. / 6}, {2, 24, 720. / 19}},
        {Method::bdf, {1, 1}, {1, 2, 3}},
        {Method::bdf, {2. / 3, 1, 1. / 3}, {1, 4.5, 6}},
        {Method::bdf, {6. / 11, 1, 6. / 11, 1. / 11}, {0.5, 22. / 3, 55. / 6}},
    };
    for (const Case& method : cases) {
        LSSTATE state;
        CFODE(method.method, state.LVECTAB, state.TESTCOEF);
        const int q = method.l.size() - 1;
        const auto [lower, same, higher] = state.errorConstants(q);
        EXPECT_THAT(std::span(state.LVECTAB[q - 1]).first(q + 1),
                    Pointwise(DoubleNear(1e-14), method.l));
        EXPECT_THAT((Vector{lower, same, higher}),
                    Pointwise(DoubleNear(1e-12), method.errorConstants));
    }
}

TEST(Lsint, MessagesFillFiftyColumns) {
    Session<LSINT> run(oscillator(1, 2), 25);
    run.change().ML = 7;
    run.finish();
    run.change().MF = -22;
    run.finish();
    run.change().MF = 22;
    run.advance({1 + UNITRND});
    EXPECT_EQ(run.messages,
              " lsint--  ml (=i1) illegal.. .lt.0 or .ge.neq(=i2) \n"
              "      in above message,  i1 =         7   i2 =         2\n"
              " lsint--  mf (=i1) illegal                         \n"
              "      in above message,  i1 =       -22\n"
              " lsint--tout(=r1)toocloseto t(=r2)tostartintegratio\n"
              "      in above,  r1 =  0.1000000000000D+01   r2 =  0.1000000000000D+01\n");
}

TEST(Lsint, RepeatedIdleOrIllegalCallsEndTheRun) {
    Session<LSINT> idle(oscillator());
    for (int call = 0; call < 4; ++call) EXPECT_EQ(idle.advance({0}), Status::start);
    EXPECT_EQ(idle.advance({1, Task{6}}), Status::illegalInput) << "which counts for itself";
    EXPECT_THROW(idle.advance({0}), records::FatalError);
    EXPECT_THAT(idle.messages, HasSubstr("calls with istate=1"));

    Session<LSINT> illegal(oscillator());
    const auto failFiveTimes = [&illegal] {
        for (int call = 0; call < 5; ++call) {
            EXPECT_EQ(illegal.call(Status::start, {illegal.t + 2, Task::toOutputWithLimit, 0}),
                      Status::illegalInput);
        }
    };
    failFiveTimes();
    EXPECT_EQ(illegal.finish(), Status::running);
    failFiveTimes();
    EXPECT_THROW(illegal.call(Status::illegalInput, {1}), records::FatalError);
    EXPECT_THAT(illegal.messages, HasSubstr("repeated occurrences"));
}

TEST(Lsint, TheSavedBlockKeepsItsOrderAndHoldsTheMessageSettings) {
    Session<LSINT> run(robertson());
    run.finish();
    for (const int flag : {0, 2, -1}) run.integrator.XSETF(flag);
    for (const int unit : {9, 0}) run.integrator.XSETUN(unit);
    SavedProblem saved;
    run.transfer(saved, Job::save);
    const LSSTATE& s = run.state();
    ASSERT_EQ(saved.RSAV.size(), 218);
    EXPECT_EQ((Vector{saved.RSAV[174], saved.RSAV[211], saved.RSAV[216]}),
              (Vector{2, s.H, s.TCUR}));
    EXPECT_EQ(std::vector(saved.ISAV.begin() + 33, saved.ISAV.end()),
              (std::vector{3, s.ORDER, s.NSTEPS, s.NFEVALS, s.NJEVALS, s.ORDLAST, 0, 9}));
}

}  // namespace
}  // namespace ode::test
