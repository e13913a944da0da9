// LSINT's control of step size and order.
#include "ode/lsint/step.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ode/lsint/coefficients.h"
#include "ode/lsint/corrector.h"
#include "ode/step_control.h"

namespace ode {
namespace {

// The margins favour the present order, and then the lower one.
constexpr double sameOrderMargin = 1.2;
constexpr double lowerOrderMargin = 1.3;
constexpr double higherOrderMargin = 1.4;
constexpr double worthwhileGrowth = 1.1;
constexpr double largestGrowth = 10;
constexpr double growthAfterFailure = 2;
constexpr int waitAfterNoChange = 3;

constexpr double cutAfterCorrector = 0.25;
constexpr double cutAfterSecondError = 0.2;
constexpr double cutAtRestart = 0.1;
constexpr int errorsBeforeRestart = 3;
constexpr int mostErrorFailures = 10;
constexpr int waitAfterRestart = 5;

/// The factor on h that brings an error proportional to h^power to 1, divided by `margin`.
double stepRatio(double error, int power, double margin) {
    return 1 / (margin * (std::pow(error, 1.0 / power) + 1e-6));
}

class Step {
public:
    Step(const Problem& problem, LSSTATE& state, Workspace& work)
        : problem_(problem), s_(state), work_(work) {}

    StepResult take();

private:
    void begin();
    void loadMethod();
    void adaptToInputs();
    void dropToHighestOrder();
    void setOrder(int order);
    void followDriversStep();
    void rescale(double ratio);
    void retract(double start);
    bool recoverFromCorrector();
    bool recoverFromError(double error);
    void restartFirstOrder();
    void accept(double error);
    void reconsiderStep(double error);
    OrderChoice bestOrder(double error, double higherOrderRatio) const;
    double higherOrderRatio();

