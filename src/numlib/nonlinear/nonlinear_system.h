// The solver of square nonlinear systems f(x) = 0: Newton and Broyden steps, with line and
// gradient searches to fall back on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"
#include "numlib/solving/bounds.h"
#include "numlib/solving/tolerances.h"

namespace numlib {

/// Stores the residuals at `x` in `f`. It may adjust `x`, but resize neither. It runs with
/// floating-point faults masked, and a point whose residuals are not finite is rejected.
using NonLinearSystem = std::function<void(OrvVectorDouble& x, OrvVectorDouble& f)>;
/// Stores df/dx in the n x n matrix `J`, row i holding the derivatives of f(i).
using NonLinearJacobian = std::function<void(OrvVectorDouble& x, OrvMatrixDouble& J)>;

enum class NlsState : std::int8_t {
    notStarted = 0,
    searching = 1,  ///< as a result: out of evaluations; another call carries on
    newtonConverged = 2,
    quasiNewtonConverged = 3,
    phiNewConverged = 5,
    phiWConverged = 6,
    dubious = 7,  ///< converged, but the equations are badly balanced or the residuals large
    newtonLimit = 8,
    failed = -1,
    stopped = -2,
    notInitialized = -3,
    gaveUp = -4,  ///< a gradient search was needed and not allowed
};

constexpr bool isConverged(NlsState state) {
    return state > NlsState::searching && state < NlsState::newtonLimit;
}

/// Since construction or restart.
struct NlsStatistics {
    int numSystemEvaluationsInCall = 1;
    int numSystemEvaluations = 1;  ///< the one at the start point is counted in advance
    int numMonoEvaluations = 0;
    int numMonoGradientEvaluations = 0;
    int numNewton = 0;
    int numQuasiNewton = 0;
    int numAnalyticalJacobians = 0;
    int numNumericalJacobians = 0;
    int numGradientSearches = 0;
    int numGaussFactorizations = 0;
    int numLQFactorizations = 0;
    int numLinearSolutions = 0;
    int numReInitializations = 0;
};

/// A trial point is accepted when it lowers either of two objectives: phiW, half the sum of the
/// squares of the weighted residuals, or phiNew, the length of the Newton correction.
class OrvNonLinearSystemDouble final : public OrvObject {
public:
    /// Unusable until a Restart gives it a system.
    OrvNonLinearSystemDouble() = default;
    /// At least 2 unknowns. Without `jacobian`, forward differences are used.
    OrvNonLinearSystemDouble(const OrvVectorDouble& x0, NonLinearSystem system,
                             NonLinearJacobian jacobian = {}) {
        Restart(x0, std::move(system), std::move(jacobian));
    }
    OrvNonLinearSystemDouble(const OrvNonLinearSystemDouble&) = delete;
    OrvNonLinearSystemDouble& operator=(const OrvNonLinearSystemDouble&) = delete;

    /// A new start point; system, bounds and tolerances stay.
    void Restart(const OrvVectorDouble& x0);
    /// As a new object.
    void Restart(const OrvVectorDouble& x0, NonLinearSystem system,
                 NonLinearJacobian jacobian = {});
    /// The same with `J` as the first Jacobian. With `giveUp`, there is no gradient search.
    void Restart(const OrvVectorDouble& x0, NonLinearSystem system, const OrvMatrixDouble& J,
                 bool giveUp);

    /// Before the search starts. The start point is moved inside the bounds.
    void SetConstraints(const OrvVectorDouble& xMin, const OrvVectorDouble& xMax);
    void SetMinimumConstraints(const OrvVectorDouble& xMin);
    void SetMaximumConstraints(const OrvVectorDouble& xMax);

    /// Each is a number or a vector; the defaults are 1e-20 and `tolRelDefault`. A search that has
    /// converged will resume.
    template <class Absolute, class Relative>
    void SetTolerance(const Absolute& tolAbs, const Relative& tolRel) {
        tolerances_ = {toleranceFrom(tolAbs), toleranceFrom(tolRel)};
        search_.toleranceChanged = true;
    }
    /// Fixed weights of the equations in phiW. A vector of the wrong size is ignored.
    void SetWeights(const OrvVectorDouble& weights);

    /// Searches. The limit on system evaluations is tested between iterations.
    NlsState operator()(int maxCalls = 10000);

    /// The solution or, short of one, the best point found.
    void GetSolution(OrvVectorDouble* x, OrvVectorDouble* f, double* phiW = nullptr,
                     double* phiNew = nullptr) const;
    NlsState GetCalculationState() const { return state_; }
    const NlsStatistics& statistics() const { return statistics_; }

