// The nonlinear solver's set-up and loop, and the tests that all its strategies share.
#include "numlib/nonlinear/nonlinear_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "records/floating_point.h"

namespace numlib {
namespace {

bool isFinite(const OrvVectorDouble& v) {
    return std::ranges::all_of(v.elements(), [](double x) { return std::isfinite(x); });
}

}  // namespace

// Set-up

void OrvNonLinearSystemDouble::Restart(const OrvVectorDouble& x0) {
    perVariable(x0, "Restart");
    InitializeNls(x0);
}

void OrvNonLinearSystemDouble::Restart(const OrvVectorDouble& x0, NonLinearSystem system,
                                       NonLinearJacobian jacobian) {
    system_ = std::move(system);
    jacobianFunction_ = std::move(jacobian);
    bounds_ = {};
    tolerances_ = {.absolute = {1e-20}};
    InitializeNls(x0);
}

void OrvNonLinearSystemDouble::Restart(const OrvVectorDouble& x0, NonLinearSystem system,
                                       const OrvMatrixDouble& J, bool giveUp) {
    Restart(x0, std::move(system));
    if (!J.hasShapeOf(jacobian_)) OrvFatalError("Restart\n%s%s", classText, reason::dimensionCheck);
    jacobian_ = J;
    search_.jacobianGiven = true;
    search_.noGradientSearch = giveUp;
}

void OrvNonLinearSystemDouble::InitializeNls(const OrvVectorDouble& x0) {
    const int n = x0.Size();
    if (n < 2) OrvFatalError("%s N must be >= 2", classText);
    const OrvVectorDouble zeros(n);
    xStart_ = x0_ = xScale_ = x0;
    for (double& x : xScale_.elements()) x = x == 0 ? 1 : std::abs(tolRelDefault * x);
    fStart_ = equationWeights_ = errorWeights_ = work_ = zeros;
    current_ = trial_ = previous_ = {.x = x0_, .f = zeros, .dx = zeros};
    abandoned_.reset();
    ChangeDimensions(n, n, &jacobian_);
    Controlxi();

    statistics_ = {};
    search_ = {};
    started_ = false;
    state_ = NlsState::notStarted;
}

std::vector<double> OrvNonLinearSystemDouble::perVariable(const OrvVectorDouble& values,
                                                          const char* label) const {
    if (values.Size() != numVariables()) {
        OrvFatalError("%s\n%s%s", label, classText, reason::dimensionCheck);
    }
    return {values.elements().begin(), values.elements().end()};
}

void OrvNonLinearSystemDouble::SetWeights(const OrvVectorDouble& weights) {
    if (weights.Size() != numVariables()) return;
    equationWeights_ = weights;
    search_.userWeights = true;
}

// Bounds

void OrvNonLinearSystemDouble::SetConstraints(const OrvVectorDouble& xMin,
                                              const OrvVectorDouble& xMax) {
    setBounds({perVariable(xMin, "SetConstraints"), perVariable(xMax, "SetConstraints")});
}

void OrvNonLinearSystemDouble::SetMinimumConstraints(const OrvVectorDouble& xMin) {
    setBounds({perVariable(xMin, "SetMinimumConstraints"), bounds_.upper});
}

void OrvNonLinearSystemDouble::SetMaximumConstraints(const OrvVectorDouble& xMax) {
    setBounds({bounds_.lower, perVariable(xMax, "SetMaximumConstraints")});
}

void OrvNonLinearSystemDouble::setBounds(Bounds bounds) {
    if (started_) {
        OrvFatalError("\n%sThe constraints have to be assigned before starting the search",
                      classText);
    }
    for (size_t i = 0; i < std::min(bounds.lower.size(), bounds.upper.size()); ++i) {
        if (bounds.lower[i] < bounds.upper[i]) continue;
        OrvFatalError("xMin[%zu] >= xMax[%zu]", i + 1, i + 1);
    }
    bounds_ = std::move(bounds);
    Controlxi();
}

/// Mirrors the trial point at the bounds. What would then cross the opposite bound stays on the
/// one it crossed first.
void OrvNonLinearSystemDouble::Controlxi1() {
    const std::span<double> x = trial_.x.elements();
    bounds_.forEachViolation(x, [&](size_t i, double bound) {
        const double mirrored = 2 * bound - x[i];
        x[i] = bounds_.clamped(i, mirrored) == mirrored ? mirrored : bound;
    });
}

/// Projects the trial point onto the bounds; returns whether it then touches one.
bool OrvNonLinearSystemDouble::Controlxi1Newton() {
    const std::span<double> x = trial_.x.elements();
    bounds_.clamp(x);
    const auto touches = [&](const std::vector<double>& side) {
        return !std::equal(side.begin(), side.end(), x.begin(), std::not_equal_to());
    };
    return touches(bounds_.lower) || touches(bounds_.upper);
}

// The loop

NlsState OrvNonLinearSystemDouble::operator()(int maxCalls) {
    const records::MaskedFloatingPointFaults masked;
    if (state_ < NlsState::notStarted) {
        OrvPrintErrorState();
        return state_;
    }
    try {
        if (!started_) {
            evaluateStartPoint();
            if (isConverged(state_)) return state_;
        }
        return NonLinearSolve(maxCalls);
    } catch (const OrvExceptionHandling&) {
        OrvWarningMessage("OrvExceptionHandling");
        state_ = NlsState::stopped;
        throw;
    }
}

void OrvNonLinearSystemDouble::evaluateStartPoint() {
    callSystem(current_);
    started_ = true;
    fStart_ = current_.f;
    current_.phiW = current_.f.Norm2();
    search_.toleranceChanged = false;
    if (current_.phiW < absoluteTolerance()) state_ = NlsState::phiWConverged;
}

NlsState OrvNonLinearSystemDouble::NonLinearSolve(int maxCalls) {
    statistics_.numSystemEvaluationsInCall = 0;
    if (std::exchange(search_.toleranceChanged, false) || state_ == NlsState::notStarted) {
        state_ = NlsState::searching;
    }
    while (state_ == NlsState::searching && statistics_.numSystemEvaluationsInCall <= maxCalls) {
        iterate();
    }
    return state_;
}

void OrvNonLinearSystemDouble::iterate() {
    if (orvStopFlag == 1) {
        OrvWarningMessage("The program has been stopped");
        state_ = NlsState::stopped;
        return;
    }
    if (!tolerances_.errorWeights(current_.x.elements(), errorWeights_.elements())) {
        OrvFatalError("%swrong value of Tollerance", classText);
    }
    switch (search_.strategy) {
        case Strategy::NEWTON: return newtonIteration();
        case Strategy::QUASI_NEWTON: return quasiNewtonIteration();
        case Strategy::MONODIMENSIONAL_FIRST: return dampedSearch();
        case Strategy::MONODIMENSIONAL_SECOND: return cubicSearch();
        case Strategy::GRADIENT: return gradientSearch();
    }
}

// Trials

/// The user's function is spared points that are not finite.
void OrvNonLinearSystemDouble::callSystem(Point& point) {
    if (!isFinite(point.x)) {
        point.f = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    system_(point.x, point.f);
    if (point.x.Size() != numVariables() || point.f.Size() != numVariables()) {
        fail(classText, reason::dimensionCheck, kind::function, "system");
    }
}

void OrvNonLinearSystemDouble::evaluate(Point& point) {
    callSystem(point);
    ++statistics_.numSystemEvaluationsInCall;
    ++statistics_.numSystemEvaluations;
}

double OrvNonLinearSystemDouble::phiWOf(const Point& point) {
    ElementByElementProduct(point.f, equationWeights_, &work_);
    const double norm = work_.Norm2();
    return 0.5 * norm * norm;
}

/// For both objectives, and for the residuals at the start point.
double OrvNonLinearSystemDouble::absoluteTolerance() const {
    return 1e-25 * std::sqrt(numVariables());
}

/// Moves to the trial point if it brings an objective down to `factor` times its value.
bool OrvNonLinearSystemDouble::ControlPrevision(double factor) {
    const bool better = trial_.phiW <= factor * current_.phiW ||
                        (!search_.rankDeficient && trial_.phiNew <= factor * current_.phiNew);
    if (!better || !isFinite(trial_.f)) return false;
    current_ = trial_;
    return true;
}

/// Ends the search if an objective is small enough, phiNew compared with a point of length `normX`.
void OrvNonLinearSystemDouble::ControlObjectiveFunctions(double normX) {
    if (current_.phiW < absoluteTolerance()) {
        const bool unbalanced = equationWeights_.Min() == smallestEquationWeight;
        state_ = unbalanced ? NlsState::dubious : NlsState::phiWConverged;
    } else if (!search_.rankDeficient &&
               current_.phiNew < std::max(normX * OrvMachineEpsilon(), absoluteTolerance())) {
        state_ = NlsState::phiNewConverged;
    }
}

bool OrvNonLinearSystemDouble::acceptTrial(double factor) {
    if (!ControlPrevision(factor)) return false;
    ControlObjectiveFunctions(current_.x.Norm2());
    return true;
}

// Results

/// Weights change from start to start, so points of different starts are compared without them.
auto OrvNonLinearSystemDouble::bestPoint() const -> const Point& {
    if (isConverged(state_) || !abandoned_) return current_;
    const double residual = current_.f.Norm2();
    const bool currentIsBest =
        !isFinite(abandoned_->f) || std::islessequal(residual, abandoned_->f.Norm2());
    return currentIsBest ? current_ : *abandoned_;
}

void OrvNonLinearSystemDouble::GetSolution(OrvVectorDouble* x, OrvVectorDouble* f, double* phiW,
                                           double* phiNew) const {
    const Point& best = bestPoint();
    *x = best.x;
    *f = best.f;
    if (phiW != nullptr) *phiW = best.phiW;
    if (phiNew != nullptr) *phiNew = best.phiNew;
}

}  // namespace numlib
