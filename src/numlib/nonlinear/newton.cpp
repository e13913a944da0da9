// The Newton and quasi-Newton iterations of the nonlinear solver.
#include <algorithm>
#include <cmath>

#include "numlib/containers/matrix_vector_products.h"
#include "numlib/nonlinear/nonlinear_system.h"

namespace numlib {
namespace {

constexpr int maxNewton = 100000;
constexpr double conditionLimit = 1 / OrvMachineEpsilonDouble();

}  // namespace

void OrvNonLinearSystemDouble::newtonIteration() {
    if (statistics_.numNewton >= maxNewton) {
        state_ = NlsState::newtonLimit;
        return;
    }
    ++statistics_.numNewton;
    previous_ = current_;
    if (!std::exchange(search_.jacobianGiven, false)) GetJacobian();
    NewtonPrevision();
    if (!search_.userWeights) Weights();
    current_.phiW = phiWOf(current_);

    const bool touchedBound = tryFullStep();
    if (ControlNewton() && !search_.rankDeficient) {
        finishWith(NlsState::newtonConverged);
    } else if (acceptTrial(sufficientDecrease)) {
        search_.strategy = search_.rankDeficient ? Strategy::NEWTON : Strategy::QUASI_NEWTON;
    } else {
        search_.strategy = touchedBound ? Strategy::GRADIENT : Strategy::MONODIMENSIONAL_FIRST;
    }
}

void OrvNonLinearSystemDouble::quasiNewtonIteration() {
    ++statistics_.numQuasiNewton;
    QuasiNewtonPrevision();
    tryFullStep();
    previous_ = current_;
    const bool negligible = ControlNewton();
    if (negligible && !search_.rankDeficient) {
        finishWith(NlsState::quasiNewtonConverged);
    } else if (negligible || !acceptTrial(sufficientDecrease)) {
        search_.strategy = Strategy::NEWTON;
    }
}

/// Evaluates the trial at the end of the correction; returns whether that touched a bound.
bool OrvNonLinearSystemDouble::tryFullStep() {
    Sum(current_.x, current_.dx, &trial_.x);
    const bool touchedBound = Controlxi1Newton();
    evaluate(trial_);
    findCorrection(trial_);
    trial_.phiW = phiWOf(trial_);
    return touchedBound;
}

/// Whether the correction is below a hundredth of the tolerance.
bool OrvNonLinearSystemDouble::ControlNewton() const {
    return weightedNorm(errorWeights_.elements(), current_.dx.elements()) < 0.01;
}

void OrvNonLinearSystemDouble::finishWith(NlsState converged) {
    if (trial_.phiW < current_.phiW) {
        trial_.phiNew = current_.phiNew;
        current_ = trial_;
    }
    state_ = converged;
}

// The Jacobian

void OrvNonLinearSystemDouble::GetJacobian() {
    if (!jacobianFunction_) {
        ++statistics_.numNumericalJacobians;
        return NumericalJacobian();
    }
    ++statistics_.numAnalyticalJacobians;
    jacobianFunction_(current_.x, jacobian_);
    if (!jacobian_.isSquare() || jacobian_.numRows() != numVariables()) {
        fail(classText, reason::dimensionCheck, kind::function, "jacobianFunction");
    }
}

void OrvNonLinearSystemDouble::NumericalJacobian() {
    for (int j = 1; j <= numVariables(); ++j) {
        const double size = std::max(std::abs(current_.x[j]), xScale_[j]);
        const double h = std::max(sqrtMachEpsDouble * size, 1e-8);
        trial_.x = current_.x;
        trial_.x[j] += h;
        evaluate(trial_);
        Difference(trial_.f, current_.f, &work_);
        work_ *= 1 / h;
        jacobian_.SetColumn(j, work_);
    }
}

/// Evens out the rows of the Jacobian: the shortest weighs 1, the others less.
void OrvNonLinearSystemDouble::Weights() {
    constexpr double largestRowNorm = 1e30;
    const std::span<double> weights = equationWeights_.elements();
    for (int i = 0; i < numVariables(); ++i) {
        weights[i] =
            std::min(SqrtSumSqr(numVariables(), jacobian_.rowAt(i).data()), largestRowNorm);
    }
    const double smallest = equationWeights_.Min();
    const double reference = smallest == 0 ? 1 : smallest;
    for (double& weight : weights) {
        weight = weight == 0 ? 1 : std::max(reference / weight, smallestEquationWeight);
    }
}

// Corrections

OrvFactoredDouble& OrvNonLinearSystemDouble::factorization() {
    if (search_.usesLQ) return lq_;
    return gauss_;
}

/// Hands the Jacobian over; the work is done at the next solve.
void OrvNonLinearSystemDouble::factorizeJacobian() {
    factorization() = jacobian_;
    ++(search_.usesLQ ? statistics_.numLQFactorizations : statistics_.numGaussFactorizations);
}

void OrvNonLinearSystemDouble::findCorrection(Point& point) {
    Minus(point.f, &point.dx);
    Solve(&factorization(), &point.dx);
    ++statistics_.numLinearSolutions;
    point.phiNew = point.dx.Norm2();
}

/// The correction of the current point, no longer than the point itself plus 1.
void OrvNonLinearSystemDouble::findLimitedCorrection() {
    findCorrection(current_);
    const double longest = current_.x.Norm2() + 1;
    if (current_.phiNew > longest) {
        current_.dx /= current_.phiNew / longest;
        current_.phiNew = current_.dx.Norm2();
    }
}

void OrvNonLinearSystemDouble::NewtonPrevision() {
    const auto solveAfresh = [this] {
        factorizeJacobian();
        findLimitedCorrection();
        search_.rankDeficient = factorization().ConditionNumber() >= conditionLimit;
    };
    solveAfresh();
    if (search_.rankDeficient && !search_.usesLQ) {
        search_.usesLQ = true;
        Delete(&gauss_);
        --statistics_.numLinearSolutions;  // the second attempt counts as the same solution
        solveAfresh();
    }
}

/// Broyden's update makes the Jacobian reproduce the last step. A very short step would bring in
/// more noise than information, and leaves the factors as they are.
void OrvNonLinearSystemDouble::QuasiNewtonPrevision() {
    OrvVectorDouble& step = previous_.x;
    OrvVectorDouble& mismatch = previous_.f;
    Difference(current_.x, &step);
    const double length = step.Norm2();
    if (length >= 1e-4 * current_.x.Norm2() && length * length > 0) {
        Difference(current_.f, &mismatch);
        Product(jacobian_, step, &work_);
        mismatch -= work_;
        mismatch /= length * length;
        SumRankOne(mismatch, step, &jacobian_);
        factorizeJacobian();
    }
    findLimitedCorrection();
    // A singular update drops equations, so a small correction would prove nothing.
    if (factorization().IsSingular()) search_.rankDeficient = true;
}

}  // namespace numlib
