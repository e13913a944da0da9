// The Newton corrector, and the policy that renews its Jacobian and iteration matrix.
#include "numlib/ode/bdf.h"

#include <algorithm>
#include <cmath>

#include "lu/kernels.h"
#include "numlib/ode/vector_kernels.h"

namespace numlib {

void OrvOdeBdfDouble::initializeBdf(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                    JacobianMode mode) {
    jacobianMode_ = mode;
    InitializeOde(y0, t0, std::move(system), SetBdfCoefficients());
}

double OrvOdeBdfDouble::perturbationFloor() const {
    const double noise = 1000 * orvMachEpsDouble * ErrorControl(f_.elements()) *
                         std::abs(step_.hUsed) * numVariables();
    return noise < 1e-10 ? 1 : noise;
}

double OrvOdeBdfDouble::increment(int i, double floor, bool turnAtUpperBound) const {
    constexpr double tiny = 0x1p-63;
    const double y = yWork_.elements()[i];
    // A negative y makes its tolerance rel y + abs negative: the move is sized by the magnitudes of
    // both, as for -y. With their signs, sqrt(eps) times the tolerance of a negative y would be
    // lost in its rounding once rel is below sqrt(eps), and leave its column of J zero.
    const double tolerance = std::abs(1 / weights_.elements()[i]);
    const double d =
        std::max({sqrtMachEpsDouble * std::max(std::abs(y), tolerance), floor * tolerance, tiny});
    if (!turnAtUpperBound || bounds_.upper.empty()) return std::min(d, 0.001 * (std::abs(y) + 1));
    return y + d > bounds_.upper[i] ? -d : d;
}

double OrvOdeBdfDouble::deviationNorm(std::span<const double> v) const {
    return lu::DASUM(static_cast<int>(v.size()), v.data());
}

/// In steps. A numerical Jacobian costs n evaluations, so a large system keeps it longer.
unsigned OrvOdeBdfDouble::maxJacobianAge() const {
    const unsigned n = numVariables();
    return n < 80 ? std::min(5 * n + 5, 50U) : 5 * n + 5;
}

bool OrvOdeBdfDouble::renewAgedJacobian() {
    if (jacobianMode_ == JacobianMode::constant || jacobianAge() <= 5) return false;
    newton_.jacobianIsDue = true;
    return true;
}

bool OrvOdeBdfDouble::FindCorrection() {
    const std::span<double> e = correction_.elements();
    const double l0 = leadingCoefficient();

    yWork_ = nordsieckPredicted_.solution();
    bounds_.clamp(yWork_.elements());
    evaluateSystem(yWork_, step_.t, f_);
    refreshIterationMatrix();
    correction_ = 0.0;
    newtonIteration();

    return iterateCorrector([&] {
        const std::span<double> y = yWork_.elements();
        combine(1, nordsieckPredicted_[0], l0, e, y);
        bounds_.forEachViolation(y, [&](size_t i, double bound) {
            y[i] = bound;
            e[i] = (bound - nordsieck_[0][i]) / l0;
        });
        evaluateSystem(yWork_, step_.t, f_);
        newtonIteration();
    });
}

void OrvOdeBdfDouble::refreshIterationMatrix() {
    const bool newJacobian = jacobianMode_ != JacobianMode::constant &&
                             (newton_.jacobianIsDue || jacobianAge() >= maxJacobianAge());
    if (newJacobian) {
        newton_.jacobianIsDue = false;
        newton_.stepOfLastJacobian = statistics_.numSteps;
        if (jacobianMode_ == JacobianMode::analytical) {
            AnalyticalJacobian();
            ++statistics_.numAnalyticalJacobians;
        } else {
            Jacobian();
            ++statistics_.numNumericalJacobians;
        }
    }
    if (newJacobian || step_.stepsAtConstantHAndOrder == 0) {
        ++statistics_.numFactorizations;
        BuildOrvMatrixG(leadingCoefficient() * step_.hUsed);
    }
}

void OrvOdeBdfDouble::newtonIteration() {
    findCorrectorResidual();
    timeLinearSolve([this] { SolveLinearSystem(); });
    ++statistics_.numLinearSystemSolutions;
    combine(1, correction_.elements(), 1, delta_.elements(), correction_.elements());
}

void OrvOdeBdfDouble::WhatToDoInCaseOfConvergenceFailure() {
    step_.order = std::max(step_.order - 1, MethodTables::minOrder);
    discourageOrder(5, 0.02);
    discourageOrder(4, 0.01);
    if (statistics_.numSteps > 5) {
        const int count = ++newton_.convergenceFailureCount;
        if (count % 5 == 0) step_.order = MethodTables::minOrder;
        if (count % 10 == 0) refreshDerivative();
    }
    renewAgedJacobian();
}

/// Once its preference is used up, an order is out of bounds for the rest of the integration.
void OrvOdeBdfDouble::discourageOrder(int order, double penalty) {
    double& preference = method_.orderPreference[order];
    preference -= penalty;
    if (preference >= 0) return;
    preference = 0;
    method_.maxOrder = std::min(method_.maxOrder, order - 1);
    step_.order = std::min(step_.order, order - 1);
}

/// After a slow corrector, judges the Jacobian by how well it predicts the step's change of h y'.
void OrvOdeBdfDouble::ConvergenceRate() {
    if (step_.hadFailures()) newton_.slowConvergenceCount = 0;
    if (step_.iterations < 2) return;

    const NordsieckArray& after = nordsieckPredicted_;
    combine(1, after[0], -1, nordsieck_[0], yWork_.elements());
    combine(1, after[1], -1, nordsieck_[1], delta_.elements());
    addJacobianProduct(-step_.hUsed, yWork_.elements(), delta_.elements());
    const double deviation = deviationNorm(delta_.elements());
    const double reference = deviationNorm(after[1]);
    const bool verySlow = step_.iterations > 2;

    bool intervened = false;
    if (verySlow && deviation > 3 * reference + 0.1) {
        renewAgedJacobian();
        reduceStep(0.5);
        step_.orderInNextStep = std::max(step_.order - 1, MethodTables::minOrder);
        intervened = true;
    } else if (deviation > reference + 0.1) {
        intervened = ++newton_.slowConvergenceCount > 4;
        if (intervened) reduceStep(0.8);
        if (verySlow && renewAgedJacobian()) intervened = true;
    }
    if (intervened) {
        newton_.slowConvergenceCount = 0;
        step_.convergenceFailures = 1;
    }
}

}  // namespace numlib
