// LSINT's messages. Users search their logs for these texts, so the spelling stays as it is.
#include "ode/lsint/texts.h"

namespace ode {
namespace {

using enum Message;

constexpr MessageText texts[] = {
    {illegalISTATE, {"lsint--  istate (=i1) illegal"}},
    {illegalITASK, {"hlsint--  itask (=i1) illegal"}},
    {notInitialized, {"lsint--  istate .gt. 1 but lsint not initialized"}, /*showsValues=*/false},
    {illegalTOUT, {"lsint--  tout (=r1) illegal"}},
    {illegalT, {"lsint--  t (=r1) illegal"}},
    {illegalTCRIT, {"lsint--  tcrit (=r1) illegal"}},
    {noEquations, {"lsint--  neq (=i1) .lt. 1 "}},
    {moreEquations, {"lsint--  istate = 3 and neq increased (i1 to i2)"}},
    {illegalITOL, {"lsint--  itol (=i1) illegal   "}},
    {illegalMF, {"lsint--  mf (=i1) illegal    "}},
    {illegalML, {"lsint--  ml (=i1) illegal.. .lt.0 or .ge.neq(=i2)"}},
    {illegalMU, {"lsint--  mu (=i1) illegal.. .lt.0 or .ge.neq(=i2)"}},
    {negativeMAXORD, {"lsint--  maxord (=i1) .lt. 0  "}},
    {negativeMXSTEP, {"lsint--  mxstep (=i1) .lt. 0  "}},
    {negativeMXHNIL, {"lsint--  mxhnil (=i1) .lt. 0  "}},
    {outputBehindStart, {"lsint--  tout (=r1) behind t (=r2)"}},
    {directionOfH0, {"integration direction is given by h0 (=r1)"}},
    {negativeHMAX, {"lsint--  hmax (=r1) .lt. 0.0  "}},
    {negativeHMIN, {"lsint--  hmin (=r1) .lt. 0.0 "}},
    {negativeRTOL, {"lsint--  rtol(i1) is r1 .lt. 0.0"}},
    {negativeATOL, {"lsint--  atol(i1) is r1 .lt. 0.0"}},
    {initialWeight, {"lsint--  ewt(i1) is r1 .le. 0.0"}},
    {outputTooClose, {"lsint--tout(=r1)toocloseto t(=r2)tostartintegration"}},
    {outputBehindLastStep, {"lsint--itask=i1 and tout(=r1)behind tcur-hu (= r2)"}},
    {limitPassed, {"lsint--itask=4 or 5and tcrit(=r1)behind tcur (=r2)"}},
    {limitBehindOutput, {"lsint--itask=4 or 5 andtcrit(=r1)behind tout (=r2)"}},
    {initialAccuracy,
     {"lsint--  at start of problem,too much accuracy",
      " requested for precision of machine..  see tolsf (=r1)"}},
    {interpolationFailed, {"lsint--trouble from intdy. itask = i1, tout = r1"}},
    {illegalDerivative, {"intdy--  k (=i1) illegal "}},
    {illegalPoint, {"intdy--  t (=r1) illegal "}},
    {lastStepInterval, {"t not in interval tcur - hu (= r1) to tcur (=r2)"}},
    {stepBelowRoundoff,
     {"lsint--  warning..internal t (=r1) and h (=r2) are",
      "such that in the machine, t + h =t on the nextstep",
      "      (h = step size). solver will continue anyway"}},
    {lastWarning,
     {"lsint--  above warning has been issued i1 times.  ",
      "    it will not be issued again for this problem  "}},
    {tooMuchWork,
     {"lsint--  at current t (=r1), mxstep (=i1) steps   ",
      " taken on this call before reaching tout"}},
    {weightVanished, {"lsint--  at t (=r1), ewt(i1) has become r2 .le. 0."}},
    {tooMuchAccuracy, {"lsint--  at t (=r1), too much accuracy requested  "}},
    {errorTestFailed,
     {"lsint--  at t(=r1) and step size h(=r2), the error",
      "test failed repeatedly or with abs(h) = hmin"}},
    {correctorFailed,
     {"lsint--  at t (=r1) and step size h (=r2), the", "corrector convergence failed repeatedly ",
      "      or with abs(h) = hmin"}},
    {repeatedEmptyCalls, {"lsint-- epeated calls with istate=1 and tout = t ("}},
    {repeatedIllegalInput, {"lsint--  repeated occurrences of illegal input"}},
    {runAborted, {"lsint--  run aborted.. apparent infinite loop"}},
};

}  // namespace

std::span<const MessageText> lsintTexts() {
    return texts;
}

}  // namespace ode
