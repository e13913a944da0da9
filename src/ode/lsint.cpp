// What LSINT adds to the shared driver.
#include "ode/lsint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ode/lsint/step.h"
#include "ode/lsint/texts.h"

namespace ode {
namespace {

constexpr int emptyCallsAllowed = 4;
constexpr int illegalCallsAllowed = 5;

/// The loosest relative tolerance, or without any the loosest that the absolute ones amount to.
double overallTolerance(const Workspace& work) {
    double tolerance = std::ranges::max(work.RTOL);
    if (tolerance == 0) {
        const Values y = work.HIST[0];
        for (std::size_t i = 0; i < y.size(); ++i) {
            if (y[i] != 0) tolerance = std::max(tolerance, work.ATOL[i] / std::abs(y[i]));
        }
    }
    return std::clamp(tolerance, 100 * UNITRND, 0.001);
}

}  // namespace

LSINT::LSINT(Problem problem, Inputs initialInputs)
    : Integrator(std::move(problem), std::move(initialInputs),
                 {.messageStyle = {lsintTexts(), XERRWV},
                  .savesJacobian = false,
                  .interpolatesPastEnd = false,
                  .reservedIntegers = 20}) {}

void LSINT::clearState() {
    state_.NBADIN = std::exchange(state_, {}).NBADIN;
}

// 1 / h^2 = 1 / (tolerance t^2) + tolerance |y'|^2, with t the larger end of the interval.
double LSINT::estimateFirstStep(double TOUT) {
    const double root = std::sqrt(overallTolerance(work_));
    const double t = std::max(std::abs(state_.TCUR), std::abs(TOUT));
    const double h = 1 / std::hypot(1 / (root * t), root * work_.norm(work_.HIST[1]));
    return std::min(h, std::abs(TOUT - state_.TCUR));
}

void LSINT::shortenNextStep(double size) {
    state_.H = size;
    if (state_.STARTKIND == StartKind::nothing) state_.STARTKIND = StartKind::stepShortened;
}

void LSINT::step() {
    STODE(problem_, state_, work_);
}

void LSINT::watchForLoop(Status given, bool admitted, Status returned, double T) {
    if (returned == Status::start) {
        if (++state_.NREPEAT <= emptyCallsAllowed) return;
        messages_.write(Message::repeatedEmptyCalls, {}, {T});
        messages_.abortRun();
    }
    if (admitted && given != Status::running) state_.NREPEAT = 0;

    if (returned != Status::illegalInput) {
        state_.NBADIN = 0;
    } else if (state_.NBADIN < illegalCallsAllowed) {
        ++state_.NBADIN;
    } else {
        messages_.write(Message::repeatedIllegalInput);
        messages_.abortRun();
    }
}

void LSINT::SRCOM(SavedProblem& saved, Job job) {
    LSSTATE& s = state_;
    StateTransfer transfer(saved, job, work_);
    transfer(s.CVCOEF, s.CVRATE, s.LVEC, s.LVECTAB, s.HLAST, s.HRATMAX);
    for (ErrorConstants& order : s.TESTCOEF) transfer(order.lower, order.same, order.higher);
    transfer(s.MATCHANGE, s.L1LAST, s.H, s.HMIN, s.HMAXINV, s.HU, s.HL1RATIO, s.TCUR,
             double{UNITRND});

    const int HISTROWS = work_.HIST.HISTROWS();
    transfer(s.NBADIN, s.INITDONE);
    transfer.skipIntegers(6);
    transfer(s.MXSTEP, s.MXHNIL, s.NHWARN, s.NREPEAT, s.NSTSTART, int{HISTROWS}, s.WAITSTEPS,
             s.MATREQ, s.NCOEFMAX(), s.METHLAST, s.ORDER * HISTROWS, s.NSTMAT, s.CVFAILKIND,
             s.MATERR, s.SOLVERR, s.MATCURRENT, s.STARTKIND, s.STEPFLAG, s.NCOEF(), s.METHOD,
             s.ITERKIND, s.MAXORD, s.MAXCORR, s.MATAGE, s.MAXCVFAIL, s.NEQN, s.ORDER, s.NSTEPS,
             s.NFEVALS, s.NJEVALS, s.ORDLAST, messages_.settings.MSGFLAG,
             messages_.settings.MSGUNIT);
}

void LSINT::XSETF(int flag) {
    if (flag == 0 || flag == 1) messages_.settings.MSGFLAG = flag;
}

void LSINT::XSETUN(int unit) {
    if (unit > 0) messages_.settings.MSGUNIT = unit;
}

}  // namespace ode
