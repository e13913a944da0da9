// Steepest descent and Newton-Raphson for the element potentials, and Newton-Raphson for the
// potentials and the phase mols together.
#include "equilibrium/elempot/iteration.h"
#include "equilibrium/elempot/potential_estimate.h"

namespace equilibrium {

Iteration::Outcome Iteration::steepestDescentStep() {
    if (NPASSK > 1 && interpolateValley()) return nextPass;
    const double gradientNorm = std::sqrt(dot(now_.POPERR, now_.POPERR));
    if (gradientNorm == 0) return phaseStep();

    DERW = -gradientNorm;
    double nextDamping = 1;
    for (int b = 0; b < work_.NBASE(); ++b) {
        const double direction = now_.POPERR[b] / DERW;
        if (NPASSK > 1 && direction * DIRW[b] < 0) {
            nextDamping = std::min(nextDamping, 1 - 0.9F * std::abs(direction));
        }
        DIRW[b] = direction;
    }
    const double curvature = curvatureAlong(DIRW);
    if (curvature <= 0) return Status::stalled;
    SLEN = std::min(DAMPE * gradientNorm / curvature, potentialLimit);
    DAMPE = nextDamping;

    for (int b = 0; b < work_.NBASE(); ++b) DPOTE[b] = DIRW[b] * SLEN;
    addScaled(work_.ELPOT, 1.0, DPOTE);
    work_.monitor.detail(" Element potentials adjusted by steepest descent in W");
    return nextPass;
}

/// When the last descent step crossed the valley of W, goes back to its floor.
bool Iteration::interpolateValley() {
    const double slope = dot(now_.POPERR, DIRW);
    if (DERW * slope >= 0) return false;
    addScaled(work_.ELPOT, -std::abs(slope / (slope - DERW)), DPOTE);
    NPASSK = 0;
    work_.monitor.detail(" W valley interpolation");
    return true;
}

double Iteration::curvatureAlong(std::span<const double> direction) const {
    double curvature = 0;
    for (int k = 0; k < work_.NSPEC(); ++k) {
        if (work_.KSTAT[k] == SpeciesStatus::excluded) continue;
        const double slope = dot(work_.baseAtoms.row(k), direction);
        curvature += work_.phaseMolsOf(k) * work_.XMOL[k] * slope * slope;
    }
    return curvature;
}

/// Leaves in `RHS` the change of the potentials that removes an excess of conditioned population.
bool Iteration::solveForPotentials(std::span<const double> conditionedExcess) {
    work_.linear.reset(work_.NBASE());
    work_.linear.AMAT = now_.HMAT;
    addScaled(work_.linear.RHS, -1.0, conditionedExcess);
    SJECKA(work_);
    return SJULES(work_.linear);
}

Iteration::Outcome Iteration::potentialNewtonStep() {
    if (!solveForPotentials(now_.CPOPERR)) {
        work_.monitor.detail(" Singular matrix in Newton-Raphson adjustment of element potentials");
        switchTo(Step::steepestDescent, 0, 2);
        return takeStep();
    }
    if (largestMagnitude(work_.linear.RHS) > potentialLimit) return reestimatePotentials();
    DPOTE = work_.linear.RHS;
    addScaled(work_.ELPOT, 1.0, DPOTE);
    work_.monitor.detail(" Element potentials adjusted by Newton-Raphson");
    return nextPass;
}

Iteration::Outcome Iteration::reestimatePotentials() {
    work_.monitor.detail(
        " Attempted Newton-Raphson for element potentials; changes too large.\n"
        " Re-estimating element potentials from rescaled mol fractions.");
    for (int k = 0; k < work_.NSPEC(); ++k) {
        const double sum = now_.ZSUM[work_.IPHSP[k]];
        if (sum > 0) work_.XMOL[k] /= sum;
    }
    if (const Status status = SJIESL(work_); status != Status::ok) return status;
    switchTo(Step::steepestDescent, 0, 1);
    return nextPass;
}

Iteration::Outcome Iteration::fullNewtonStep() {
    if (now_.CPERR < TOLEQ) {
        switchTo(Step::potentialNewton, NPASSK, 0);
        NWSTEP = 0;
        return phaseStep();
    }
    if (!solveFullSystem()) {
        work_.monitor.detail(" Singular matrix in full Newton-Raphson");
        switchTo(Step::potentialNewton, 0, 2);
        return takeStep();
    }
    NWSTEP = 0;
    if (fullStepIsExcessive()) {
        work_.monitor.detail(" Attempted full Newton-Raphson; changes excessive");
        switchTo(Step::potentialNewton, 0, 2);
        return takeStep();
    }
    const bool settled = phaseChangesAreNegligible() && largestMagnitude(DPOTF) < small;
    addScaled(work_.ELPOT, 1.0, DPOTF);
    addScaled(work_.PMOL, 1.0, DPMOL);
    work_.monitor.detail(" Element potentials and phase mols adjusted by Newton-Raphson");
    return finishIfSettled(settled);
}

/// Sets `DPOTF` and `DPMOL`. An absent phase takes part when it is about to appear.
bool Iteration::solveFullSystem() {
    LNRPH.clear();
    for (int m = 0; m < work_.NPHASE(); ++m) {
        if (work_.IPRES(m) || now_.ZSUM[m] >= 1) LNRPH.push_back(m);
    }
    const int bases = work_.NBASE();
    const int phases = static_cast<int>(LNRPH.size());
    work_.linear.reset(bases + phases);
    auto& [AMAT, RHS] = work_.linear;
    for (int b = 0; b < bases; ++b) {
        std::ranges::copy(now_.HMAT.row(b), AMAT.row(b).begin());
        RHS[b] = -now_.CPOPERR[b];
        for (int a = 0; a < phases; ++a) AMAT(b, bases + a) = now_.CSUMPH(LNRPH[a], b);
    }
    for (int a = 0; a < phases; ++a) {
        std::ranges::copy(now_.SUMPH.row(LNRPH[a]), AMAT.row(bases + a).begin());
        RHS[bases + a] = 1 - now_.ZSUM[LNRPH[a]];
    }
    SJECKA(work_);
    if (!SJULES(work_.linear)) return false;

    std::copy_n(RHS.begin(), bases, DPOTF.begin());
    std::ranges::fill(DPMOL, 0.0);
    for (int a = 0; a < phases; ++a) DPMOL[LNRPH[a]] = RHS[bases + a];
    return true;
}

bool Iteration::fullStepIsExcessive() const {
    const double PMOLMX = largestMagnitude(work_.PMOL);
    return largestMagnitude(DPOTF) > potentialLimit || std::ranges::any_of(LNRPH, [&](int m) {
               const bool shrinks = DPMOL[m] < 0;
               return std::abs(DPMOL[m]) >= 0.3F * (shrinks ? work_.PMOL[m] : PMOLMX);
           });
}

}  // namespace equilibrium
