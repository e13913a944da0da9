// The output calls of the integrator: their checks, the first step and the loop over steps.
#include <algorithm>
#include <cmath>

#include "numlib/ode/ode.h"
#include "records/floating_point.h"

namespace numlib {

OrvVectorDouble OrvOdeDouble::operator()(double tOut) {
    plan_.tOut = tOut;
    if (refusesCalls() || refusesStart()) return y_;
    if (plan_.tCritic) {
        if (state_ > OdeState::noProblem) state_ = OdeState::tCriticMissing;
        stopWith(state_);
        return y_;
    }
    return advance();
}

/// A failed object repeats its failure before anything else is looked at or stored: the checks of
/// tCritic would replace it.
OrvVectorDouble OrvOdeDouble::operator()(double tOut, double tCritic) {
    plan_.tOut = tOut;
    if (refusesCalls()) return y_;
    if (hasFailed()) {
        stopWith(state_);
        return y_;
    }
    if (refusesStart()) return y_;
    if (!records::isFiniteByBits(tOut)) return refuseTOut();
    if (!records::isFiniteByBits(tCritic)) return refuseTCritic();
    if (overshootsTCritic(tCritic)) {
        stopWith(OdeState::tCriticOvershot);
        return y_;
    }
    plan_.tCritic = tCritic;
    if (state_ == OdeState::tCriticMissing) {
        state_ = statistics_.numSteps == 0 ? OdeState::ready : OdeState::integrating;
    }
    if ((tCritic - tOut) * (tOut - plan_.t0) < 0) {
        state_ = OdeState::tCriticBehindTOut;
        OrvWarningMessage("\ntCritic is behind tOut");
        return y_ = 0.0;
    }
    if (state_ == OdeState::ready && plan_.h0 * (plan_.t0 + plan_.h0 - tCritic) > 0) {
        plan_.h0 = tCritic - plan_.t0;
    }
    return advance();
}

/// Whether the object was stopped or deinitialized, which it then reports.
bool OrvOdeDouble::refusesCalls() {
    if (state_ != OdeState::stopped && state_ != OdeState::deinitialized) return false;
    stopWith(state_);
    return true;
}

/// Whether the object was set up from a t0 that is no finite number, from which no tOut is legal:
/// its first output call refuses it as an illegal tOut, before it is compared with anything.
bool OrvOdeDouble::refusesStart() {
    if (state_ != OdeState::ready || records::isFiniteByBits(plan_.t0)) return false;
    stopWith(OdeState::illegalTOut);
    OrvWarningMessage("\nIllegal value of t0");
    return true;
}

/// Whether tOut or a new tCritic lies further from t0 than the tCritic in force.
bool OrvOdeDouble::overshootsTCritic(double tCritic) const {
    if (!plan_.tCritic) return false;
    const double limit = *plan_.tCritic;
    return limit < plan_.t0 ? std::min(plan_.tOut, tCritic) < limit
                            : std::max(plan_.tOut, tCritic) > limit;
}

void OrvOdeDouble::stopWith(OdeState failure) {
    state_ = failure;
    reportState();
    y_ = 0.0;
}

/// Whether the object has failed, and can only repeat its failure until it is set up again.
bool OrvOdeDouble::hasFailed() const {
    return state_ <= OdeState::noProblem && state_ != OdeState::tCriticMissing;
}

/// Refuses tOut, unless the object has failed already: it then repeats its own failure.
OrvVectorDouble OrvOdeDouble::refuseTOut() {
    if (hasFailed()) {
        stopWith(state_);
        return y_;
    }
    stopWith(OdeState::illegalTOut);
    OrvWarningMessage("\nIllegal value of tOut");
    return y_;
}

/// Refuses a tCritic that is no finite number, which bounds nothing, as one behind tOut.
OrvVectorDouble OrvOdeDouble::refuseTCritic() {
    state_ = OdeState::tCriticBehindTOut;
    OrvWarningMessage("\ntCritic is behind tOut");
    return y_ = 0.0;
}

/// A tOut that is no finite number is refused before it is compared with anything.
OrvVectorDouble OrvOdeDouble::advance() {
    if (!records::isFiniteByBits(plan_.tOut)) return refuseTOut();
    if (state_ == OdeState::ready) {
        if (plan_.tOut == plan_.t0) return y0_;
        plan_.backward = plan_.tOut < plan_.t0;
    }
    if (state_ > OdeState::noProblem && isBeyond(plan_.t0, plan_.tOut)) return refuseTOut();
    try {
        OrvOdeSolve();
    } catch (const OrvExceptionHandling&) {
        if (plan_.tCritic) {
            OrvWarningMessage("OrvExceptionHandling");
        } else {
            OrvWarningMessage("The Program has been stopped for OrvExceptionHandling");
            y_.Print("y");
        }
        Deinitialize();
        state_ = OdeState::stopped;
        throw;
    }
    stepOutput_.flush();
    return y_;
}

void OrvOdeDouble::OrvOdeSolve() {
    if (state_ <= OdeState::noProblem) return stopWith(state_);
    if (state_ == OdeState::ready) {
        beginIntegration();
    } else if (!canResume()) {
        return;
    }
    for (int taken = 0; isBeyond(plan_.tOut, step_.t); ++taken) {
        if (taken >= plan_.maxStep) return stopWith(OdeState::tooManySteps);
        if (orvStopFlag == 1) {
            OrvWarningMessage("Integration Aborted");
            state_ = OdeState::stopped;
            return;
        }
        takeStep();
        if (state_ != OdeState::integrating) return;
    }
    Interpolation();
}

void OrvOdeDouble::beginIntegration() {
    const double size = plan_.h0 != 0 ? std::abs(plan_.h0) : InitialStepSize();
    step_.hUsed = step_.hInNextStep = plan_.backward ? -size : size;
    nordsieck_.solution() = y0_;
    OrvArrayProduct(numVariables(), step_.hUsed, f_.GetHandle(), nordsieck_[1].data());
    state_ = OdeState::integrating;
}

/// The magnitude of a step that changes y by about half its tolerance.
double OrvOdeDouble::InitialStepSize() {
    const double t0 = std::abs(plan_.t0);
    const double lower = t0 != 0 ? 100 * orvMachEpsDouble * t0 : orvMachEpsDouble;
    double upper = t0 != 0 ? t0 : 1e-4;
    if (plan_.tCritic) upper = std::min(upper, std::abs(*plan_.tCritic - plan_.t0));
    ErrorWeightOrvVector(y0_.elements());
    const double h = 0.5 / (ErrorControl(f_.elements()) + orvMachEpsFloat);
    return std::min(std::max(h, lower), upper);
}

/// Checks the settings and tOut of a later call against where the integration stands.
bool OrvOdeDouble::canResume() {
    if (!bounds_.contain(nordsieck_[0])) {
        stopWith(OdeState::illegalConstraints);
    } else if (isBeyond(step_.tOld, plan_.tOut)) {
        stopWith(OdeState::illegalTOut);
    } else {
        limitStepToTCritic();
    }
    return state_ == OdeState::integrating;
}

void OrvOdeDouble::takeStep() {
    if (!accuracyIsAttainable()) {
        RescaleTollerance();
        if (!accuracyIsAttainable()) return stopWith(OdeState::tooMuchAccuracy);
    }
    step_.tOld = step_.t;
    DriverStep();
    ++statistics_.numSteps;
    statistics_.maxOrderUsed = std::max(statistics_.maxOrderUsed, step_.order);
    if (state_ != OdeState::integrating) {
        step_.t = step_.tOld;
        return;
    }
    statistics_.hMaxUsed = std::max(statistics_.hMaxUsed, step_.hUsed);
    statistics_.hMinUsed = std::min(statistics_.hMinUsed, step_.hUsed);
}

void OrvOdeDouble::ErrorWeightOrvVector(std::span<const double> y) {
    if (!tolerances_.errorWeights(y, weights_.elements())) {
        OrvFatalError("%sNumerical Problems.\nTry with Improve Float Consistenct", classText);
    }
}

/// Sets the weights of the coming step; false if rounding the solution would exceed them.
bool OrvOdeDouble::accuracyIsAttainable() {
    const std::span<const double> y = nordsieck_[0];
    const auto attainable = [&] { return ErrorControl(y) * orvMachEpsDouble <= 1; };
    ErrorWeightOrvVector(y);
    if (attainable()) return true;

    // The two tolerances of a negative component can cancel, which is no request for accuracy.
    std::ranges::transform(y, yWork_.GetHandle(), [](double x) { return std::abs(x); });
    ErrorWeightOrvVector(yWork_.elements());
    return attainable();
}

void OrvOdeDouble::Interpolation() {
    nordsieck_.evaluate(step_.order, (plan_.tOut - step_.t) / step_.hUsed, y_.elements());
    bounds_.clamp(y_.elements());
}

}  // namespace numlib