    /// Also relabels a converged state as dubious when a residual exceeds 0.001.
    void PrintObject() const override;
    void OrvPrintErrorState() const;

private:
    static constexpr const char* classText = "OrvNonLinearSystemDouble class\n";
    static constexpr double smallestEquationWeight = 1e-8;
    static constexpr double sufficientDecrease = 0.9999;

    enum class Strategy {
        NEWTON,
        QUASI_NEWTON,
        MONODIMENSIONAL_FIRST,
        MONODIMENSIONAL_SECOND,
        GRADIENT,
    };

    struct Point {
        OrvVectorDouble x;
        OrvVectorDouble f;
        OrvVectorDouble dx;  ///< the Newton correction
        double phiW = 0;
        double phiNew = 0;
    };

    /// A fraction of the Newton correction, and phiW there.
    struct Sample {
        double lambda = 0;
        double phiW = 0;
    };

    /// What a restart or a re-initialisation sets back.
    struct Search {
        Strategy strategy = Strategy::NEWTON;
        bool usesLQ = false;  ///< since a Jacobian was too ill-conditioned for Gauss
        bool rankDeficient = false;
        bool userWeights = false;
        bool toleranceChanged = false;
        bool noGradientSearch = false;
        bool jacobianGiven = false;
        int gradientIterations = 0;
    };

    // nonlinear_system.cpp: set-up, the loop, and what all strategies share
    void InitializeNls(const OrvVectorDouble& x0);
    int numVariables() const { return x0_.Size(); }
    std::vector<double> perVariable(const OrvVectorDouble& values, const char* label) const;
    static Tolerance toleranceFrom(double value) { return {value}; }
    Tolerance toleranceFrom(const OrvVectorDouble& values) const {
        return {0, perVariable(values, "SetTolerance")};
    }
    void setBounds(Bounds bounds);
    void Controlxi() { bounds_.clamp(current_.x.elements()); }
    void Controlxi1();
    bool Controlxi1Newton();
    void evaluateStartPoint();
    NlsState NonLinearSolve(int maxCalls);
    void iterate();
    void callSystem(Point& point);
    void evaluate(Point& point);
    double phiWOf(const Point& point);
    double absoluteTolerance() const;
    bool ControlPrevision(double factor);
    void ControlObjectiveFunctions(double normX);
    bool acceptTrial(double factor);
    const Point& bestPoint() const;

    // newton.cpp
    void newtonIteration();
    void quasiNewtonIteration();
    void GetJacobian();
    void NumericalJacobian();
    void Weights();
    void NewtonPrevision();
    void QuasiNewtonPrevision();
    OrvFactoredDouble& factorization();
    void factorizeJacobian();
    void findCorrection(Point& point);
    void findLimitedCorrection();
    bool tryFullStep();
    bool ControlNewton() const;
    void finishWith(NlsState converged);

    // searches.cpp
    void dampedSearch();
    void cubicSearch();
    void gradientSearch();
    void evaluateSearchTrial(int& counter);
    void stepAlong(const OrvVectorDouble& direction, double lambda);
    bool acceptsGradientTrial(double normX);
    bool doublingSearch(const OrvVectorDouble& direction, double normX);
    bool coordinateSearch(OrvVectorDouble priorities, double normX);
    bool searchCoordinate(int i, double normX);
    void ReInitialize();

    // report.cpp
    void printStatistics() const;

    mutable NlsState state_ = NlsState::notInitialized;
    NonLinearSystem system_;
    NonLinearJacobian jacobianFunction_;
    Bounds bounds_;
    Tolerances tolerances_;
    NlsStatistics statistics_;
    Search search_;
    bool started_ = false;

    OrvVectorDouble xStart_;  ///< as given
    OrvVectorDouble fStart_;
    OrvVectorDouble x0_;      ///< as changed by re-initialisations
    OrvVectorDouble xScale_;  ///< typical magnitudes
    OrvVectorDouble equationWeights_;
    OrvVectorDouble errorWeights_;
    OrvVectorDouble work_;

    Point current_;
    Point trial_;
    Point previous_;                  ///< before the last step
    std::optional<Point> abandoned_;  ///< the best point left behind by a re-initialisation
    Sample fullStep_;                 ///< the two rejected trials that the cubic search starts from
    Sample dampedStep_;

    OrvMatrixDouble jacobian_;
    OrvFactoredDoubleGauss gauss_;
    OrvFactoredDoubleLQ lq_;
};

}  // namespace numlib
