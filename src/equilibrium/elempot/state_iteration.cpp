// A bracketing search when temperature or pressure is fixed. With both free, Newton's method, and
// failing that a search in temperature around a search in pressure.
#include "equilibrium/elempot/state_iteration.h"

#include "equilibrium/elempot/bracket.h"

namespace equilibrium {
namespace {

constexpr int trialLimit = 50;
constexpr int longStepLimit = 300;
constexpr double smallChange = 0.01F;  // Relative: first step, difference step, restart range.
constexpr double largestChange = 0.2F;

using Property = double State::*;

/// The fixed property that is not the temperature or pressure, nor the volume of the last three.
Property matchedProperty(ProblemType mode) {
    using enum ProblemType;
    if (mode == TV || mode == PV) return &State::VSYS;
    if (mode == PH || mode == VH) return &State::HSYS;
    return mode == VU ? &State::USYS : &State::SSYS;
}

struct Step {
    double dT = HUGE;
    double dP = HUGE;

    bool isSmall(double T, double P) const {
        return std::abs(dT) < smallChange * T && std::abs(dP) < smallChange * P;
    }
    bool isLong(double T, double P) const {
        return std::abs(dT) > largestChange / 2 * T || std::abs(dP) > largestChange / 2 * P;
    }
    bool isNegligible(double T, double P) const {
        return std::abs(dT) <= 1.0e-8 * T && std::abs(dP) <= 1.0e-5 * P;
    }
    Step shortened(double T, double P) const {
        const double excess =
            std::max({1.0, std::abs(dT) / (largestChange * T), std::abs(dP) / (largestChange * P)});
        return {dT / excess, dP / excess};
    }
};

/// The trials of one iteration: solves, reports and counts them.
class Trials {
public:
    Trials(Mixture& mixture, ProblemType mode, const State& guess)
        : mixture_(mixture), mode_(static_cast<int>(mode)) {
        solve(guess.TSYS, guess.PSYS);
    }

    const State& state() const { return state_; }
    int count() const { return count_; }

    /// Whether a step has been small.
    bool closingIn() const { return closingIn_; }

    bool converged() const {
        if (!step_.isNegligible(state_.TSYS, state_.PSYS)) return false;
        mixture_.work.monitor.stateConverged(mode_);
        return true;
    }

    void advance(Step step) {
        // A pressure may lie decades from its guess: the way there does not count as trials.
        if (step.isLong(state_.TSYS, state_.PSYS)) ++longSteps_;
        if (count_ - longSteps_ > trialLimit || longSteps_ > longStepLimit) {
            throw Failure{Status::iterationLimit};
        }
        mixture_.work.monitor.adjustments(" Inner loop adjustments:  dT,dP =", step.dT, step.dP);
        ++mixture_.NSTATE;
        const double T = state_.TSYS + step.dT;
        const double P = state_.PSYS + step.dP;
        step_ = step;
        closingIn_ = closingIn_ || step.isSmall(T, P);
        solve(T, P);
    }

private:
    void solve(double T, double P) {
        state_ = mixture_.SJTP(T, P, Start::restartIfNear);
        mixture_.work.monitor.stateTrial(mode_, ++count_, state_);
    }

    Mixture& mixture_;
    int mode_;
    State state_;
    Step step_;
    int count_ = 0;
    int longSteps_ = 0;
    bool closingIn_ = false;
};

/// The secant's step times the number of the trial, so that it soon overshoots into a bracket.
double overshootingStep(Bracket::Point previous, Bracket::Point point, double target, int trial) {
    const double rise = point.value - previous.value;
    const double run = point.variable - previous.variable;
    const double slope = rise == 0 || run == 0 ? 1 / HUGE : rise / run;
    return trial * (target - point.value) / slope;
}

/// Adjusts the temperature or the pressure. The result blends the compositions at the two ends of
/// the bracket, which also meets a target that lies within a change of phase.
State searchOneVariable(Mixture& mixture, ProblemType mode, const State& given) {
    const bool adjustsPressure = mode == ProblemType::TV || mode == ProblemType::TS;
    const Property variable = adjustsPressure ? &State::PSYS : &State::TSYS;
    const Property matched = matchedProperty(mode);
    const double sign = adjustsPressure ? -1 : 1;  // Volume and entropy fall with the pressure.
    const double target = sign * given.*matched;
    const auto along = [&](double d) { return adjustsPressure ? Step{0, d} : Step{d, 0}; };

    Trials trials(mixture, mode, given);
    const State& now = trials.state();
    Bracket bracket(target);
    Bracket::Point previous;
    std::vector<double> SMOLHI;
    std::vector<double> SMOLLO;
    for (;;) {
        const Bracket::Point point{now.*variable, sign * now.*matched};
        const Bracket::Side side = bracket.add(point);
        if (side == Bracket::Side::above) SMOLHI = mixture.work.SMOL;
        if (side == Bracket::Side::below) SMOLLO = mixture.work.SMOL;
        if (trials.converged()) break;
        if (bracket.closed()) {
            trials.advance(along(bracket.stepFrom(point)));
        } else {
            const double step = trials.count() == 1
                                    ? smallChange * point.variable
                                    : overshootingStep(previous, point, target, trials.count());
            trials.advance(along(step).shortened(now.TSYS, now.PSYS));
        }
        previous = point;
    }
    if (!bracket.closed()) return now;
    const double weight = bracket.upperWeight();
    for (int k = 0; k < mixture.work.NSPEC(); ++k) {
        mixture.work.SMOL[k] = weight * SMOLHI[k] + (1 - weight) * SMOLLO[k];
    }
    return mixture.SJTP(now.TSYS, now.PSYS, Start::frozen);
}

/// Derivatives of the volume V and of the other matched property G.
struct Jacobian {
    double dVdT = 0;
    double dGdT = 0;
    double dVdP = 0;
    double dGdP = 0;

