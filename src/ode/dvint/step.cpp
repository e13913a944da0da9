// DVINT's control of step size and order.
#include "ode/dvint/step.h"

#include <algorithm>
#include <cmath>

#include "ode/dvint/coefficients.h"
#include "ode/dvint/corrector.h"
#include "ode/step_control.h"

namespace ode {
namespace {

constexpr double safety = 6;
constexpr double higherOrderSafety = 10;
constexpr double worthwhileGrowth = 1.5;
constexpr double largestGrowth = 10;

constexpr double cutAfterCorrector = 0.25;
constexpr double deepestCut = 0.1;
constexpr double cutAfterSecondError = 0.2;
constexpr int mostCorrectorFailures = 10;
constexpr int errorsBeforeLowerOrder = 3;
constexpr int mostErrorFailures = 7;
constexpr int waitAfterRestart = 10;

/// The factor on h that brings an error proportional to h^power down to 1 / margin.
double stepRatio(double error, int power, double margin = safety) {
    return 1 / (std::pow(margin * error, 1.0 / power) + 1e-6);
}

class Step {
public:
    Step(const Problem& problem, DVSTATE& state, Workspace& work)
        : problem_(problem), s_(state), work_(work) {}

    StepResult take();

private:
    void begin();
    void adaptToInputs();
    void dropToHighestOrder();
    void changeOrder(int change);
    void rescale();
    void predict();
    void retract(double start);
    bool recoverFromCorrector();
    bool recoverFromError(double error);
    void restartFirstOrder();
    void accept();
    void planNextStep(double error);
    OrderChoice reconsiderOrder();
    void planSameStep();
    StepResult giveUp(StepResult failure);

