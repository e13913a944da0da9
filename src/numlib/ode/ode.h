// The variable-step, variable-order multistep integrator for y' = f(y, t), less its method.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "numlib/containers/int_vector.h"
#include "numlib/containers/real_vector.h"
#include "numlib/core/platform.h"
#include "numlib/ode/method_tables.h"
#include "numlib/ode/nordsieck.h"
#include "numlib/ode/solve_costs.h"
#include "numlib/ode/step_output.h"
#include "numlib/solving/bounds.h"
#include "numlib/solving/tolerances.h"

namespace numlib {

/// Stores f(y, t) in `f`. It may adjust `y`, but resize neither.
using OdeSystem = std::function<void(OrvVectorDouble& y, double t, OrvVectorDouble& f)>;

/// Every negative state comes with a warning and a result of zeros. All but `tCriticMissing` last
/// until the object is set up again.
enum class OdeState : std::int8_t {
    noProblem = 0,
    ready = 1,
    integrating = 2,
    tooManySteps = -1,
    tooMuchAccuracy = -2,
    illegalTOut = -3,
    errorTestFailures = -4,
    convergenceFailures = -5,
    stepTooSmall = -6,
    tCriticMissing = -7,
    tCriticBehindTOut = -8,
    illegalConstraints = -9,
    stopped = -10,
    deinitialized = -11,
    tCriticOvershot = -12,
};

/// Since set-up or restart.
struct OdeStatistics {
    unsigned numSteps = 0;
    unsigned numSystemEvaluations = 0;  ///< those for Jacobians included
    unsigned numSystemEvaluationsForJacobian = 0;
    unsigned numAnalyticalJacobians = 0;
    unsigned numNumericalJacobians = 0;
    unsigned numFactorizations = 0;
    unsigned numLinearSystemSolutions = 0;
    unsigned numConvergenceFailures = 0;
    unsigned numConvergenceSuccesses = 0;
    unsigned numErrorTestFailures = 0;
    unsigned numErrorTestSuccesses = 0;
    unsigned numHDecrements = 0;
    unsigned numHIncrements = 0;
    unsigned numHAndOrderConstant = 0;
    int maxOrderUsed = 1;
    double hMaxUsed = 0;
    double hMinUsed = libraryInfinity;
};

/// Set up a derived class with SetInitialConditions, apply the settings, then call the object with
/// each output time. The user's functions must not call the object, other than its getters. From a
/// t0 that is no finite number the system is not evaluated, and the first output call fails.
class OrvOdeDouble : public OrvObject {
public:
    OrvOdeDouble() = default;
    OrvOdeDouble(const OrvOdeDouble&) = delete;
    OrvOdeDouble& operator=(const OrvOdeDouble&) = delete;

    /// A new start for the same system. Tolerances, bounds and step output must be set again.
    void RestartOde(const OrvVectorDouble& y0, double t0);
    void Deinitialize();

    /// The clock, in seconds, behind SolveCosts. With one that stands still, results repeat exactly
    /// at every size. Set it before the initial conditions; it outlasts them.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Settings. A negative tolerance stands for the default: 1e-10 and `tolRelDefault`.

    void SetTollAbs(double tolerance);
    void SetTollAbs(const OrvVectorDouble& tolerances);
    void SetTollRel(double tolerance);
    void SetTollRel(const OrvVectorDouble& tolerances);
    void SetMinimumConstraints(const OrvVectorDouble& yMin);
    void SetMaximumConstraints(const OrvVectorDouble& yMax);
    /// The same, using up the argument.
    void SetTollAbs(OrvVectorDouble* tolerances) { SetTollAbs(taken(tolerances)); }
    void SetTollRel(OrvVectorDouble* tolerances) { SetTollRel(taken(tolerances)); }
    void SetMinimumConstraints(OrvVectorDouble* yMin) { SetMinimumConstraints(taken(yMin)); }
    void SetMaximumConstraints(OrvVectorDouble* yMax) { SetMaximumConstraints(taken(yMax)); }

    /// The first step size, 0 for automatic. Ignored once the integration has begun.
    void SetH0(double h0);
    /// Steps allowed per output call; 0 restores 500000.
    void SetMaxStep(int maxStep) { plan_.maxStep = maxStep == 0 ? defaultMaxStep : maxStep; }
    /// At most the method's own limit.
    void SetMaxOrder(int order);

