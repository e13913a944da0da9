// Functional or chord iteration, and the rules for renewing the matrix and the Jacobian.
#include "ode/dvint/corrector.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "ode/step_control.h"

namespace ode {
namespace {

constexpr double largestMatrixDrift = 0.3;
constexpr int matrixLifetime = 20;  // steps
constexpr CorrectorLimits limits{.iterations = 3, .rateDecay = 0.3};

void reviewMatrix(DVSTATE& s, Attempt attempt) {
    if (attempt == Attempt::first) s.CVFAILKIND = CorrectorFailure::none;
    if (attempt == Attempt::afterErrorTestFailure || s.STARTKIND != StartKind::nothing) {
        s.requestMatrix();
    }
    if (s.ITERKIND == Iteration::functional) {
        s.CVRATE = 1;
        return;
    }
    s.RCDEV = std::abs(s.HL1RATIO - 1);
    if (s.RCDEV > largestMatrixDrift || s.NSTEPS >= s.NSTMAT + matrixLifetime) s.requestMatrix();
}

bool jacobianIsSuspect(const DVSTATE& s) {
    return s.NSTEPS == 0 || s.NSTEPS > s.NSTJAC + s.JACAGE ||
           (s.CVFAILKIND == CorrectorFailure::withOldMatrix && s.RCDEV < s.JACRCTOL) ||
           s.CVFAILKIND == CorrectorFailure::final;
}

/// Builds the iteration matrix, from the saved Jacobian if that will do. False if it is singular.
bool DVJAC(const Problem& problem, DVSTATE& s, Workspace& work) {
    s.JACCURRENT = !work.ITMAT.hasSavedJacobian() || jacobianIsSuspect(s);
    if (s.JACCURRENT) s.NSTJAC = s.NSTEPS;
    if (s.ITERKIND != Iteration::diagonal) ++s.NLUDEC;
    const bool regular =
        s.JACCURRENT ? work.buildMatrix(problem, s, s.L1INV) : work.ITMAT.rebuild(s.H * s.L1INV);
    s.noteMatrixBuilt();
    s.RCDEV = 0;
    s.CVRATE = 1;
    return regular;
}

bool DVSOL(DVSTATE& s, Workspace& work, std::span<double> x) {
    ++s.NNLITER;
    if (!work.ITMAT.solve(s.H * s.L1INV, x)) return false;
    // A matrix built for another h l is off by HL1RATIO in the stiff components and right in the
    // others; this factor splits the difference.
    if (s.METHOD == Method::bdf && s.HL1RATIO != 1) assignMultiple(x, 2 / (1 + s.HL1RATIO), x);
    return true;
}

/// One iteration from the derivative in FSAVE. Returns the norm of the change that it made, or
/// nothing if the matrix has become singular.
std::optional<double> improve(DVSTATE& s, Workspace& work) {
    const double l = s.L1INV;
    const double hl = s.H * l;
    const Values hydot = work.HIST[1];
    const std::span<double> change = work.FSAVE;
    for (int i = 0; i < s.NEQN; ++i) change[i] = hl * work.FSAVE[i] - (l * hydot[i] + work.CORR[i]);
    if (s.ITERKIND != Iteration::functional && !DVSOL(s, work, change)) return std::nullopt;
    work.correctBy(change, 1);
    return work.norm(change);
}

std::optional<double> iterate(const Problem& problem, DVSTATE& s, Workspace& work) {
    const auto isSmallEnough = [&s](double change) {
        return change * std::min(1.0, s.CVRATE) <= s.TESTQ.corrector;
    };
    return iterateCorrector(
        problem, s, work, limits, [&] { return improve(s, work); }, isSmallEnough);
}

}  // namespace

bool DVNLSD(const Problem& problem, DVSTATE& state, Workspace& work, Attempt attempt) {
    reviewMatrix(state, attempt);
    while (true) {
        work.evaluateAtHistory(problem, state);
        if (state.MATREQ && !DVJAC(problem, state, work)) break;
        if (const std::optional<double> norm = iterate(problem, state, work)) {
            state.CORRNORM = *norm;
            state.JACCURRENT = false;
            state.CVFAILKIND = CorrectorFailure::none;
            return true;
        }
        if (state.ITERKIND == Iteration::functional || state.JACCURRENT) break;
        state.noteCorrectorFailure(CorrectorFailure::withOldMatrix);
    }
    state.noteCorrectorFailure(CorrectorFailure::final);
    return false;
}

}  // namespace ode
