// The damped Newton search within bounds.
#include "bvp/newton.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bvp {
namespace {

constexpr double smallestDamping = 1e-6;

// A trial is cheap, whereas a failed search loses all its progress.
constexpr int trialsWithNewJacobian = 11;
constexpr int trialsWithOldJacobian = 2;

// Each new Jacobian changes the yardstick of progress, so a search can cycle.
constexpr int mostJacobians = 30;

}  // namespace

std::string_view remarkOn(OUTCOM outcome) {
    switch (outcome) {
        case OUTCOM::diverging: return "DIVERGING";
        case OUTCOM::atBounds: return "AT BOUNDS";
        case OUTCOM::steadyState: return "STEADY STATE";
        case OUTCOM::stepLimit: return "STEP LIMIT";
        case OUTCOM::success: break;
    }
    return "";
}

double NORM(std::span<const double> values) {
    double largest = 0.0;
    for (const double value : values) {
        if (!std::isfinite(value)) return std::numeric_limits<double>::infinity();
        largest = std::max(largest, std::abs(value));
    }
    return largest;
}

NEWTON::NEWTON(Problem& problem, Exchange& exchange, SearchSettings settings, LEVEL level,
               const Messages& messages)
    : problem_(problem),
      exchange_(exchange),
      settings_(settings),
      level_(level),
      messages_(messages.of("NEWTON")) {
    checkInput();
}

void NEWTON::checkInput() const {
    if (problem_.U.empty()) messages_.fail("ERROR.  THE NUMBER OF UNKNOWNS MUST BE POSITIVE.");
    if (settings_.retirementAge <= 0) {
        messages_.fail("ERROR.  THE RETIREMENT AGE OF THE JACOBIAN MUST BE POSITIVE.",
                       {{settings_.retirementAge, "RETIREMENT AGE"}});
    }
    for (std::size_t i = 0; i < problem_.U.size(); ++i) {
        if (problem_.LOWER[i] <= problem_.UPPER[i]) continue;
        messages_.fail("ERROR.  A LOWER BOUND LIES ABOVE ITS UPPER BOUND.",
                       {{static_cast<int>(i + 1), "UNKNOWN"}});
    }
}

Routine<Progress> NEWTON::search(int stepLimit) {
    for (std::size_t i = 0; i < problem_.U.size(); ++i) {
        problem_.U[i] = std::clamp(problem_.U[i], problem_.LOWER[i], problem_.UPPER[i]);
    }
    if (level_.messages > 0) {
        messages_.say("SEARCH FOR THE SOLUTION.");
        messages_.emptyLine();
        messages_.indented("  STEP   LOG10 STEP   LOG10 DAMPING   JACOBIAN AGE");
    }
    Progress progress;
    progress.outcome = co_await iterate(stepLimit, progress.STEPS);
    if (level_.messages > 0) {
        messages_.say(progress.FOUND() ? "SUCCESS."
                                       : fmt::format("FAILURE.  {}.", remarkOn(progress.outcome)));
    }
    if (progress.FOUND() && level_.solutions > 0) co_await exchange_.ask(Request::SHOW, problem_.U);
    co_return progress;
}

Routine<OUTCOM> NEWTON::iterate(int stepLimit, int& steps) {
    bool correctionKnown = false;
    for (int jacobians = 0;;) {
        if (jacobianDue_ || age_ >= settings_.retirementAge) {
            if (++jacobians > mostJacobians) co_return OUTCOM::diverging;
            co_await exchange_.ask(Request::JACOBN, problem_.U);
            jacobianDue_ = correctionKnown = false;
            age_ = 0;
        }
        if (!correctionKnown) co_await correctionAt(problem_.U, correction_);
        correctionKnown = true;

        if (STPTST()) {
            // Without this last correction a short time step would never move.
            stepInto(problem_.U, 1.0);
            ++age_;
            co_return OUTCOM::success;
        }
        if (stepLimit != noStepLimit && steps >= stepLimit) co_return OUTCOM::stepLimit;

        const OUTCOM outcome = co_await dampedStep(steps + 1);
        if (outcome == OUTCOM::success) {
            ++steps;
            ++age_;
        } else if (age_ > 0) {
            jacobianDue_ = true;
        } else {
            co_return outcome;
        }
    }
}

/// Halves the step until the correction at its end is shorter than that at its start.
Routine<OUTCOM> NEWTON::dampedStep(int number) {
    const double length = NORM(correction_);
    if (!std::isfinite(length)) co_return OUTCOM::diverging;
    double damping = roomWithinBounds();
    if (damping < smallestDamping) co_return OUTCOM::atBounds;

    const int trials = age_ == 0 ? trialsWithNewJacobian : trialsWithOldJacobian;
    for (int trial = 0; trial < trials; ++trial, damping /= 2.0) {
        stepInto(trial_, damping);
        co_await correctionAt(trial_, trialCorrection_);
        if (NORM(trialCorrection_) >= length) continue;

        std::copy(trial_.begin(), trial_.end(), problem_.U.begin());
        correction_.swap(trialCorrection_);
        if (level_.messages > 0) {
            messages_.indented(fmt::format("{:6}    {}       {}{:15}", number, LOGSTR(length),
                                           LOGSTR(damping), age_));
        }
        co_return OUTCOM::success;
    }
    co_return OUTCOM::diverging;
}

Routine<void> NEWTON::correctionAt(const std::vector<double>& point,
                                   std::vector<double>& correction) {
    co_await exchange_.ask(Request::FUNCTN, point);
    co_await exchange_.ask(Request::SOLVE);
    correction = exchange_.BUFFER;
}

/// Whether the correction is small. One that is not a number is not.
bool NEWTON::STPTST() const {
    const auto [absolute, relative] = settings_.tolerance;
    for (std::size_t i = 0; i < correction_.size(); ++i) {
        const double allowed = std::max(absolute, relative * std::abs(problem_.U[i]));
        if (!(std::abs(correction_[i]) <= allowed)) return false;
    }
    return true;
}

/// The largest share of the full step, at most 1, that keeps every unknown within its bounds.
double NEWTON::roomWithinBounds() const {
    double damping = 1.0;
    for (std::size_t i = 0; i < correction_.size(); ++i) {
        const double u = problem_.U[i];
        const double s = correction_[i];
        if (u - damping * s < problem_.LOWER[i]) damping = (u - problem_.LOWER[i]) / s;
        if (u - damping * s > problem_.UPPER[i]) damping = (u - problem_.UPPER[i]) / s;
    }
    return damping;
}

void NEWTON::stepInto(std::vector<double>& target, double damping) const {
    target.resize(correction_.size());
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = std::clamp(problem_.U[i] - damping * correction_[i], problem_.LOWER[i],
                               problem_.UPPER[i]);
    }
}

}  // namespace bvp