    const Problem& problem_;
    LSSTATE& s_;
    Workspace& work_;
    int correctorFailures_ = 0;
    int errorFailures_ = 0;
};

StepResult Step::take() {
    const double start = s_.TCUR;
    begin();
    while (true) {
        s_.TCUR += s_.H;
        work_.HIST.predict(s_.ORDER);
        const std::optional<double> correction = correct(problem_, s_, work_);
        if (!correction) {
            retract(start);
            if (!recoverFromCorrector()) return StepResult::correctorFailed;
        } else if (const double error = *correction / s_.errorConstants(s_.ORDER).same; error > 1) {
            retract(start);
            if (!recoverFromError(error)) return StepResult::errorTestFailed;
        } else {
            accept(error);
            return StepResult::accepted;
        }
    }
}

void Step::begin() {
    s_.MATERR = s_.SOLVERR = s_.MATCURRENT = false;
    s_.CVFAILKIND = CorrectorFailure::none;
    switch (s_.STARTKIND) {
        case StartKind::firstStep:
            s_.CVRATE = initialConvergenceRate;
            s_.requestMatrix();
            loadMethod();
            setOrder(1);
            break;
        case StartKind::inputsChanged: adaptToInputs(); break;
        case StartKind::stepShortened: followDriversStep(); break;
        case StartKind::nothing: break;
    }
}

void Step::loadMethod() {
    CFODE(s_.METHOD, s_.LVECTAB, s_.TESTCOEF);
    s_.METHLAST = s_.METHOD;
}

void Step::adaptToInputs() {
    s_.requestMatrix();
    s_.WAITSTEPS = std::max(s_.WAITSTEPS, 2);
    const bool newMethod = s_.METHOD != s_.METHLAST;
    if (newMethod) loadMethod();
    if (s_.ORDER > s_.MAXORD) return dropToHighestOrder();

    if (newMethod) {
        s_.WAITSTEPS = s_.NCOEF();
        setOrder(s_.ORDER);
    }
    followDriversStep();
}

void Step::dropToHighestOrder() {
    const int firstDropped = s_.MAXORD + 1;
    setOrder(s_.MAXORD);
    const double error =
        work_.norm(work_.HIST[firstDropped]) / s_.errorConstants(firstDropped).lower;
    const double ratio = std::min(1.0, stepRatio(error, firstDropped, lowerOrderMargin));
    const double wanted = std::exchange(s_.H, s_.HLAST);
    rescale(wanted == s_.H ? s_.aboveHMIN(ratio) : std::min(ratio, wanted / s_.H));
}

void Step::setOrder(int order) {
    s_.ORDER = order;
    s_.LVEC = s_.LVECTAB[order - 1];
    s_.HL1RATIO *= s_.LVEC[0] / s_.L1LAST;
    s_.L1LAST = s_.LVEC[0];
    s_.CVCOEF = 0.5 / (order + 2);
}

/// Brings the history to the step size that the driver has put into H, and within a new HMAX.
void Step::followDriversStep() {
    const double ratio = std::exchange(s_.H, s_.HLAST) / s_.HLAST;
    if (s_.belowHMAX(ratio, s_.H) != 1) rescale(ratio);
}

void Step::rescale(double ratio) {
    ratio = s_.belowHMAX(std::min(ratio, s_.HRATMAX), s_.H);
    work_.HIST.rescale(s_.ORDER, ratio);
    s_.H *= ratio;
    s_.HL1RATIO *= ratio;
    s_.WAITSTEPS = s_.NCOEF();
}

void Step::retract(double start) {
    s_.TCUR = start;
    work_.HIST.retract(s_.ORDER);
    s_.HRATMAX = growthAfterFailure;
}

bool Step::recoverFromCorrector() {
    if (s_.atSmallestStep() || ++correctorFailures_ == s_.MAXCVFAIL) return false;
    rescale(s_.aboveHMIN(cutAfterCorrector));
    return true;
}

bool Step::recoverFromError(double error) {
    if (s_.atSmallestStep() || ++errorFailures_ == mostErrorFailures) return false;
    if (errorFailures_ >= errorsBeforeRestart) {
        restartFirstOrder();
        return true;
    }
    const OrderChoice choice = bestOrder(error, 0);
    if (choice.change != 0) setOrder(s_.ORDER + choice.change);
    rescale(s_.aboveHMIN(std::min(choice.ratio, errorFailures_ > 1 ? cutAfterSecondError : 1)));
    return true;
}

/// So many failures suggest that the history's derivatives are wrong: only y is kept.
void Step::restartFirstOrder() {
    s_.H *= s_.aboveHMIN(cutAtRestart);
    work_.evaluateAtHistory(problem_, s_);
    assignMultiple(work_.HIST[1], s_.H, work_.FSAVE);
    s_.requestMatrix();
    s_.WAITSTEPS = waitAfterRestart;
    setOrder(1);
}

void Step::accept(double error) {
    s_.noteStepAccepted();
    work_.HIST.addMultiples(0, s_.ORDER, s_.LVEC, work_.CORR);
    if (--s_.WAITSTEPS == 0) {
        reconsiderStep(error);
    } else if (s_.WAITSTEPS == 1) {
        work_.lastCORR = work_.CORR;
    }
    assignMultiple(work_.CORR, 1 / s_.errorConstants(s_.ORDLAST).same, work_.CORR);
}

void Step::reconsiderStep(double error) {
    const int q = s_.ORDER;
    const OrderChoice choice = bestOrder(error, higherOrderRatio());
    if (choice.ratio < worthwhileGrowth) {
        s_.WAITSTEPS = waitAfterNoChange;
        return;
    }
    if (choice.change > 0) assignMultiple(work_.HIST[q + 1], s_.LVEC[q] / (q + 1), work_.CORR);
    if (choice.change != 0) setOrder(q + choice.change);
    rescale(s_.aboveHMIN(choice.ratio));
    s_.HRATMAX = largestGrowth;
}

OrderChoice Step::bestOrder(double error, double higherOrderRatio) const {
    const int q = s_.ORDER;
    double lowerOrderRatio = 0;
    if (q > 1) {
        const double lowerError = work_.norm(work_.HIST[q]) / s_.errorConstants(q).lower;
        lowerOrderRatio = stepRatio(lowerError, q, lowerOrderMargin);
    }
    return chooseOrder(lowerOrderRatio, stepRatio(error, q + 1, sameOrderMargin), higherOrderRatio);
}

double Step::higherOrderRatio() {
    const int q = s_.ORDER;
    if (q == s_.MAXORD) return 0;
    return stepRatio(work_.correctionGrowth(1) / s_.errorConstants(q).higher, q + 2,
                     higherOrderMargin);
}

}  // namespace

void STODE(const Problem& problem, LSSTATE& state, Workspace& work) {
    state.STEPFLAG = Step(problem, state, work).take();
    state.HLAST = state.H;
    state.STARTKIND = StartKind::nothing;
}

}  // namespace ode