    Step stepFor(double dV, double dG) const {
        const double determinant = dVdT * dGdP - dGdT * dVdP;
        if (determinant == 0) throw Failure{Status::stalled};
        return {(dV * dGdP - dG * dVdP) / determinant, (dVdT * dG - dGdT * dV) / determinant};
    }
};

Jacobian differentiate(Mixture& mixture, const State& at, Property G) {
    const double dT = smallChange * at.TSYS;
    const double dP = smallChange * at.PSYS;
    const State warmer = mixture.SJTP(at.TSYS + dT, at.PSYS, Start::restart);
    const State denser = mixture.SJTP(at.TSYS, at.PSYS + dP, Start::restart);
    return {(warmer.VSYS - at.VSYS) / dT, (warmer.*G - at.*G) / dT, (denser.VSYS - at.VSYS) / dP,
            (denser.*G - at.*G) / dP};
}

/// Newton's method on temperature and pressure; the derivatives are kept once the steps are small.
State searchByNewton(Mixture& mixture, ProblemType mode, const State& given) {
    const Property G = matchedProperty(mode);
    Trials trials(mixture, mode, given);
    const State& now = trials.state();
    Jacobian jacobian;
    while (!trials.converged()) {
        if (!trials.closingIn()) jacobian = differentiate(mixture, now, G);
        const Step step = jacobian.stepFor(given.VSYS - now.VSYS, given.*G - now.*G);
        trials.advance(step.shortened(now.TSYS, now.PSYS));
    }
    return now;
}

/// Adjusts the temperature, matching the volume at each by a search in pressure.
State searchNested(Mixture& mixture, ProblemType mode, State given) {
    constexpr int cycleLimit = 41;
    constexpr double tolerance = 0.1F;  // K
    const Property G = matchedProperty(mode);
    Bracket bracket(given.*G);
    State previous;
    State above;
    State below;
    double dT = HUGE;
    for (int cycle = 1; cycle <= cycleLimit; ++cycle) {
        const State now = searchOneVariable(mixture, ProblemType::TV, given);
        if (std::abs(dT) < tolerance) return now;
        const Bracket::Point point{now.TSYS, now.*G};
        const Bracket::Side side = bracket.add(point);
        if (side == Bracket::Side::above) above = now;
        if (side == Bracket::Side::below) below = now;

        double pressureSlope = 0;
        if (cycle == 1) {
            dT = 1;
        } else if (bracket.closed()) {
            pressureSlope = (above.PSYS - below.PSYS) / (above.TSYS - below.TSYS);
            dT = bracket.stepFrom(point);
        } else {
            pressureSlope = (now.PSYS - previous.PSYS) / dT;
            dT = overshootingStep({previous.TSYS, previous.*G}, point, given.*G, cycle);
        }
        dT = limited(dT, 0.1F * now.TSYS);
        const double dP = limitedPressureStep(pressureSlope * dT, now.PSYS);
        mixture.work.monitor.adjustments(" Outer loop adjustments; dT,dP =", dT, dP);
        previous = now;
        given.TSYS = now.TSYS + dT;
        given.PSYS = now.PSYS + dP;
    }
    throw Failure{Status::iterationLimit};
}

/// Newton's method can cycle over a kink, where a phase appears or two polynomials meet.
State searchBothVariables(Mixture& mixture, ProblemType mode, const State& given) {
    try {
        return searchByNewton(mixture, mode, given);
    } catch (const Failure&) {
        return searchNested(mixture, mode, given);
    }
}

/// Whether `property` of `state` is that of `given`. Where a search closes in on a point at which
/// the property jumps, as it may where a phase comes or goes, the states on either side can both
/// miss the target: that is no answer. Energies are given more room, since the search in
/// temperature around a search in pressure holds the temperature only to 0.1 K.
bool holds(const State& state, const State& given, Property property) {
    const bool isEnergy = property == &State::HSYS || property == &State::USYS;
    const double tolerance = isEnergy ? 1e-3 : 1e-4;
    const double scale = std::abs(given.*property) + (isEnergy ? state.PSYS * state.VSYS : 0);
    return std::abs(state.*property - given.*property) <= tolerance * scale;
}

}  // namespace

State SJROPX(Mixture& mixture, ProblemType mode, const State& given) {
    using enum ProblemType;
    State state;
    switch (mode) {
        case TP: return mixture.SJTP(given.TSYS, given.PSYS, Start::fresh);
        case TV:
        case TS:
        case PV:
        case PH:
        case PS: state = searchOneVariable(mixture, mode, given); break;
        case VU:
        case VH:
        case VS:
            state = searchBothVariables(mixture, mode, given);
            if (!holds(state, given, &State::VSYS)) throw Failure{Status::iterationLimit};
            break;
        default:
            mixture.work.monitor.summary(" Program error in SJRUNX");
            throw Failure{Status::stalled};
    }
    if (!holds(state, given, matchedProperty(mode))) throw Failure{Status::iterationLimit};
    return state;
}

}  // namespace equilibrium
