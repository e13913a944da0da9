// What DVINT adds to the shared driver.
#include "ode/dvint.h"

#include <utility>

#include "ode/dvint/first_step.h"
#include "ode/dvint/step.h"
#include "ode/dvint/texts.h"

namespace ode {

DVINT::DVINT(Problem problem, Inputs initialInputs)
    : Integrator(std::move(problem), std::move(initialInputs),
                 {.messageStyle = {dvintTexts(), XERRWD},
                  .savesJacobian = true,
                  .interpolatesPastEnd = true,
                  .reservedIntegers = 30}) {}

double DVINT::estimateFirstStep(double TOUT) {
    return DVHIN(problem_, state_, work_, TOUT);
}

void DVINT::shortenNextStep(double size) {
    state_.H = size;
    state_.HCUT = true;
}

void DVINT::step() {
    DVSTEP(problem_, state_, work_);
}

void DVINT::watchForLoop(Status given, bool /*admitted*/, Status /*returned*/, double /*T*/) {
    if (static_cast<int>(given) < 0) messages_.abortRun();
}

void DVINT::DVSRCO(SavedProblem& saved, Job job) {
    DVSTATE& s = state_;
    StateTransfer transfer(saved, job, work_);
    transfer(s.CORRNORM, s.JACRCTOL, s.TQ5SAVE, s.CVRATE, s.RCDEV, s.LVEC, s.HRATIO, s.HRATMAX, s.H,
             s.HMIN, s.HMAXINV, s.HNEXT, s.HSCALE, s.RL1PREV, s.HL1RATIO, s.L1INV, s.HPAST,
             s.TESTQ.lower, s.TESTQ.same, s.TESTQ.higher, s.TESTQ.corrector, s.TESTQ.increase,
             s.TCUR, double{UNITRND}, s.HU, s.sameOrderRatio, s.lowerOrderRatio);

    const int JACSAVE = work_.ITMAT.shape().savesJacobian ? 1 : -1;
    const int HISTROWS = work_.HIST.HISTROWS();
    transfer(s.CVFAILKIND, s.INITDONE, s.MATREQ, s.JACCURRENT, s.STARTKIND, int{JACSAVE},
             s.STEPFLAG, s.HCUT, s.NCOEF(), s.NCOEFMAX());
    transfer.skipIntegers(7);
    transfer(s.MAXORD, s.METHOD, s.ITERKIND, s.JACAGE, s.MXHNIL, s.MXSTEP, s.NEQN, s.HCHANGE,
             s.ORDNEXT, s.NHWARN, s.ORDER, s.ORDER * HISTROWS, s.WAITSTEPS, s.NSTJAC, s.NSTMAT,
             int{HISTROWS}, s.NCVFAIL, s.NERRFAIL, s.NFEVALS, s.NJEVALS, s.NLUDEC, s.NNLITER,
             s.ORDLAST, s.NSTEPS);
}

int DVINT::MFLGSV(std::optional<int> value) {
    int& flag = messages_.settings.MSGFLAG;
    return std::exchange(flag, value.value_or(flag));
}

int DVINT::LUNSAV(std::optional<int> value) {
    int& unit = messages_.settings.MSGUNIT;
    return std::exchange(unit, value.value_or(unit));
}

}  // namespace ode
