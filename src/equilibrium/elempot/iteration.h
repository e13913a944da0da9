// The iteration behind `SJEQLB`. The dual function W is minimised over the element potentials,
// where its gradient is the population error; that minimum, W*, is maximised over the phase mols,
// where its gradient is the excess of the mol fraction sums over 1.
#pragma once

#include <optional>
#include <vector>

#include "equilibrium/elempot/residuals.h"
#include "equilibrium/elempot/work.h"

namespace equilibrium {

class Iteration {
public:
    explicit Iteration(Work& work);

    Status run();

private:
    enum class Step { steepestDescent, potentialNewton, fullNewton };

    /// The status that ends the iteration, or nothing when another pass is to follow.
    using Outcome = std::optional<Status>;
    static constexpr Outcome nextPass = std::nullopt;

    /// The most that one step may change an element potential.
    static constexpr double potentialLimit = 2.0;
    /// Relative errors and changes below this one are as good as converged.
    static constexpr double small = 1.0e-8F;

    // Choice of the step: solver.cpp.
    Outcome controlStep();
    Outcome halveDescent();
    void undoPotentialNewton();
    void chooseStep();
    void switchTo(Step step, int passesSoFar, int leastPasses);
    double PTOL() const;
    Outcome takeStep();
    bool nearlyConverged() const;
    Outcome finishIfSettled(bool phasesSettled);

    // Steps on the potentials, and Newton's step on everything: potential_steps.cpp.
    Outcome steepestDescentStep();
    bool interpolateValley();
    double curvatureAlong(std::span<const double> direction) const;
    bool solveForPotentials(std::span<const double> conditionedExcess);
    Outcome potentialNewtonStep();
    Outcome reestimatePotentials();
    Outcome fullNewtonStep();
    bool solveFullSystem();
    bool fullStepIsExcessive() const;

    // The step on the phase mols: phase_step.cpp.
    Outcome phaseStep();
    bool interpolateRidge();
    void solveResponses();
    double phaseGradient(int phase) const;
    void turnTowardsGradient();
    double phaseStepLength() const;
    void movePhases();
    bool phaseChangesAreNegligible() const;

    Work& work_;
    Residuals now_;

    Step KSTEP = Step::fullNewton;
    int NPASSK = 0;    ///< Passes with this kind of step.
    int MINPAS = 0;    ///< `NPASSK` must exceed it before a bolder kind is tried.
    int NHALF = 0;     ///< Successive halvings of a descent step.
    int NWSTEP = 0;    ///< Successive phase steps.
    double WPREV = 0;  ///< W at the last pass that was not taken back.

    std::vector<double> DPOTE;  ///< Last change of the potentials at fixed phase mols.
    std::vector<double> DIRW;   ///< Direction of the last descent step.
    double SLEN = 0;            ///< Its length.
    double DERW = 0;            ///< Slope of W along it, at its start.
    double DAMPE = 1;           ///< Damping of the next one.

    std::vector<double> DPOTF;  ///< Last change of the potentials along with the phase mols.
    std::vector<double> DPMOL;  ///< Last change of the phase mols.
    std::vector<int> LNRPH;     ///< The phases in the full Newton system.
    Matrix DPOTDN;              ///< d `ELPOT` / d `PMOL` (phase, base element).
    std::vector<double> DIRWS;  ///< Direction of the last phase step.
    double GNORM = 0;           ///< Slope of W* along it, at its start.
    double DAMPN = 1;           ///< Damping of the phase steps.
};

}  // namespace equilibrium
