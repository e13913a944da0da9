// LSINT: Adams and BDF methods with the fixed coefficients of equal steps.
#pragma once

#include "ode/integrator.h"
#include "ode/lsint/state.h"
#include "ode/saved_problem.h"

namespace ode {

/// It changes the step size by interpolating its history, and evaluates the Jacobian for every
/// iteration matrix. Five starts in a row with TOUT = T, or six illegal calls, end the run.
class LSINT final : public Integrator {
public:
    LSINT(Problem problem, Inputs initialInputs);

    const LSSTATE& state() const override { return state_; }

    /// Stores the k-th derivative of the solution at `t`, a point of the last step, in `result`.
    Interpolation INTDY(double t, int k, std::span<double> result) const {
        return interpolate(t, k, result);
    }

    /// Saves or restores the problem. The state block takes 218 reals and 39 integers; the print
    /// switch and the unit of the messages follow as two more integers.
    void SRCOM(SavedProblem& saved, Job job);

    /// Turns the messages off (0) or on (1); any other value is ignored.
    void XSETF(int flag);

    /// Sets the unit of the messages, if `unit` is positive.
    void XSETUN(int unit);

private:
    SharedState& shared() override { return state_; }
    void clearState() override;
    double estimateFirstStep(double TOUT) override;
    NextStep nextStep() const override { return {state_.H, state_.ORDER}; }
    void shortenNextStep(double size) override;
    void step() override;
    void watchForLoop(Status given, bool admitted, Status returned, double T) override;

    LSSTATE state_;
};

}  // namespace ode
