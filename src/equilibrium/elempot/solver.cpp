// The passes of the element-potential iteration: convergence test and choice of the step.
#include "equilibrium/elempot/solver.h"

#include "equilibrium/elempot/initialiser.h"
#include "equilibrium/elempot/iteration.h"
#include "equilibrium/elempot/potential_estimate.h"

namespace equilibrium {

Status SJEQLB(Work& work, bool IFRESH) {
    work.monitor.problem(work);
    work.NPASS = 0;
    const Status started = IFRESH ? SJINIT(work) : SJIESL(work);
    return started == Status::ok ? Iteration(work).run() : started;
}

Iteration::Iteration(Work& work)
    : work_(work),
      DPOTE(work.NBASE()),
      DIRW(work.NBASE()),
      DPOTF(work.NBASE()),
      DPMOL(work.NPHASE()),
      DIRWS(work.NPHASE()) {}

Status Iteration::run() {
    constexpr int passLimit = 201;
    while (work_.NPASS < passLimit) {
        ++work_.NPASS;
        ++NPASSK;
        now_.evaluate(work_);
        work_.monitor.pass(work_, now_);
        const bool converged = now_.ZERR < TOLEQ && now_.CPERR < TOLEQ;
        const Outcome outcome = converged ? Status::ok : controlStep();
        // With traces for base species, the conditioned balances can hide a loss of atoms.
        if (outcome == Status::ok && now_.PERR > 1.0e-10) return Status::stalled;
        if (outcome) return *outcome;
    }
    return Status::iterationLimit;
}

/// Takes back a step that raised W; otherwise chooses the next one and takes it.
Iteration::Outcome Iteration::controlStep() {
    if (NPASSK > 1 && now_.WDUAL > WPREV) {
        if (KSTEP == Step::steepestDescent) return halveDescent();
        if (KSTEP == Step::potentialNewton && now_.PERR > small) {
            undoPotentialNewton();
            return nextPass;
        }
    }
    chooseStep();
    WPREV = now_.WDUAL;
    return takeStep();
}

Iteration::Outcome Iteration::halveDescent() {
    if (NHALF++ > 10) return Status::iterationLimit;
    for (double& change : DPOTE) change /= 2;
    addScaled(work_.ELPOT, -1.0, DPOTE);
    MINPAS = 2;
    work_.monitor.detail(" W overshoot;  halving element potential changes.");
    return nextPass;
}

void Iteration::undoPotentialNewton() {
    addScaled(work_.ELPOT, -1.0, DPOTE);
    switchTo(Step::steepestDescent, 0, 2);
    work_.monitor.detail(" W increased: going back to last good point.");
}

/// The smaller the errors, the bolder the step.
void Iteration::chooseStep() {
    const double ZERR = now_.ZERR;
    const double PERR = now_.PERR;
    if (KSTEP == Step::steepestDescent) {
        NHALF = 0;
        if (NPASSK > MINPAS && SLEN < 0.3F) {
            switchTo(ZERR < 0.2F ? Step::fullNewton : Step::potentialNewton, 1, 0);
        }
        return;
    }
    if (KSTEP == Step::fullNewton) {
        if ((ZERR <= 0.3F && PERR <= 0.4F) || PERR < small) return;
        switchTo(Step::potentialNewton, 0, 2);
        NWSTEP = 0;
    }
    if (NPASSK > MINPAS && (PERR < PTOL() || (PERR < 0.3F && ZERR < 0.2F))) {
        switchTo(Step::fullNewton, 1, 0);
    } else if (PERR > 0.4F) {
        switchTo(Step::steepestDescent, 1, 1);
    }
}

void Iteration::switchTo(Step step, int passesSoFar, int leastPasses) {
    KSTEP = step;
    NPASSK = passesSoFar;
    MINPAS = leastPasses;
}

/// The population error below which W is near enough to its minimum for a phase step.
double Iteration::PTOL() const {
    return std::min<double>(0.01F * now_.ZERR + small, 0.001F);
}

Iteration::Outcome Iteration::takeStep() {
    if (KSTEP == Step::fullNewton) return fullNewtonStep();
    if (now_.PERR < PTOL()) return phaseStep();
    return KSTEP == Step::potentialNewton ? potentialNewtonStep() : steepestDescentStep();
}

/// The looser test for a pass after which round-off allows no further progress.
bool Iteration::nearlyConverged() const {
    return now_.CPERR < small && now_.ZERR < 1.0e-10F;
}

/// Ends the iteration when the step just taken from a nearly converged point changed nothing.
Iteration::Outcome Iteration::finishIfSettled(bool phasesSettled) {
    if (!nearlyConverged() || !phasesSettled) return nextPass;
    now_.evaluate(work_);
    return Status::ok;
}

}  // namespace equilibrium