    const Problem& problem_;
    DVSTATE& s_;
    Workspace& work_;
    int correctorFailures_ = 0;
    int errorFailures_ = 0;
};

StepResult Step::take() {
    const double start = s_.TCUR;
    begin();
    for (Attempt attempt = Attempt::first;;) {
        predict();
        if (!DVNLSD(problem_, s_, work_, attempt)) {
            retract(start);
            if (!recoverFromCorrector()) return giveUp(StepResult::correctorFailed);
            attempt = Attempt::afterCorrectorFailure;
        } else if (const double error = s_.CORRNORM / s_.TESTQ.same; error > 1) {
            retract(start);
            if (!recoverFromError(error)) return giveUp(StepResult::errorTestFailed);
            attempt = Attempt::afterErrorTestFailure;
        } else {
            accept();
            planNextStep(error);
            s_.HRATMAX = largestGrowth;
            assignMultiple(work_.CORR, 1 / s_.TESTQ.same, work_.CORR);
            return StepResult::accepted;
        }
    }
}

/// Carries out the change of size and order that the last step planned or the driver asks for.
void Step::begin() {
    s_.JACCURRENT = false;
    if (s_.STARTKIND == StartKind::firstStep) {
        s_.HPAST[0] = s_.HSCALE = s_.H;
        return;
    }
    if (s_.STARTKIND == StartKind::inputsChanged) {
        adaptToInputs();
    } else if (s_.HCUT) {
        s_.HRATIO = std::min(s_.HRATIO, s_.H / s_.HSCALE);
        s_.HCHANGE = true;
    }
    if (!s_.HCHANGE) return;
    if (s_.ORDNEXT != s_.ORDER) changeOrder(s_.ORDNEXT - s_.ORDER);
    rescale();
}

void Step::adaptToInputs() {
    if (s_.ORDNEXT > s_.MAXORD) dropToHighestOrder();
    const double ratio = s_.HCUT ? std::min(s_.HRATIO, s_.H / s_.HSCALE) : s_.aboveHMIN(s_.HRATIO);
    s_.HRATIO = s_.belowHMAX(ratio, s_.HSCALE);
    s_.HCHANGE = true;
    s_.WAITSTEPS = s_.NCOEF();
}

void Step::dropToHighestOrder() {
    const int drop = s_.ORDER - s_.MAXORD;
    if (drop == 0) {
        s_.HRATIO = s_.sameOrderRatio;
    } else if (drop == 1 && s_.ORDNEXT > s_.ORDER) {
        s_.HRATIO = s_.lowerOrderRatio;
    } else {
        // Just after BDF has left order 1 the constant is still that order's 0; order 2's is 1.
        const double constant = s_.TESTQ.lower > 0 ? s_.TESTQ.lower : 1;
        s_.HRATIO = stepRatio(work_.norm(work_.HIST[s_.MAXORD + 1]) / constant, s_.NCOEFMAX());
    }
    if (drop == 1) DVJUST(s_, work_, -1);
    s_.HRATIO = std::min(s_.HRATIO, 1.0);
    s_.ORDER = s_.ORDNEXT = s_.MAXORD;
}

void Step::changeOrder(int change) {
    DVJUST(s_, work_, change);
    s_.ORDER += change;
    s_.WAITSTEPS = s_.NCOEF();
}

void Step::rescale() {
    work_.HIST.rescale(s_.ORDER, s_.HRATIO);
    s_.H = s_.HSCALE *= s_.HRATIO;
    s_.HL1RATIO *= s_.HRATIO;
}

void Step::predict() {
    s_.TCUR += s_.H;
    work_.HIST.predict(s_.ORDER);
    DVSET(s_);
    s_.L1INV = 1 / s_.LVEC[1];
    s_.HL1RATIO *= s_.L1INV / s_.RL1PREV;
    s_.RL1PREV = s_.L1INV;
}

void Step::retract(double start) {
    s_.TCUR = start;
    work_.HIST.retract(s_.ORDER);
    s_.HRATMAX = 1;
}

bool Step::recoverFromCorrector() {
    ++s_.NCVFAIL;
    if (s_.atSmallestStep() || ++correctorFailures_ == mostCorrectorFailures) return false;
    s_.HRATIO = s_.aboveHMIN(cutAfterCorrector);
    rescale();
    return true;
}

bool Step::recoverFromError(double error) {
    ++s_.NERRFAIL;
    if (s_.atSmallestStep() || ++errorFailures_ == mostErrorFailures) return false;

    s_.HRATIO = s_.aboveHMIN(deepestCut);
    if (errorFailures_ < errorsBeforeLowerOrder) {
        s_.HRATIO = std::max(s_.HRATIO, stepRatio(error, s_.NCOEF()));
        if (errorFailures_ > 1) s_.HRATIO = std::min(s_.HRATIO, cutAfterSecondError);
        rescale();
    } else if (s_.ORDER > 1) {
        changeOrder(-1);
        rescale();
    } else {
        restartFirstOrder();
    }
    return true;
}

/// So many failures suggest that the history's derivative is wrong: it is evaluated afresh, at
/// the corrector's last iterate.
void Step::restartFirstOrder() {
    s_.H *= s_.HRATIO;
    s_.HPAST[0] = s_.HSCALE = s_.H;
    work_.evaluate(problem_, s_);
    assignMultiple(work_.HIST[1], s_.H, work_.FSAVE);
    s_.WAITSTEPS = waitAfterRestart;
}

void Step::accept() {
    s_.noteStepAccepted();
    std::shift_right(s_.HPAST.begin(), s_.HPAST.begin() + s_.NCOEF(), 1);
    s_.HPAST[0] = s_.H;
    work_.HIST.addMultiples(0, s_.ORDER, s_.LVEC, work_.CORR);
    if (--s_.WAITSTEPS == 1 && s_.ORDER < s_.MAXORD) {
        work_.lastCORR = work_.CORR;
        s_.TQ5SAVE = s_.TESTQ.increase;
    }
}

void Step::planNextStep(double error) {
    planSameStep();
    if (s_.HRATMAX == 1) {  // Nothing grows straight after a failure.
        s_.WAITSTEPS = std::max(s_.WAITSTEPS, 2);
        return;
    }
    s_.sameOrderRatio = stepRatio(error, s_.NCOEF());
    const OrderChoice choice =
        s_.WAITSTEPS == 0 ? reconsiderOrder() : OrderChoice{0, s_.sameOrderRatio};
    if (choice.ratio < worthwhileGrowth) return;

    s_.ORDNEXT = s_.ORDER + choice.change;
    s_.HRATIO = s_.belowHMAX(std::min(choice.ratio, s_.HRATMAX), s_.H);
    s_.HCHANGE = true;
    s_.HNEXT = s_.H * s_.HRATIO;
}

OrderChoice Step::reconsiderOrder() {
    const int q = s_.ORDER;
    s_.WAITSTEPS = 2;
    s_.lowerOrderRatio = q > 1 ? stepRatio(work_.norm(work_.HIST[q]) / s_.TESTQ.lower, q) : 0;

    double higherOrderRatio = 0;
    if (q < s_.MAXORD) {
        const double scale = s_.TESTQ.increase / s_.TQ5SAVE * std::pow(s_.H / s_.HPAST[1], q + 1);
        const double error = work_.correctionGrowth(scale) / s_.TESTQ.higher;
        higherOrderRatio = stepRatio(error, q + 2, higherOrderSafety);
    }

    const OrderChoice choice = chooseOrder(s_.lowerOrderRatio, s_.sameOrderRatio, higherOrderRatio);
    if (choice.change > 0) work_.lastCORR = work_.CORR;
    return choice;
}

void Step::planSameStep() {
    s_.ORDNEXT = s_.ORDER;
    s_.HCHANGE = false;
    s_.HRATIO = 1;
    s_.HNEXT = s_.H;
}

/// A caller who goes on does so from the last attempt, not from the plan that has failed.
StepResult Step::giveUp(StepResult failure) {
    planSameStep();
    return failure;
}

}  // namespace

void DVSTEP(const Problem& problem, DVSTATE& state, Workspace& work) {
    state.STEPFLAG = Step(problem, state, work).take();
    state.STARTKIND = StartKind::nothing;
    state.HCUT = false;
}

}  // namespace ode
