// The driver that DVINT and LSINT share: tasks, step loop, failures and interpolation.
#pragma once

#include <optional>
#include <span>

#include "ode/messages.h"
#include "ode/problem.h"
#include "ode/workspace.h"

namespace ode {

/// What a call leaves for its caller, besides the counts and step sizes of the state block.
struct Outputs {
    double HNEXT = 0;  ///< The step size to try next; after a failure, the one in use.
    int NQCUR = 0;     ///< The order, likewise.
    double TOLSF = 0;  ///< After `tooMuchAccuracy`: a factor that makes the tolerances attainable.
    int IMXER = 0;     ///< After a failed step: the equation, from 1, with the largest error.
    int LENRW = 0;     ///< The length of a real array that would hold the problem,
    int LENIW = 0;     ///< and of an integer one; set when the inputs are read.
};

enum class Interpolation { done = 0, illegalDerivative = -1, outsideLastStep = -2 };

/// A multistep integrator of variable order and step size, holding one problem.
class Integrator {
public:
    virtual ~Integrator() = default;
    Integrator(const Integrator&) = delete;
    Integrator& operator=(const Integrator&) = delete;

    /// Integrates towards `goal` and returns the new ISTATE, with the solution `YVEC` at `T`.
    /// A start reads the initial values from these two; `T` must then be a finite number. The
    /// length of `YVEC` is the number of equations, and may only change, downwards, with
    /// `changedInputs`. Illegal input changes neither. Every call reads the tolerances of
    /// `inputs`; the other inputs are read by a start and by `changedInputs`. A caller that seems
    /// caught in a loop gets a records::FatalError.
    [[nodiscard]] Status integrate(Status ISTATE, std::span<double> YVEC, double& T,
                                   const Goal& goal);

    virtual const SharedState& state() const = 0;
    const Outputs& outputs() const { return outputs_; }

    Inputs inputs;

protected:
    /// The fixed differences between the integrators' drivers.
    struct Traits {
        MessageStyle messageStyle;
        bool savesJacobian;        ///< If so, a negative method flag turns that off.
        bool interpolatesPastEnd;  ///< Whether the last step's end has a margin for roundoff.
        int reservedIntegers;      ///< The integer slots of LENIW that precede the pivots.
    };

    struct NextStep {
        double size;
        int order;
    };

    Integrator(Problem problem, Inputs initialInputs, const Traits& traits);

    /// Stores the K-th derivative of the solution at `t`, a point of the last step, in `result`.
    Interpolation interpolate(double t, int K, std::span<double> result) const;

    Problem problem_;
    Workspace work_;
    Messages messages_;

private:
    virtual SharedState& shared() = 0;

    /// Gives the state block the values with which a problem starts.
    virtual void clearState() = 0;

    /// The size of the first step, from the first two history columns, y and dy/dt at TCUR.
    virtual double estimateFirstStep(double TOUT) = 0;

    virtual NextStep nextStep() const = 0;
    virtual void shortenNextStep(double size) = 0;

    /// Takes one step, retrying as needed, and sets STEPFLAG.
    virtual void step() = 0;

    /// Sees how each call ended, and may end the run. `admitted` says whether the call passed the
    /// checks of ISTATE, ITASK and the times.
    virtual void watchForLoop(Status given, bool admitted, Status returned, double T) = 0;

    Status serve(Status ISTATE, std::span<double> YVEC, double& T, const Goal& goal);
    bool checkCall(Status ISTATE, double T, const Goal& goal) const;
    bool retakeTolerances();
    bool takeInputs(bool starting, int NEQ, double T, double TOUT);
    bool startProblem(Values YVEC, double T, const Goal& goal);
    bool chooseFirstStep(const Goal& goal);
    bool checkContinuation(const Goal& goal) const;

    Status stepToGoal(const Goal& goal);
    bool hasArrived(const Goal& goal) const;
    bool isAtLimit(const Goal& goal) const;
    std::optional<int> updateWeights();
    Status checkBeforeStep();
    void stopShortOf(double TCRIT);
    void warnOfVanishingStep();
    Status takeStep();

    Status deliver(Status status, const Goal& goal, std::span<double> YVEC, double& T);

    Traits traits_;
    Outputs outputs_;
};

}  // namespace ode
