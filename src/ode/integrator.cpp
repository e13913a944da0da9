// One call of an integrator, from the checks of its arguments to the solution that it returns.
#include "ode/integrator.h"

#include <algorithm>
#include <cmath>

#include "ode/inputs.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"

namespace ode {
namespace {

/// Two points closer than this fraction of their size count as the same.
constexpr double fuzz = 100 * UNITRND;

/// The equation, counted from 1, with the largest weighted correction.
int worstEquation(const Workspace& work) {
    const auto error = [&work](int i) { return std::abs(work.CORR[i] * work.EWT[i]); };
    int worst = 0;
    for (int i = 1; i < std::ssize(work.CORR); ++i) {
        if (error(i) > error(worst)) worst = i;
    }
    return worst + 1;
}

/// A vector that the integrator fills must hold all its equations.
void requireRoom(std::span<double> vector, int NEQN) {
    if (std::ssize(vector) < NEQN) {
        throw records::FatalError("The integrator is given fewer values than it has equations");
    }
}

}  // namespace

Integrator::Integrator(Problem problem, Inputs initialInputs, const Traits& traits)
    : inputs(std::move(initialInputs)),
      problem_(std::move(problem)),
      messages_(traits.messageStyle, problem_.messageSink),
      traits_(traits) {}

Status Integrator::integrate(Status ISTATE, std::span<double> YVEC, double& T, const Goal& goal) {
    const bool admitted = checkCall(ISTATE, T, goal);
    const Status status = admitted ? serve(ISTATE, YVEC, T, goal) : Status::illegalInput;
    watchForLoop(ISTATE, admitted, status, T);
    return status;
}

Status Integrator::serve(Status ISTATE, std::span<double> YVEC, double& T, const Goal& goal) {
    const bool starting = ISTATE == Status::start;
    if (starting) {
        shared().INITDONE = false;
        if (goal.TOUT == T) return Status::start;
    } else if (ISTATE == Status::running) {
        requireRoom(YVEC, state().NEQN);
    }
    const bool inputsRead = ISTATE == Status::running
                                ? retakeTolerances()
                                : takeInputs(starting, YVEC.size(), T, goal.TOUT);
    const bool ready =
        inputsRead && (starting ? startProblem(YVEC, T, goal) : checkContinuation(goal));
    if (!ready) return Status::illegalInput;

    const Status status = stepToGoal(goal);
    return status == Status::illegalInput ? status : deliver(status, goal, YVEC, T);
}

/// The checks of every call, before any other. The times must be finite numbers, for the later
/// checks compare them.
bool Integrator::checkCall(Status ISTATE, double T, const Goal& goal) const {
    const int kind = static_cast<int>(ISTATE);
    return messages_.require(ISTATE >= Status::start && ISTATE <= Status::changedInputs,
                             Message::illegalISTATE, {kind}) &&
           messages_.require(goal.ITASK >= Task::toOutput && goal.ITASK <= Task::oneStepWithLimit,
                             Message::illegalITASK, {static_cast<int>(goal.ITASK)}) &&
           messages_.require(ISTATE == Status::start || state().INITDONE, Message::notInitialized,
                             {kind}) &&
           messages_.require(records::isFiniteByBits(goal.TOUT), Message::illegalTOUT, {},
                             {goal.TOUT}) &&
           messages_.require(ISTATE != Status::start || records::isFiniteByBits(T),
                             Message::illegalT, {}, {T}) &&
           messages_.require(!goal.hasLimit() || records::isFiniteByBits(goal.TCRIT),
                             Message::illegalTCRIT, {}, {goal.TCRIT});
}

bool Integrator::takeInputs(bool starting, int NEQ, double T, double TOUT) {
    SharedState& s = shared();
    const InputContext context{.NEQ = NEQ,
                               .MF = traits_.savesJacobian ? std::abs(inputs.MF) : inputs.MF,
                               .hasJACFUNC = problem_.JACFUNC != nullptr,
                               .starting = starting,
                               .T = T,
                               .TOUT = TOUT};
    const bool legal =
        messages_.require(NEQ >= 1, Message::noEquations, {NEQ}) &&
        messages_.require(starting || NEQ <= s.NEQN, Message::moreEquations, {s.NEQN, NEQ}) &&
        checkInputs(inputs, context, messages_);
    if (!legal) return false;

    if (starting) {
        clearState();
        work_ = {};
    } else {
        s.STARTKIND = StartKind::inputsChanged;
    }
    applyInputs(inputs, context, traits_.savesJacobian && inputs.MF > 0, s, work_);
    inputs.MF = context.MF;
    const WorkLengths lengths = workLengths(s, work_, traits_.reservedIntegers);
    outputs_.LENRW = lengths.LENRW;
    outputs_.LENIW = lengths.LENIW;
    return true;
}

bool Integrator::retakeTolerances() {
    if (!checkTolerances(inputs, state().NEQN, messages_)) return false;
    takeTolerances(inputs, work_);
    return true;
}

bool Integrator::startProblem(Values YVEC, double T, const Goal& goal) {
    SharedState& s = shared();
    s.TCUR = T;
    s.H = std::copysign(1.0, goal.TOUT - T);
    if (goal.hasLimit() && s.precedes(goal.TCRIT, goal.TOUT)) {
        messages_.write(Message::limitBehindOutput, {}, {goal.TCRIT, goal.TOUT});
        return false;
    }

    std::ranges::copy(YVEC, work_.YVEC.begin());
    work_.evaluate(problem_, s);
    std::ranges::copy(work_.YVEC, work_.HIST[0].begin());
    std::ranges::copy(work_.FSAVE, work_.HIST[1].begin());
    if (const auto i = updateWeights()) {
        messages_.write(Message::initialWeight, {*i + 1}, {work_.EWT[*i]});
        return false;
    }
    if (!chooseFirstStep(goal)) return false;
    work_.HIST.rescale(1, s.H);
    return true;
}

bool Integrator::chooseFirstStep(const Goal& goal) {
    SharedState& s = shared();
    double H0 = inputs.H0;
    if (H0 == 0) {
        const double roundoff = UNITRND * std::max(std::abs(s.TCUR), std::abs(goal.TOUT));
        if (std::abs(goal.TOUT - s.TCUR) < 2 * roundoff) {
            messages_.write(Message::outputTooClose, {}, {goal.TOUT, s.TCUR});
            return false;
        }
        H0 = std::copysign(estimateFirstStep(goal.TOUT), s.H);
    } else if (goal.hasLimit() && s.precedes(goal.TCRIT, s.TCUR + H0)) {
        H0 = goal.TCRIT - s.TCUR;
    }
    s.H = H0 / std::max(1.0, std::abs(H0) * s.HMAXINV);
    return true;
}

bool Integrator::checkContinuation(const Goal& goal) const {
    const SharedState& s = state();
    if (goal.ITASK == Task::pastOutput) {
        const double stepStart = s.TCUR - s.HU * (1 + fuzz);
        return messages_.require(!s.precedes(goal.TOUT, stepStart), Message::outputBehindLastStep,
                                 {static_cast<int>(goal.ITASK)}, {goal.TOUT, stepStart});
    }
    if (!goal.hasLimit()) return true;
    return messages_.require(!s.precedes(goal.TCRIT, s.TCUR), Message::limitPassed, {},
                             {goal.TCRIT, s.TCUR}) &&
           messages_.require(!goal.interpolates() || !s.precedes(goal.TCRIT, goal.TOUT),
                             Message::limitBehindOutput, {}, {goal.TCRIT, goal.TOUT});
}

Status Integrator::stepToGoal(const Goal& goal) {
    SharedState& s = shared();
    s.NSTSTART = s.NSTEPS;
    while (!s.INITDONE || !hasArrived(goal)) {
        if (const Status status = checkBeforeStep(); status != Status::running) return status;
        if (goal.hasLimit() && s.INITDONE) stopShortOf(goal.TCRIT);
        warnOfVanishingStep();
        if (const Status status = takeStep(); status != Status::running) return status;
        s.INITDONE = true;
    }
    return Status::running;
}

bool Integrator::hasArrived(const Goal& goal) const {
    const SharedState& s = state();
    if (isAtLimit(goal) || (goal.stopsAt && goal.stopsAt(work_.HIST[0]))) return true;
    const bool oneStep = goal.ITASK == Task::oneStep || goal.ITASK == Task::oneStepWithLimit;
    return oneStep ? s.NSTEPS > s.NSTSTART : !s.precedes(s.TCUR, goal.TOUT);
}

bool Integrator::isAtLimit(const Goal& goal) const {
    const SharedState& s = state();
    return goal.hasLimit() &&
           std::abs(s.TCUR - goal.TCRIT) <= fuzz * (std::abs(s.TCUR) + std::abs(s.H));
}

/// Sets EWT for the present solution, unless it returns an equation whose weight is not positive.
std::optional<int> Integrator::updateWeights() {
    std::vector<double>& EWT = work_.EWT;
    EWSET(work_.RTOL, work_.ATOL, work_.HIST[0], EWT);
    const auto bad = std::ranges::find_if_not(EWT, [](double weight) { return weight > 0; });
    if (bad != EWT.end()) return bad - EWT.begin();
    for (double& weight : EWT) weight = 1 / weight;
    return std::nullopt;
}

Status Integrator::checkBeforeStep() {
    const SharedState& s = state();
    if (s.NSTEPS - s.NSTSTART >= s.MXSTEP) {
        messages_.write(Message::tooMuchWork, {s.MXSTEP}, {s.TCUR});
        return Status::tooMuchWork;
    }
    if (const auto i = updateWeights()) {
        messages_.write(Message::weightVanished, {*i + 1}, {s.TCUR, work_.EWT[*i]});
        return Status::weightVanished;
    }
    const double roundoff = UNITRND * work_.norm(work_.HIST[0]);
    if (roundoff <= 1) return Status::running;

    outputs_.TOLSF = 2 * roundoff;
    if (s.NSTEPS == 0) {
        messages_.write(Message::initialAccuracy, {}, {outputs_.TOLSF});
        return Status::illegalInput;
    }
    messages_.write(Message::tooMuchAccuracy, {}, {s.TCUR, outputs_.TOLSF});
    return Status::tooMuchAccuracy;
}

void Integrator::stopShortOf(double TCRIT) {
    constexpr double margin = 4 * UNITRND;
    const SharedState& s = state();
    if (s.precedes(TCRIT, s.TCUR + nextStep().size * (1 + margin))) {
        shortenNextStep((TCRIT - s.TCUR) * (1 - margin));
    }
}

void Integrator::warnOfVanishingStep() {
    SharedState& s = shared();
    if (s.TCUR + s.H != s.TCUR || ++s.NHWARN > s.MXHNIL) return;
    messages_.write(Message::stepBelowRoundoff, {}, {s.TCUR, s.H});
    if (s.NHWARN == s.MXHNIL) messages_.write(Message::lastWarning, {s.MXHNIL});
}

Status Integrator::takeStep() {
    const SharedState& s = state();
    step();
    if (problem_.stepHook) {
        std::ranges::copy(work_.HIST[0], work_.YVEC.begin());
        problem_.stepHook(s.TCUR, work_.YVEC);
    }
    if (s.STEPFLAG == StepResult::accepted) return Status::running;

    outputs_.IMXER = worstEquation(work_);
    const bool inErrorTest = s.STEPFLAG == StepResult::errorTestFailed;
    messages_.write(inErrorTest ? Message::errorTestFailed : Message::correctorFailed, {},
                    {s.TCUR, s.H});
    return inErrorTest ? Status::errorTestFailed : Status::correctorFailed;
}

Status Integrator::deliver(Status status, const Goal& goal, std::span<double> YVEC, double& T) {
    const SharedState& s = state();
    const bool succeeded = status == Status::running;
    if (succeeded && goal.interpolates() && !s.precedes(s.TCUR, goal.TOUT)) {
        if (interpolate(goal.TOUT, 0, YVEC) != Interpolation::done) {
            messages_.write(Message::interpolationFailed, {static_cast<int>(goal.ITASK)},
                            {goal.TOUT});
            return Status::illegalInput;
        }
        T = goal.TOUT;
    } else {
        std::ranges::copy(work_.HIST[0], YVEC.begin());
        T = succeeded && isAtLimit(goal) ? goal.TCRIT : s.TCUR;
    }
    const NextStep next = succeeded ? nextStep() : NextStep{s.H, s.ORDER};
    outputs_.HNEXT = next.size;
    outputs_.NQCUR = next.order;
    return status;
}

Interpolation Integrator::interpolate(double t, int K, std::span<double> result) const {
    const SharedState& s = state();
    requireRoom(result, s.NEQN);
    if (!messages_.require(K >= 0 && K <= s.ORDER, Message::illegalDerivative, {K})) {
        return Interpolation::illegalDerivative;
    }
    const double margin = std::copysign(fuzz * (std::abs(s.TCUR) + std::abs(s.HU)), s.HU);
    const double first = s.TCUR - s.HU - margin;
    const double last = traits_.interpolatesPastEnd ? s.TCUR + margin : s.TCUR;
    // A t that is no finite number lies in no step; it is judged by its bits before any comparison.
    if (s.NSTEPS == 0 || !records::isFiniteByBits(t) || s.precedes(t, first) ||
        s.precedes(last, t)) {
        messages_.write(Message::illegalPoint, {}, {t});
        messages_.write(Message::lastStepInterval, {}, {first, s.TCUR});
        return Interpolation::outsideLastStep;
    }
    work_.HIST.interpolate(s.ORDER, s.H, t - s.TCUR, K, result);
    return Interpolation::done;
}

}  // namespace ode
