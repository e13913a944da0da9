// One step of the integrator: prediction, correction, error test, and the choice of the next step.
#include <algorithm>
#include <cmath>

#include "numlib/ode/ode.h"
#include "numlib/ode/vector_kernels.h"

namespace numlib {
namespace {

constexpr int maxFailuresInStep = 50;
constexpr int minOrder = MethodTables::minOrder;

/// The factor on the step size that would bring the local error of a formula to 1.
double stepRatio(double error, int order) {
    return std::pow(1 / (error + orvMachEpsFloat), 1.0 / (order + 1));
}

}  // namespace

void OrvOdeDouble::DriverStep() {
    step_.convergenceFailures = step_.errorTestFailures = 0;
    step_.order = step_.orderInNextStep;
    while (state_ == OdeState::integrating) {
        if (!beginAttempt()) return stopWith(OdeState::stepTooSmall);
        if (!MultiValueStep()) {
            retryAfterConvergenceFailure();
            continue;
        }
        ++statistics_.numConvergenceSuccesses;
        const double error = localError(step_.order);
        if (error <= 1) return acceptStep(error);
        retryAfterErrorTestFailure(error);
    }
}

/// Scales the history to the planned step size; false if such a step is lost in rounding.
bool OrvOdeDouble::beginAttempt() {
    if (step_.hChange != Change::unchanged) {
        nordsieck_.rescale(step_.order, step_.hInNextStep / step_.hUsed);
        bounds_.clamp(nordsieck_[0]);
        step_.stepsAtConstantHAndOrder = 0;
        step_.hChange = Change::unchanged;
    }
    step_.hUsed = step_.hInNextStep;
    // The sum could miss tCritic by a rounding error.
    const bool endsAtTCritic = plan_.tCritic && step_.hUsed == *plan_.tCritic - step_.tOld;
    step_.t = endsAtTCritic ? *plan_.tCritic : step_.tOld + step_.hUsed;
    return step_.t != step_.tOld;
}

/// Predicts and corrects; returns whether the corrector converged.
bool OrvOdeDouble::MultiValueStep() {
    const int q = step_.order;
    nordsieckPredicted_.copyColumns(nordsieck_, q);
    nordsieckPredicted_.predict(q);
    pinPredictionToBounds();
    if (!FindCorrection()) return false;
    applyCorrection();
    nordsieckPredicted_.estimateColumn(q + 1, nordsieck_);
    if (step_.stepsAtConstantHAndOrder >= q) nordsieckPredicted_.estimateColumn(q + 2, nordsieck_);
    return true;
}

/// A component predicted slightly beyond a bound is led to it in a straight line instead.
void OrvOdeDouble::pinPredictionToBounds() {
    NordsieckArray& predicted = nordsieckPredicted_;
    bounds_.forEachViolation(predicted[0], [&](size_t i, double bound) {
        if (std::abs(predicted[0][i] - bound) * weights_.elements()[i] >= numVariables()) return;
        predicted[0][i] = bound;
        predicted[1][i] = bound - nordsieck_[0][i];
        for (int j = 2; j <= step_.order; ++j) predicted[j][i] = 0;
    });
}

void OrvOdeDouble::findCorrectorResidual() {
    const std::span<double> delta = delta_.elements();
    combine(step_.hUsed, f_.elements(), -1, nordsieckPredicted_[1], delta);
    combine(1, delta, -1, correction_.elements(), delta);
}

/// A component corrected to beyond a bound gets the slope that leads to the bound.
void OrvOdeDouble::applyCorrection() {
    NordsieckArray& z = nordsieckPredicted_;
    const std::span<double> e = correction_.elements();
    const auto& l = method_.methodCoefficients[step_.order];
    combine(1, z[0], l[0], e, z[0]);
    bounds_.forEachViolation(z[0], [&](size_t i, double bound) {
        z[0][i] = bounds_.clamped(i, bound + l[0] * e[i]);
        e[i] = bound - nordsieck_[0][i] - z[1][i];
    });
    for (int j = 1; j <= step_.order; ++j) combine(1, z[j], l[j], e, z[j]);
}

/// The error the attempt had, or would have had, at that order; 1 is the tolerance.
double OrvOdeDouble::localError(int order) const {
    return ErrorControl(nordsieckPredicted_[order + 1]) * method_.errorConstants[order];
}

void OrvOdeDouble::reduceStep(double factor) {
    step_.hInNextStep = factor * step_.hUsed;
    step_.hChange = Change::decreased;
    ++statistics_.numHDecrements;
}

void OrvOdeDouble::refreshDerivative() {
    if (step_.tOld == step_.tDerivativeRefresh) return;
    evaluateSystem(nordsieck_.solution(), step_.tOld, f_);
    OrvArrayProduct(numVariables(), step_.hUsed, f_.GetHandle(), nordsieck_[1].data());
    step_.tDerivativeRefresh = step_.tOld;
}

void OrvOdeDouble::retryAfterConvergenceFailure() {
    ++statistics_.numConvergenceFailures;
    if (++step_.convergenceFailures == maxFailuresInStep) {
        return stopWith(OdeState::convergenceFailures);
    }
    reduceStep(statistics_.numSteps > 9 ? 0.25 : 0.1);
    WhatToDoInCaseOfConvergenceFailure();
}

void OrvOdeDouble::retryAfterErrorTestFailure(double error) {
    constexpr double safety = 0.8;
    ++statistics_.numErrorTestFailures;
    if (++step_.errorTestFailures == maxFailuresInStep) {
        return stopWith(OdeState::errorTestFailures);
    }
    double ratio = std::pow(1 / error, 1.0 / (step_.order + 1));
    if (step_.order > minOrder) {
        const double lowerRatio = stepRatio(localError(step_.order - 1), step_.order - 1);
        if (lowerRatio > ratio) {
            ratio = lowerRatio;
            --step_.order;
        }
    }
    const double factor = std::clamp(safety * ratio, 0.001, 0.5);
    if (step_.order == 1 && factor < 0.1 && statistics_.numSteps > 10) refreshDerivative();
    reduceStep(factor * costs_.extraReduction());
}

void OrvOdeDouble::acceptStep(double error) {
    ++statistics_.numErrorTestSuccesses;
    step_.orderInNextStep = step_.order;
    ConvergenceRate();
    if (!step_.hadFailures() && ++step_.stepsAtConstantHAndOrder > step_.order + 1) {
        NewOrderNewH(error);
    } else {
        limitStepToTCritic();
    }
    if (step_.hChange == Change::unchanged) ++statistics_.numHAndOrderConstant;

    nordsieck_.copyColumns(nordsieckPredicted_, step_.order + 2);
    bounds_.clamp(nordsieck_[0]);
    stepOutput_.write(nordsieck_.solution(), step_.t);
}

/// A new factorization is the price of any change, so order and step size stay as they are unless
/// the step can grow by a worthwhile factor.
void OrvOdeDouble::NewOrderNewH(double error) {
    constexpr double safety = 0.75;
    const bool orderFrozen = step_.frozenChoices > 0 && --step_.frozenChoices > 0;
    const auto [order, ratio] = orderFrozen
                                    ? OrderChoice{step_.order, stepRatio(error, step_.order)}
                                    : mostPromisingOrder(error);
    const SolveCosts::Growth growth = costs_.growthLimits(statistics_.numSteps);
    if (safety * ratio < growth.worthwhile) {
        ++step_.consecutiveKeeps;
        costs_.expensiveSolveCount = 0;
    } else {
        step_.consecutiveKeeps = 0;
        step_.orderInNextStep = order;
        step_.hInNextStep = std::min(safety * ratio, growth.largest) * step_.hUsed;
        step_.hChange = Change::increased;
    }
    escapeStagnation();
    limitStepToTCritic();
    if (step_.hChange == Change::increased) ++statistics_.numHIncrements;
    if (step_.hChange == Change::decreased) ++statistics_.numHDecrements;
}

/// Among the present order and its neighbours. A tie goes to the higher order; where there is
/// none, its ratio of 0 keeps the step as it is.
OrvOdeDouble::OrderChoice OrvOdeDouble::mostPromisingOrder(double error) const {
    const int q = step_.order;
    const auto& preference = method_.orderPreference;
    const double down = q > minOrder ? stepRatio(localError(q - 1), q - 1) : 0;
    const double same = stepRatio(error, q);
    const double up = q < method_.maxOrder ? stepRatio(localError(q + 1), q + 1) : 0;

    const double downMerit = down * (preference[q - 1] - method_.orderDownBias);
    const double sameMerit = same * preference[q];
    const double upMerit = up > 0 ? up * (preference[q + 1] - method_.orderUpBias) : 0;
    if (downMerit > std::max(sameMerit, upMerit)) return {q - 1, down};
    if (sameMerit > std::max(downMerit, upMerit)) return {q, same};
    return {q + 1, up};
}

/// A high order can be held at a small step by its stability, not its accuracy. The lowest order
/// then takes over for a long while.
void OrvOdeDouble::escapeStagnation() {
    const unsigned steps = statistics_.numSteps;
    const double h = std::abs(step_.hUsed);
    const bool creeping = steps > 0 && steps % 1000 == 0 && (h < 1e-7 || h < 1e-5 * step_.t);
    if (step_.order == minOrder || !(creeping || step_.consecutiveKeeps > 500)) return;
    step_.hInNextStep = 0.5 * step_.hUsed;
    step_.hChange = Change::decreased;
    step_.orderInNextStep = minOrder;
    step_.frozenChoices = 2000;
}

void OrvOdeDouble::limitStepToTCritic() {
    if (!plan_.tCritic || !isBeyond(step_.t + step_.hInNextStep, *plan_.tCritic)) return;
    step_.hInNextStep = *plan_.tCritic - step_.t;
    if (step_.hInNextStep == step_.hUsed) return;  // what was planned still holds
    const bool grows = std::abs(step_.hInNextStep) > std::abs(step_.hUsed);
    step_.hChange = grows ? Change::increased : Change::decreased;
}

}  // namespace numlib
