// An initial-value problem dy/dt = f(t, y), and what a caller may ask of its integrator.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "lu/kernels.h"

namespace ode {

using Values = std::span<const double>;

/// Receives column j of a difference Jacobian: the right-hand side at y + d(j) e(j).
using ColumnSink = std::function<void(int j, Values f)>;

/// The caller's routines. The `y` that they receive is scratch space, which they may change.
struct Problem {
    /// Stores f(t, y) in `ydot`.
    std::function<void(double t, std::span<double> y, std::span<double> ydot)> RHSFUNC{};

    /// Stores df(i)/dy(j), counted from 0, in `PD`, which arrives zeroed: at (i, j) for a full
    /// matrix (`ML` and `MU` are then 0), at (i - j + MU, j) for a band. Only the iteration kinds
    /// with a given Jacobian need it.
    std::function<void(double t, Values y, int ML, int MU, lu::MatrixView PD)> JACFUNC{};

    /// If set, a difference Jacobian whose columns each take an evaluation of their own gets them
    /// all from one call: for j = 0, 1, ... in turn, `sink` receives what RHSFUNC gives at
    /// y + d(j) e(j), bit for bit, on one scratch copy of y that keeps what each call did to it
    /// but for the component it moved.
    std::function<void(double t, Values y, Values d, const ColumnSink& sink)> perturbedRHS{};

    /// If set, receives the last accepted state after every step, and after a step that failed.
    std::function<void(double t, std::span<double> y)> stepHook{};

    /// If set, receives every line of every message, with the unit number that it is meant for.
    std::function<void(int unit, std::string_view line)> messageSink{};
};

/// The tens of the method flag.
enum class Method {
    adams = 1,  ///< Orders 1 to 12, for problems that are not stiff.
    bdf = 2,    ///< Backward differentiation formulas of orders 1 to 5.
};

/// The units of the method flag: how the corrector equation is solved.
enum class Iteration {
    functional = 0,  ///< Without a matrix; all others are chord iterations.
    fullGiven = 1,
    fullByDifferences = 2,
    diagonal = 3,  ///< From one directional difference.
    bandGiven = 4,
    bandByDifferences = 5,
};

constexpr bool isBanded(Iteration kind) {
    return kind == Iteration::bandGiven || kind == Iteration::bandByDifferences;
}

/// The tolerances are read by every call, the rest when a problem starts and when a call announces
/// changed inputs.
struct Inputs {
    /// The local error of y(i) is held near RTOL |y(i)| + ATOL. Each has one value for all
    /// equations, or one for each.
    std::vector<double> RTOL{};
    std::vector<double> ATOL{};

    int MF = 22;  ///< The method flag, 10 Method + Iteration.
    int ML = 0;   ///< Diagonals below the main one, for the band iterations.
    int MU = 0;   ///< Diagonals above it.

    // The optional inputs; 0 selects the default.
    double H0 = 0;    ///< The first step to try, with its sign; estimated by default.
    double HMAX = 0;  ///< The largest size of a step; no limit by default.
    double HMIN = 0;  ///< The smallest.
    int MAXORD = 0;   ///< The highest order; by default, and at most, the method's own.
    int MXSTEP = 0;   ///< Steps allowed in one call; 500 by default.
    int MXHNIL = 0;   ///< Warnings that t + h = t allowed in one problem; 10 by default.
};

enum class Task {
    toOutput = 1,           ///< Step past TOUT and interpolate.
    oneStep = 2,            ///< Take one step.
    pastOutput = 3,         ///< Stop after the first step that reaches TOUT.
    toOutputWithLimit = 4,  ///< Like `toOutput`, without ever passing TCRIT.
    oneStepWithLimit = 5,   ///< Like `oneStep`, without ever passing TCRIT.
};

/// Where one call is to stop.
struct Goal {
    bool hasLimit() const {
        return ITASK == Task::toOutputWithLimit || ITASK == Task::oneStepWithLimit;
    }
    bool interpolates() const {
        return ITASK == Task::toOutput || ITASK == Task::toOutputWithLimit;
    }

    /// A finite number in every call, whatever the task. The first call's also gives the
    /// direction of the integration.
    double TOUT = 0;
    Task ITASK = Task::toOutput;
    double TCRIT = 0;  ///< Read by the tasks with a limit; a finite number then.

    /// If set, the call also succeeds, short of its task, at an accepted state that satisfies it.
    std::function<bool(Values y)> stopsAt{};
};

/// ISTATE: the positive values say what kind of call this is, and a call returns any but
/// `changedInputs`. After a failure other than `illegalInput` the caller has the last accepted
/// state, and may go on with `running` or `changedInputs` if any step has succeeded.
enum class Status {
    start = 1,             ///< The first call of a problem; returned if its TOUT is its T.
    running = 2,           ///< A further call; returned on success.
    changedInputs = 3,     ///< A further call with other inputs or fewer equations.
    tooMuchWork = -1,      ///< MXSTEP steps did not reach the goal.
    tooMuchAccuracy = -2,  ///< The tolerances lie below the roundoff; see TOLSF.
    illegalInput = -3,
    errorTestFailed = -4,  ///< Repeatedly, or at the step size HMIN; see IMXER.
    correctorFailed = -5,  ///< Likewise.
    weightVanished = -6,   ///< A component without absolute tolerance has become 0.
};

}  // namespace ode