    // Output at every mesh point, which includes the one beyond tOut but not tOut itself.

    void SetStepCallback(StepCallback callback) { stepOutput_.toCallback(std::move(callback)); }
    void StepPrint(const std::string& fileName, const std::string& title);
    void StepPrint(const std::string& fileName, const OrvVectorInt& components,
                   const std::string& title);

    /// y(tOut). Output times must move in one direction, or stay within the last step.
    OrvVectorDouble operator()(double tOut);
    /// The same without ever stepping past tCritic, a finite number. Later calls must give it too,
    /// or an earlier one.
    OrvVectorDouble operator()(double tOut, double tCritic);

    OdeState GetCalculationState() const { return state_; }
    const OdeStatistics& statistics() const { return statistics_; }
    unsigned GetNumSteps() const { return statistics_.numSteps; }
    unsigned GetNumSystemEvaluations() const { return statistics_.numSystemEvaluations; }
    unsigned GetNumNumericalJacobians() const { return statistics_.numNumericalJacobians; }
    unsigned GetNumFactorizations() const { return statistics_.numFactorizations; }
    OrvVectorDouble GetTollAbs() const { return expanded(tolerances_.absolute); }
    OrvVectorDouble GetTollRel() const { return expanded(tolerances_.relative); }
    /// The local errors of the last step.
    OrvVectorDouble GetEstimatedErrors() const;
    /// Relative to its tolerance; counts from 1.
    int GetComponentWithLargestError() const;

    void PrintObject() const override;

protected:
    static constexpr const char* classText = "OrvOdeDouble class\n";

    enum class Change { decreased, unchanged, increased };

    /// The step being attempted, or else the last one, and what is planned for the next.
    struct Step {
        double t = 0;      ///< its end
        double tOld = 0;   ///< its start
        double hUsed = 0;  ///< its size, to which the Nordsieck array is scaled
        int order = 1;
        int iterations = 0;  ///< of the corrector
        int convergenceFailures = 0;
        int errorTestFailures = 0;

        double hInNextStep = 0;
        int orderInNextStep = 1;
        Change hChange = Change::unchanged;  ///< the order never changes without h
        int stepsAtConstantHAndOrder = 0;

        int consecutiveKeeps = 0;  ///< choices in a row that left h as it was
        int frozenChoices = 0;     ///< choices still to be made at the present order
        double tDerivativeRefresh = 0;

        bool hadFailures() const { return convergenceFailures + errorTestFailures > 0; }
    };

    // What a method supplies

    /// Finds `correction_`, the change of the predicted h y'; returns whether it converged.
    virtual bool FindCorrection() = 0;
    /// After the step has been shortened for another attempt.
    virtual void WhatToDoInCaseOfConvergenceFailure() {}
    /// After an accepted step. Counting a convergence failure makes its plan for the next final.
    virtual void ConvergenceRate() {}
    /// At every set-up and restart.
    virtual void resetMethod() {}

    // What a method may use

    /// Ends any earlier integration and evaluates the system at the start point.
    void InitializeOde(const OrvVectorDouble& y0, double t0, OdeSystem system,
                       const MethodTables& method);
    int numVariables() const { return y0_.Size(); }
    double leadingCoefficient() const { return method_.methodCoefficients[step_.order][0]; }
    double ErrorControl(std::span<const double> errors) const {
        return weightedNorm(weights_.elements(), errors);
    }
    /// One counted call of the system function.
    void evaluateSystem(OrvVectorDouble& y, double t, OrvVectorDouble& f);
    /// `delta_` = h `f_` - the predicted h y' - `correction_`
    void findCorrectorResidual();
    /// Repeats `iterate`, which must improve `correction_` and leave the change in `delta_`, until
    /// that is within the tolerance. Gives up when it grows or the iterations run out.
    template <class Iterate>
    bool iterateCorrector(Iterate iterate);
    /// Plans a next attempt or step of `factor` times the size.
    void reduceStep(double factor);
    /// Recomputes h y' at the start of the step from the system, once per mesh point.
    void refreshDerivative();
    /// Runs `solve`, timing the first one of an integration.
    template <class Solve>
    void timeLinearSolve(Solve solve);

