// The scalars that both integrators keep from one step to the next.
#pragma once

#include <array>
#include <cmath>

#include "lu/machine.h"
#include "ode/problem.h"

namespace ode {

inline constexpr double UNITRND = lu::D1MACH(4);
inline constexpr int highestAdamsOrder = 12;
inline constexpr int highestBdfOrder = 5;

/// Of a polynomial, from the constant term up.
using Coefficients = std::array<double, highestAdamsOrder + 1>;

/// What has happened since the last step.
enum class StartKind { stepShortened = -2, inputsChanged = -1, firstStep = 0, nothing = 1 };

enum class StepResult { correctorFailed = -2, errorTestFailed = -1, accepted = 0 };

enum class CorrectorFailure { none = 0, withOldMatrix = 1, final = 2 };

/// The defaults are the values with which a problem starts.
struct SharedState {
    /// Whether the integration meets `a` before `b`.
    bool precedes(double a, double b) const { return H > 0 ? a < b : a > b; }

    bool atSmallestStep() const { return std::abs(H) <= HMIN * 1.00001; }

    /// `ratio`, raised so that it does not take H below HMIN.
    double aboveHMIN(double ratio) const { return std::fmax(ratio, HMIN / std::abs(H)); }

    /// `ratio`, lowered so that it does not take the step `h` above HMAX.
    double belowHMAX(double ratio, double h) const {
        return ratio / std::fmax(1.0, std::abs(h) * HMAXINV * ratio);
    }

    /// Has the iteration matrix, if there is one, built before the next iteration.
    void requestMatrix() { MATREQ = ITERKIND != Iteration::functional; }

    void noteMatrixBuilt() {
        MATREQ = false;
        HL1RATIO = 1;
        NSTMAT = NSTEPS;
    }

    void noteCorrectorFailure(CorrectorFailure kind) {
        CVFAILKIND = kind;
        requestMatrix();
    }

    void noteStepAccepted() {
        ++NSTEPS;
        HU = H;
        ORDLAST = ORDER;
    }

    int NCOEF() const { return ORDER + 1; }
    int NCOEFMAX() const { return MAXORD + 1; }

    // The inputs in force.
    int NEQN = 0;  ///< The number of equations.
    Method METHOD = Method::bdf;
    Iteration ITERKIND = Iteration::functional;
    int MAXORD = 0;
    int MXSTEP = 0;
    int MXHNIL = 0;
    double HMIN = 0;
    double HMAXINV = 0;  ///< 1 / HMAX, or 0 without a limit.

    // Where the integration stands.
    double TCUR = 0;        ///< The point reached, which may lie beyond TOUT.
    double H = 0;           ///< The step size in use.
    double HU = 0;          ///< That of the last accepted step.
    int ORDER = 1;          ///< The order in use.
    int ORDLAST = 0;        ///< That of the last accepted step.
    Coefficients LVEC{};    ///< The share of a correction that each history column receives.
    double HRATMAX = 1e4;   ///< The most that the next change may multiply H by.
    int WAITSTEPS = 2;      ///< Steps until the order is next reconsidered.
    bool INITDONE = false;  ///< Whether a step has been accepted.
    StartKind STARTKIND = StartKind::firstStep;
    StepResult STEPFLAG = StepResult::accepted;

    // The corrector.
    double CVRATE = 0;    ///< Its estimated rate of convergence.
    double HL1RATIO = 0;  ///< The present h l over that of the iteration matrix.
    bool MATREQ = false;  ///< Whether that matrix is to be built anew.
    int NSTMAT = 0;       ///< NSTEPS when it last was.
    CorrectorFailure CVFAILKIND = CorrectorFailure::none;

    // Counts since the start of the problem.
    int NSTEPS = 0;    ///< Accepted steps.
    int NFEVALS = 0;   ///< Evaluations of the right-hand side.
    int NJEVALS = 0;   ///< Evaluations of the Jacobian.
    int NHWARN = 0;    ///< Steps for which t + h = t.
    int NSTSTART = 0;  ///< NSTEPS when the present call began.
};

}  // namespace ode
