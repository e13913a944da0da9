// Functional or chord iteration, with a second try on a new matrix if the old one fails.
#include "ode/lsint/corrector.h"

#include <algorithm>
#include <cmath>

#include "ode/step_control.h"

namespace ode {
namespace {

constexpr double rateDecay = 0.2;
constexpr double rateMargin = 1.5;

bool PREPJ(const Problem& problem, LSSTATE& s, Workspace& work) {
    s.MATERR = !work.buildMatrix(problem, s, s.L1LAST);
    s.MATCURRENT = true;
    s.noteMatrixBuilt();
    s.CVRATE = initialConvergenceRate;
    return !s.MATERR;
}

bool SOLSY(LSSTATE& s, Workspace& work, std::span<double> x) {
    s.SOLVERR = !work.ITMAT.solve(s.H * s.L1LAST, x);
    return !s.SOLVERR;
}

/// Adds one iteration's change to CORR and returns its norm; nothing if the matrix is singular.
std::optional<double> improve(LSSTATE& s, Workspace& work) {
    const Values hydot = work.HIST[1];
    const std::span<double> change = work.FSAVE;
    for (int i = 0; i < s.NEQN; ++i) change[i] = s.H * work.FSAVE[i] - (hydot[i] + work.CORR[i]);
    if (s.ITERKIND != Iteration::functional && !SOLSY(s, work, change)) return std::nullopt;
    work.correctBy(change, s.L1LAST);
    return work.norm(change);
}

std::optional<double> iterate(const Problem& problem, LSSTATE& s, Workspace& work) {
    const double tolerance = s.errorConstants(s.ORDER).same * s.CVCOEF;
    const auto isSmallEnough = [&](double change) {
        return change * std::min(1.0, rateMargin * s.CVRATE) <= tolerance;
    };
    return iterateCorrector(
        problem, s, work, {s.MAXCORR, rateDecay}, [&] { return improve(s, work); }, isSmallEnough);
}

}  // namespace

std::optional<double> correct(const Problem& problem, LSSTATE& state, Workspace& work) {
    if (std::abs(state.HL1RATIO - 1) > state.MATCHANGE ||
        state.NSTEPS >= state.NSTMAT + state.MATAGE) {
        state.requestMatrix();
    }
    while (true) {
        work.evaluateAtHistory(problem, state);
        if (state.MATREQ && !PREPJ(problem, state, work)) break;
        if (const std::optional<double> norm = iterate(problem, state, work)) {
            state.MATCURRENT = false;
            return norm;
        }
        if (state.ITERKIND == Iteration::functional || state.MATCURRENT) break;
        state.noteCorrectorFailure(CorrectorFailure::withOldMatrix);
    }
    state.noteCorrectorFailure(CorrectorFailure::final);
    return std::nullopt;
}

}  // namespace ode
