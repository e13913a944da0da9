// DVINT's messages. Users search their logs for these texts, so the spelling stays as it is.
#include "ode/dvint/texts.h"

namespace ode {
namespace {

using enum Message;

constexpr MessageText texts[] = {
    {illegalISTATE, {"DVINT--  ISTATE (=I1) illegal "}},
    {illegalITASK, {"DVINT--  ITASK (=I1) illegal  "}},
    {notInitialized, {"DVINT--  ISTATE (=I1) .gt. 1 but DVINT not initialized      "}},
    {illegalTOUT, {"DVINT--  TOUT (=R1) illegal   "}},
    {illegalT, {"DVINT--  T (=R1) illegal      "}},
    {illegalTCRIT, {"DVINT--  TCRIT (=R1) illegal  "}},
    {noEquations, {"DVINT--  NEQ (=I1) .lt. 1     "}},
    {moreEquations, {"DVINT--  ISTATE = 3 and NEQ increased (I1 to I2)  "}},
    {illegalITOL, {"DVINT--  ITOL (=I1) illegal   "}},
    {illegalMF, {"DVINT--  MF (=I1) illegal     "}},
    {illegalML, {"DVINT--  ML (=I1) illegal.. .lt.0 or .ge.NEQ (=I2)"}},
    {illegalMU, {"DVINT--  MU (=I1) illegal.. .lt.0 or .ge.NEQ (=I2)"}},
    {negativeMAXORD, {"DVINT--  MAXORD (=I1) .lt. 0  "}},
    {negativeMXSTEP, {"DVINT--  MXSTEP (=I1) .lt. 0  "}},
    {negativeMXHNIL, {"DVINT--  MXHNIL (=I1) .lt. 0  "}},
    {outputBehindStart, {"DVINT--  TOUT (=R1) behind T (=R2)      "}},
    {directionOfH0, {"      integration direction is given by H0 (=R1)  "}},
    {negativeHMAX, {"DVINT--  HMAX (=R1) .lt. 0.0  "}},
    {negativeHMIN, {"DVINT--  HMIN (=R1) .lt. 0.0  "}},
    {negativeRTOL, {"DVINT--  RTOL(I1) is R1 .lt. 0.0        "}},
    {negativeATOL, {"DVINT--  ATOL(I1) is R1 .lt. 0.0        "}},
    {initialWeight, {"DVINT--  EWT(I1) is R1 .le. 0.0         "}},
    {outputTooClose, {"DVINT--  TOUT (=R1) too close to T(=R2) to start integration"}},
    {outputBehindLastStep, {"DVINT--  ITASK = I1 and TOUT (=R1) behind TCUR - HU (= R2)  "}},
    {limitPassed, {"DVINT--  ITASK = 4 or 5 and TCRIT (=R1) behind TCUR (=R2)   "}},
    {limitBehindOutput, {"DVINT--  ITASK = 4 or 5 and TCRIT (=R1) behind TOUT (=R2)   "}},
    {initialAccuracy,
     {"DVINT--  At start of problem, too much accuracy   ",
      "      requested for precision of machine..  see TOLSF (=R1) "}},
    {interpolationFailed, {"DVINT--  Trouble from DVINDY.  ITASK = I1, TOUT = R1.       "}},
    {illegalDerivative, {"DVINDY-- K (=I1) illegal      "}},
    {illegalPoint, {"DVINDY-- T (=R1) illegal      "}},
    {lastStepInterval, {"      T not in interval TCUR - HU (= R1) to TCUR (=R2)      "}},
    {stepBelowRoundoff,
     {"DVINT--  Warning..internal T (=R1) and H (=R2) are",
      "      such that in the machine, T + H = T on the next step  ",
      "      (H = step size). solver will continue anyway"}},
    {lastWarning,
     {"DVINT--  Above warning has been issued I1 times.  ",
      "      it will not be issued again for this problem"}},
    {tooMuchWork,
     {"DVINT--  At current T (=R1), MXSTEP (=I1) steps   ",
      "      taken on this call before reaching TOUT     "}},
    {weightVanished, {"DVINT--  At T (=R1), EWT(I1) has become R2 .le. 0."}},
    {tooMuchAccuracy,
     {"DVINT--  At T (=R1), too much accuracy requested  ",
      "      for precision of machine..  see TOLSF (=R2) "}},
    {errorTestFailed,
     {"DVINT--  At T(=R1) and step size H(=R2), the error",
      "      test failed repeatedly or with abs(H) = HMIN"}},
    {correctorFailed,
     {"DVINT--  At T (=R1) and step size H (=R2), the    ",
      "      corrector convergence failed repeatedly     ", "      or with abs(H) = HMIN   "}},
    {runAborted, {"DVINT--  Run aborted.. apparent infinite loop     "}},
};

}  // namespace

std::span<const MessageText> dvintTexts() {
    return texts;
}

}  // namespace ode
