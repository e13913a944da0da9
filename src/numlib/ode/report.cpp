// What the integrator says about itself: state messages, error estimates and the report.
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "numlib/ode/ode.h"

namespace numlib {
namespace {

/// Null for the states that are no failure.
const char* messageOf(OdeState state) {
    using enum OdeState;
    switch (state) {
        case tooManySteps: return "\nThe maximum number of steps was taken before reaching tOut";
        case tooMuchAccuracy: return "\nToo much accuracy requested";
        case illegalTOut: return "\nIllegal value of tOut";
        case errorTestFailures: return "\nRepeated error test failure";
        case convergenceFailures: return "\nRepeated convergence test failure";
        case stepTooSmall: return "\nh is equal to hMin";
        case tCriticMissing: return "\nYou must use tCritic";
        case tCriticBehindTOut: return "\ntCritic is behind t0-tOut";
        case illegalConstraints: return "\nIllegal constraints";
        case stopped:
            return "\nIt is not possible to reuse the OrvOde object\n"
                   "Integration was stopped with Exception Handling";
        case deinitialized: return "\nThe ode has been deinitialized wihtout reinizilization";
        case tCriticOvershot: return "\nYou can not overshoot tCritic";
        default: return nullptr;
    }
}

const char* factorizationName(int type) {
    static constexpr const char* names[] = {
        "Gauss with dense matrix",
        "Gauss with sparse matrix",
        "Gauss with band matrix",
        "Gauss with dense matrix",
        "Gauss with band matrix",
        "Gauss with Blocks matrix",
        "Gauss with Tridiagonal Blocks matrix",
        "Gauss with Four Blocks (Diagonal-Diagonal-Diagonal-TriDiagonal) matrix",
        "Gauss with Four Blocks (Diagonal-Diagonal-Diagonal-Diagonal) matrix",
        "Gauss with Four Blocks (Diagonal-Diagonal-Diagonal-Band) matrix",
        "Gauss with Diagonal Block and Sparse Locked Linear Matrix First Typology",
        "Gauss with Diagonal Block and Sparse Locked Linear Matrix Second Typology",
        "Gauss with Diagonal Block and Sparse Locked Linear Matrix Third Typology",
        "Gauss with Diagonal Block and Sparse Locked Linear Matrix Fouth Typology",
    };
    return type >= 0 && type < static_cast<int>(std::size(names)) ? names[type] : "";
}

void printCounters(std::initializer_list<std::pair<const char*, unsigned>> counters) {
    for (const auto& [what, count] : counters) OrvPrintToFile("\n%s %u", what, count);
}

void printPoint(const char* title, const char* timeName, double t, const OrvVectorDouble& y,
                const char* caption) {
    OrvPrintToFile("\n***** %s *****\n %s = %e", title, timeName, t);
    y.Print("%s", caption);
    OrvPause();
}

}  // namespace

void OrvOdeDouble::reportState() const {
    const char* message = messageOf(state_);
    if (message == nullptr || (state_ == OdeState::stepTooSmall && plan_.tCritic)) return;
    OrvPrintToFile("%s", classText);
    OrvWarningMessage("%s", message);
}

OrvVectorDouble OrvOdeDouble::GetEstimatedErrors() const {
    OrvVectorDouble errors(numVariables());
    for (int i = 0; i < errors.Size(); ++i) {
        errors.elements()[i] =
            std::abs(nordsieck_[step_.order + 1][i] * method_.errorConstants[step_.order]);
    }
    return errors;
}

int OrvOdeDouble::GetComponentWithLargestError() const {
    OrvVectorDouble weighted;
    ElementByElementProduct(weights_, GetEstimatedErrors(), &weighted);
    int position = 0;
    weighted.MaxAbs(&position);
    return position;
}

void OrvOdeDouble::printStatistics() const {
    const OdeStatistics& s = statistics_;
    printCounters({
        {"Number of steps", s.numSteps},
        {"Total number of system evaluations", s.numSystemEvaluations},
        {"Number of system evaluations for system solution",
         s.numSystemEvaluations - s.numSystemEvaluationsForJacobian},
        {"Number of system evaluations for numerical Jacobian", s.numSystemEvaluationsForJacobian},
        {"Number of analytical Jacobian evaluations", s.numAnalyticalJacobians},
        {"Number of numerical Jacobian evaluations", s.numNumericalJacobians},
        {"Number of factorizations", s.numFactorizations},
    });
    if (s.numFactorizations > 0) {
        OrvPrintToFile("\nFactorization type: %s", factorizationName(factorizationType_));
    }
    printCounters({
        {"Number of linear system solutions", s.numLinearSystemSolutions},
        {"Number of convergence failures", s.numConvergenceFailures},
        {"Number of convergence successes", s.numConvergenceSuccesses},
        {"Number of error test failures", s.numErrorTestFailures},
        {"Number of error test successes", s.numErrorTestSuccesses},
        {"Number of h decrements", s.numHDecrements},
        {"Number of h increments", s.numHIncrements},
        {"Number of h and order constant", s.numHAndOrderConstant},
    });
}

void OrvOdeDouble::PrintObject() const {
    if (state_ <= OdeState::noProblem) return reportState();
    printPoint("Start point", "t0", plan_.t0, y0_, "y at start point");
    printPoint("Output point", "tOut", plan_.tOut, y_, "y in the output point");
    printPoint("Next Mesh point", "t", step_.t, nordsieck_.solution(), "y in the next mesh point");
    printStatistics();
    OrvPrintToFile("\nOrder used in the last step %d", step_.order);
    OrvPrintToFile("\nOrder in the next step %d", step_.orderInNextStep);
    OrvPrintToFile("\nMaximum order used %d", statistics_.maxOrderUsed);
    OrvPrintToFile("\nValue of h used in the last step %e", step_.hUsed);
    OrvPrintToFile("\nValue of h in next step %e", step_.hInNextStep);
    OrvPrintToFile("\nMaximum value of h %e", statistics_.hMaxUsed);
    OrvPrintToFile("\nMinimum value of h %e", statistics_.hMinUsed);
    OrvPrintToFile("\nCalculation State %d", static_cast<int>(state_));
    OrvPrintToFile("\nComponent With Largest Error %d", GetComponentWithLargestError());
    GetEstimatedErrors().Print("Estimated Errors");
    OrvPause();
}

}  // namespace numlib
