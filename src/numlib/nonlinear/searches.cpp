// What the nonlinear solver does when a Newton step is rejected: searches along the correction,
// then along the gradient and the coordinates, and at last a new start.
#include <algorithm>
#include <cmath>

#include "numlib/containers/matrix_vector_products.h"
#include "numlib/nonlinear/nonlinear_system.h"

namespace numlib {
namespace {

/// As std::max, but a `value` that is not a number gives way too.
double atLeast(double limit, double value) {
    return value > limit ? value : limit;
}

/// The minimum of the cubic through (0, phi0) with slope -2 phi0 and through the two samples,
/// kept between a tenth and a half of the newer one's lambda.
template <class Sample>
double cubicMinimum(double phi0, Sample older, Sample newer) {
    const auto curvature = [phi0](Sample s) {
        return (s.phiW - phi0 + 2 * phi0 * s.lambda) / (s.lambda * s.lambda);
    };
    const double spacing = newer.lambda - older.lambda;
    const double a = (curvature(newer) - curvature(older)) / spacing;
    const double b = (curvature(older) * newer.lambda - curvature(newer) * older.lambda) / spacing;
    const double root = std::sqrt(std::max(b * b + 6 * a * phi0, 0.0));

    if (a == 0) return 0.5 * newer.lambda;
    if (b == 0 && root == 0) return 0.1 * newer.lambda;
    const double lambda = b < 0 ? (root - b) / (3 * a) : 2 * phi0 / (b + root);
    return std::min(atLeast(0.1 * newer.lambda, lambda), 0.5 * newer.lambda);
}

/// The coordinates are searched in order of falling magnitude of these.
OrvVectorDouble coordinatePriorities(OrvVectorDouble gradient, bool inIndexOrder) {
    int steepest = 1;
    const double largest = gradient.MaxAbs(&steepest);
    if (inIndexOrder) {
        gradient = 1.0;
    } else if (gradient.MinAbs() == 0) {
        gradient = 0.1 * largest;
        gradient[steepest] = largest;
    }
    return gradient;
}

/// The first new start replaces zeros by ones, if there are any. Otherwise odd ones change every
/// sign, and even ones every other sign.
void moveStartPoint(std::span<double> x0, int count) {
    if (count == 1 && std::ranges::count(x0, 0.0) > 0) {
        std::ranges::replace(x0, 0.0, 1.0);
        return;
    }
    for (size_t i = 0; i < x0.size(); i += count % 2 == 1 ? 1 : 2) x0[i] = -x0[i];
}

}  // namespace

void OrvNonLinearSystemDouble::stepAlong(const OrvVectorDouble& direction, double lambda) {
    Product(lambda, direction, &trial_.x);
    trial_.x += current_.x;
}

void OrvNonLinearSystemDouble::evaluateSearchTrial(int& counter) {
    Controlxi1();
    evaluate(trial_);
    ++counter;
}

/// Two damped steps, each aimed at one objective. The other keeps the value of the full step.
void OrvNonLinearSystemDouble::dampedSearch() {
    const double phiNewFull = trial_.phiNew;
    fullStep_ = {1, trial_.phiW};
    if (phiNewFull == 0) {
        search_.strategy = Strategy::GRADIENT;
        return;
    }
    const auto tryDamping = [this](double here, double atFullStep) {
        const double lambda = atLeast(0.1, here / (here + atFullStep));
        stepAlong(current_.dx, lambda);
        evaluateSearchTrial(statistics_.numMonoEvaluations);
        return lambda;
    };
    search_.strategy = Strategy::QUASI_NEWTON;

    tryDamping(current_.phiNew, phiNewFull);
    findCorrection(trial_);
    if (acceptTrial(sufficientDecrease)) return;

    trial_.phiNew = phiNewFull;
    dampedStep_.lambda = tryDamping(current_.phiW, fullStep_.phiW);
    dampedStep_.phiW = trial_.phiW = phiWOf(trial_);
    if (!acceptTrial(sufficientDecrease)) search_.strategy = Strategy::MONODIMENSIONAL_SECOND;
}

void OrvNonLinearSystemDouble::cubicSearch() {
    constexpr int maxTrials = 3;
    search_.strategy = Strategy::GRADIENT;
    trial_.phiNew = 2 * current_.phiNew;  // only phiW can accept
    Sample older = fullStep_;
    Sample newer = dampedStep_;
    for (int trial = 0; trial < maxTrials; ++trial) {
        const double lambda = cubicMinimum(current_.phiW, older, newer);
        stepAlong(current_.dx, lambda);
        evaluateSearchTrial(statistics_.numMonoEvaluations);
        trial_.phiW = phiWOf(trial_);
        if (acceptTrial(1)) return;
        older = std::exchange(newer, {lambda, trial_.phiW});
    }
}

void OrvNonLinearSystemDouble::gradientSearch() {
    constexpr int iterationsPerStart = 4;
    constexpr int maxReInitializations = 4;
    if (search_.noGradientSearch) {
        state_ = NlsState::gaveUp;
        return;
    }
    ++statistics_.numGradientSearches;
    if (++search_.gradientIterations == iterationsPerStart) {
        if (statistics_.numReInitializations < maxReInitializations) return ReInitialize();
        state_ = NlsState::failed;
        return;
    }

    ElementByElementProduct(equationWeights_, current_.f, &work_);
    ElementByElementProduct(equationWeights_, work_, &work_);
    const OrvVectorDouble descent = -(jacobian_ % work_);
    if (descent.Norm2() == 0) return;

    // phiNew dates from this point. Measured against one far out on a plateau it would look small.
    const double normX = current_.x.Norm2();
    const bool inIndexOrder = search_.gradientIterations % 3 == 0;
    const bool descended = doublingSearch(descent, normX);
    const bool moved = coordinateSearch(coordinatePriorities(descent, inIndexOrder), normX);
    search_.strategy = Strategy::NEWTON;
    if (state_ == NlsState::searching && !descended && !moved) {
        state_ = NlsState::failed;
        OrvPrintErrorState();
    }
}

/// Whether the trial is no worse than the current point, which it then replaces.
bool OrvNonLinearSystemDouble::acceptsGradientTrial(double normX) {
    evaluateSearchTrial(statistics_.numMonoGradientEvaluations);
    trial_.phiW = phiWOf(trial_);
    trial_.phiNew = 1.1 * current_.phiNew;  // only phiW can accept
    if (!ControlPrevision(1)) return false;
    ControlObjectiveFunctions(std::min(normX, current_.x.Norm2()));
    return true;
}

/// Ever longer steps, from the minimum of the linear model on; returns whether one was accepted.
bool OrvNonLinearSystemDouble::doublingSearch(const OrvVectorDouble& direction, double normX) {
    const double length = direction.Norm2();
    Product(jacobian_, direction, &work_);
    const double slope = work_.Norm2();
    const double ratio = length / (slope == 0 ? 1 : slope);

    bool descended = false;
    double lambda = std::max(ratio * ratio, 0.001 * normX / length);
    while (state_ == NlsState::searching && lambda * length < libraryInfinity / 4) {
        stepAlong(direction, lambda);
        if (!acceptsGradientTrial(normX)) break;
        descended = true;
        lambda *= 2;
    }
    return descended;
}

/// Returns whether a coordinate succeeded. The first success is enough in the first two rounds.
bool OrvNonLinearSystemDouble::coordinateSearch(OrvVectorDouble priorities, double normX) {
    bool moved = false;
    for (int visited = 0; visited < numVariables() && state_ == NlsState::searching; ++visited) {
        int i = 1;
        priorities.MaxAbs(&i);
        priorities[i] = 0;
        if (searchCoordinate(i, normX)) moved = true;
        if (moved && search_.gradientIterations < 3) break;
    }
    return moved;
}

/// Doubling steps that turn round if the first is rejected. Success is getting past the second.
bool OrvNonLinearSystemDouble::searchCoordinate(int i, double normX) {
    constexpr int maxTrials = 20;
    double increment = 0.001 * std::max(std::abs(current_.x[i]), xScale_[i]);
    trial_.x = current_.x;
    for (int trial = 1; trial <= maxTrials && state_ == NlsState::searching; ++trial) {
        trial_.x[i] += increment;
        if (acceptsGradientTrial(normX)) {
            increment *= 2;
        } else if (trial == 1) {
            increment = -increment;
        } else {
            return trial > 2;
        }
    }
    return true;
}

void OrvNonLinearSystemDouble::ReInitialize() {
    abandoned_ = bestPoint();
    moveStartPoint(x0_.elements(), ++statistics_.numReInitializations);
    current_.x = x0_;
    Controlxi();
    evaluate(current_);
    current_.phiW = phiWOf(current_);
    Delete(&lq_);
    search_ = {};
}

}  // namespace numlib
