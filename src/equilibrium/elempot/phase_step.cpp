// Steepest ascent in W*: the step that moves the phase mols, and lets phases come and go.
#include "equilibrium/elempot/atom_distribution.h"
#include "equilibrium/elempot/iteration.h"

namespace equilibrium {

Iteration::Outcome Iteration::phaseStep() {
    if (++NWSTEP > 1 && interpolateRidge()) return nextPass;
    solveResponses();
    GNORM = 0;
    for (int m = 0; m < work_.NPHASE(); ++m) GNORM = std::hypot(GNORM, phaseGradient(m));
    if (GNORM == 0) return now_.CPERR < small ? Status::ok : Status::stalled;
    turnTowardsGradient();

    const double length = phaseStepLength();
    if (length == 0) return nearlyConverged() ? Status::ok : Status::stalled;
    for (int m = 0; m < work_.NPHASE(); ++m) DPMOL[m] = length * DIRWS[m];
    const bool phasesSettled = phaseChangesAreNegligible();
    movePhases();

    std::ranges::fill(DPOTF, 0.0);
    for (int m = 0; m < work_.NPHASE(); ++m) addScaled(DPOTF, DPMOL[m], DPOTDN.row(m));
    const double DMAX = largestMagnitude(DPOTF);
    if (DMAX >= potentialLimit) std::ranges::fill(DPOTF, 0.0);
    addScaled(work_.ELPOT, 1.0, DPOTF);

    work_.monitor.detail(" phase mols adjusted by steepest ascent in W*");
    NPASSK = MINPAS = 0;
    return finishIfSettled(phasesSettled && DMAX < small);
}

/// When the last phase step crossed the ridge of W*, goes back to its crest.
bool Iteration::interpolateRidge() {
    double slope = 0;
    for (int m = 0; m < work_.NPHASE(); ++m) {
        if (work_.IPRES(m)) slope += (now_.ZSUM[m] - 1) * DIRWS[m];
    }
    if (slope * GNORM >= 0) return false;
    const double back = -std::abs(slope / (slope - GNORM));
    addScaled(work_.PMOL, back, DPMOL);
    addScaled(work_.ELPOT, back, DPOTF);
    NWSTEP = NPASSK = 0;
    work_.monitor.detail(" W* ridge interpolation");
    return true;
}

/// How the potentials must follow the mols of each phase to keep the atom balances.
void Iteration::solveResponses() {
    DPOTDN.reset(work_.NPHASE(), work_.NBASE());
    for (int m = 0; m < work_.NPHASE(); ++m) {
        if (solveForPotentials(now_.CSUMPH.row(m))) addScaled(DPOTDN.row(m), 1.0, work_.linear.RHS);
    }
}

/// dW*/d`PMOL`, but 0 for an absent phase that would shrink.
double Iteration::phaseGradient(int phase) const {
    const double excess = now_.ZSUM[phase] - 1;
    return work_.IPRES(phase) ? excess : std::max(excess, 0.0);
}

/// Sets `DIRWS`, and damps the steps while their direction keeps reversing.
void Iteration::turnTowardsGradient() {
    double FMIN = 1;
    for (int m = 0; m < work_.NPHASE(); ++m) {
        const double direction = phaseGradient(m) / GNORM;
        if (NWSTEP > 1 && direction * DIRWS[m] < 0) {
            FMIN = std::min(FMIN, 1 - 0.8F * std::abs(direction));
        }
        DIRWS[m] = direction;
    }
    DAMPN = FMIN < 1 ? DAMPN * FMIN : std::min(1.4F * DAMPN, 1.0);
}

/// The distance to the ridge, cut so that no phase changes too much.
double Iteration::phaseStepLength() const {
    double curvature = 0;
    for (int a = 0; a < work_.NPHASE(); ++a) {
        for (int m = 0; m < work_.NPHASE(); ++m) {
            curvature += DIRWS[a] * DIRWS[m] * dot(now_.SUMPH.row(a), DPOTDN.row(m));
        }
    }
    const double PMOLMX = largestMagnitude(work_.PMOL);
    double length = curvature < 0 ? -DAMPN * GNORM / curvature : PMOLMX;

    for (int m = 0; m < work_.NPHASE(); ++m) {
        if (DIRWS[m] == 0) continue;
        const double mols = work_.PMOL[m];
        const double change = length * DIRWS[m];
        if (DIRWS[m] > 0 || mols + change > TOLEQ * mols) {
            const double limit = mols == 0 ? 0.3F * PMOLMX : 0.5 * mols;
            if (std::abs(change) > limit) length *= limit / std::abs(change);
        } else {
            const bool mayVanish = mols < 0.02F * PMOLMX;
            length = -(mayVanish ? 1.0F : 0.8F) * mols / DIRWS[m];
        }
    }
    return length;
}

/// Applies `DPMOL`. When a phase comes or goes the base species are chosen again, and where that
/// proves impossible only nine tenths of the step are taken.
void Iteration::movePhases() {
    bool phasesChanged = false;
    for (int m = 0; m < work_.NPHASE(); ++m) {
        const bool wasPresent = work_.IPRES(m);
        work_.PMOL[m] += DPMOL[m];
        if (work_.PMOL[m] < std::abs(DPMOL[m]) * TOLEQ) work_.PMOL[m] = 0;
        phasesChanged = phasesChanged || work_.IPRES(m) != wasPresent;
    }
    if (!phasesChanged || SJERB(work_) == Status::ok) return;
    constexpr double kept = 0.9F;
    addScaled(work_.PMOL, kept - 1, DPMOL);
    for (double& change : DPMOL) change *= kept;
}

/// Whether `DPMOL`, not yet applied, is negligible. Small phases are given more slack, and one
/// that comes or goes is never negligible.
bool Iteration::phaseChangesAreNegligible() const {
    const double PMOLMX = largestMagnitude(work_.PMOL);
    for (int m = 0; m < work_.NPHASE(); ++m) {
        if (DPMOL[m] == 0) continue;
        const double mols = work_.PMOL[m] + DPMOL[m];
        if (!work_.IPRES(m) || mols <= 0) return false;
        if (std::abs(DPMOL[m]) > (10 * std::log(PMOLMX / mols) + 1) * small * mols) return false;
    }
    return true;
}

}  // namespace equilibrium