    /// The storage of the iteration matrix, by the numbers the report names: 0 dense.
    int factorizationType_ = 0;
    MethodTables method_;
    Step step_;
    OdeStatistics statistics_;
    Bounds bounds_;
    NordsieckArray nordsieck_;           ///< at the last mesh point
    NordsieckArray nordsieckPredicted_;  ///< of the attempt: predicted, then corrected
    OrvVectorDouble weights_;            ///< error weights at the last mesh point
    OrvVectorDouble f_;                  ///< the corrector's last value of the system
    OrvVectorDouble correction_;
    OrvVectorDouble delta_;
    OrvVectorDouble yWork_;  ///< where the system is evaluated

private:
    static constexpr int defaultMaxStep = 500000;
    static constexpr double defaultTollAbs = 1e-10;

    /// What the caller has asked for.
    struct Plan {
        double t0 = 0;
        double h0 = 0;
        double tOut = 0;
        std::optional<double> tCritic = {};
        bool backward = false;
        int maxStep = defaultMaxStep;
    };

    /// An order, and the factor on the step size that its error estimate allows.
    struct OrderChoice {
        int order;
        double ratio;
    };

    // ode.cpp: set-up and settings
    void start(const OrvVectorDouble& y0, double t0);
    void allocate(int n);
    void RescaleTollerance() { tolerances_ = {{defaultTollAbs}}; }
    std::vector<double> perVariable(const OrvVectorDouble& values, const char* label) const;
    OrvVectorDouble expanded(const Tolerance& tolerance) const;
    static OrvVectorDouble taken(OrvVectorDouble* v) { return std::move(*v); }

    // integration.cpp: from one output time to the next
    bool isBeyond(double t, double limit) const { return plan_.backward ? t < limit : t > limit; }
    bool overshootsTCritic(double tCritic) const;
    bool refusesCalls();
    bool refusesStart();
    bool hasFailed() const;
    OrvVectorDouble refuseTOut();
    OrvVectorDouble refuseTCritic();
    OrvVectorDouble advance();
    void OrvOdeSolve();
    void beginIntegration();
    double InitialStepSize();
    bool canResume();
    void takeStep();
    void ErrorWeightOrvVector(std::span<const double> y);
    bool accuracyIsAttainable();
    void Interpolation();
    void stopWith(OdeState failure);

    // step_control.cpp: one step
    void DriverStep();
    bool beginAttempt();
    bool MultiValueStep();
    void pinPredictionToBounds();
    void applyCorrection();
    double localError(int order) const;
    void retryAfterConvergenceFailure();
    void retryAfterErrorTestFailure(double error);
    void acceptStep(double error);
    void NewOrderNewH(double error);
    OrderChoice mostPromisingOrder(double error) const;
    void escapeStagnation();
    void limitStepToTCritic();

    // report.cpp
    void reportState() const;
    void printStatistics() const;

    OdeState state_ = OdeState::noProblem;
    OdeSystem system_;
    Plan plan_;
    Tolerances tolerances_ = {{defaultTollAbs}};
    int orderLimit_ = MethodTables::minOrder;  ///< of the method
    StepOutput stepOutput_;
    std::function<double()> clock_ = OrvClock;
    SolveCosts costs_;
    OrvVectorDouble y0_;
    OrvVectorDouble y_;  ///< at tOut
};

template <class Iterate>
bool OrvOdeDouble::iterateCorrector(Iterate iterate) {
    double previous = 0;
    for (step_.iterations = 1; step_.iterations <= method_.maxIterations; ++step_.iterations) {
        const double change = ErrorControl(delta_.elements()) * leadingCoefficient();
        if (change < 1) return true;
        if (step_.iterations > 1 && change > 2 * previous) return false;
        previous = change;
        iterate();
    }
    return false;
}

template <class Solve>
void OrvOdeDouble::timeLinearSolve(Solve solve) {
    if (costs_.linearSolveTime) return solve();
    const double before = clock_();
    solve();
    costs_.linearSolveTime = clock_() - before;
}

}  // namespace numlib
