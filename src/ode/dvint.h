// DVINT: Adams and BDF methods whose coefficients follow the sizes of the recent steps.
#pragma once

#include "ode/dvint/state.h"
#include "ode/integrator.h"
#include "ode/saved_problem.h"

namespace ode {

/// It saves its Jacobian and builds iteration matrices from the copy, unless the method flag is
/// negative; reading the inputs drops that sign. A call with a negative ISTATE ends the run.
class DVINT final : public Integrator {
public:
    DVINT(Problem problem, Inputs initialInputs);

    const DVSTATE& state() const override { return state_; }

    /// Stores the K-th derivative of the solution at `t`, a point of the last step, in `result`.
    Interpolation DVINDY(double t, int K, std::span<double> result) const {
        return interpolate(t, K, result);
    }

    /// Saves or restores the problem. The state block takes 49 reals and 41 integers; the step
    /// ratios of the last choice of order follow as two more reals.
    void DVSRCO(SavedProblem& saved, Job job);

    /// The print switch (0 is off) and the unit of the messages: each returns the value so far,
    /// and replaces it if given another.
    int MFLGSV(std::optional<int> value = {});
    int LUNSAV(std::optional<int> value = {});

private:
    SharedState& shared() override { return state_; }
    void clearState() override { state_ = {}; }
    double estimateFirstStep(double TOUT) override;
    NextStep nextStep() const override { return {state_.HNEXT, state_.ORDNEXT}; }
    void shortenNextStep(double size) override;
    void step() override;
    void watchForLoop(Status given, bool admitted, Status returned, double T) override;

    DVSTATE state_;
};

}  // namespace ode
