// The reports of the nonlinear solver.
#include <initializer_list>
#include <utility>

#include "numlib/nonlinear/nonlinear_system.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

const char* textOf(NlsState state) {
    using enum NlsState;
    switch (state) {
        case notStarted: return "\nStart conditions";
        case searching: return "\nThe maximum number of functions calls has been performed";
        case newtonConverged: return "\nThe Newton correction has reached the required precision";
        case quasiNewtonConverged:
            return "\nThe Quasi Newton correction has reached the required precision";
        case phiNewConverged:
            return "\nThe Objective function phiNew has reached the required precision";
        case phiWConverged:
            return "\nThe Objective function phiW has reached the required precision";
        case dubious:
            return "\nThe Objective function phiNew has reached the required precision,"
                   "\nBUT THE SOLUTION IS DUBIOUS,"
                   "\nsince the functions' residuals are highly unbalanced.";
        case newtonLimit:
            return "\nThe search has been stopped "
                   "\nbecause the number of Newton calls has reached its maximum value";
        case failed: return "\nIt has been impossible to reach the solution";
        case stopped: return "\nThe search has been stopped";
        case gaveUp: return "\nIt has been impossible to reach the solution in Restart";
        case notInitialized: break;
    }
    return "\nThe object is not initialized";
}

void printVectors(std::initializer_list<std::pair<const char*, const OrvVectorDouble&>> vectors) {
    for (const auto& [caption, vector] : vectors) {
        vector.Print("%s", caption);
        OrvPause();
    }
}

}  // namespace

void OrvNonLinearSystemDouble::printStatistics() const {
    const NlsStatistics& s = statistics_;
    const std::pair<const char*, int> counters[] = {
        {"Number of system evaluations in this call", s.numSystemEvaluationsInCall},
        {"Total number of system evaluations", s.numSystemEvaluations},
        {"Number of system evaluations in monodimensional search", s.numMonoEvaluations},
        {"Number of system evaluations for monodimensional gradient search",
         s.numMonoGradientEvaluations},
        {"Number of system evaluations for numerical Jacobian",
         numVariables() * s.numNumericalJacobians},
        {"Number of Newton method applications", s.numNewton},
        {"Number of Quasi Newton method applications", s.numQuasiNewton},
        {"Number of analytical Jacobian evaluations", s.numAnalyticalJacobians},
        {"Number of numerical Jacobian evaluations", s.numNumericalJacobians},
        {"Number of Gradient searches", s.numGradientSearches},
        {"Number of Gauss factorizations", s.numGaussFactorizations},
        {"Number of LQ factorizations", s.numLQFactorizations},
        {"Number of linear system solutions", s.numLinearSolutions},
    };
    for (const auto& [what, count] : counters) OrvPrintToFile("\n%s %d", what, count);
    OrvPause();
}

void OrvNonLinearSystemDouble::PrintObject() const {
    if (state_ < NlsState::notStarted) return OrvPrintErrorState();
    const records::MaskedFloatingPointFaults masked;
    const Point& best = bestPoint();
    printVectors({{"Starting point", xStart_}, {"f values in starting point", fStart_}});
    printStatistics();
    printVectors(
        {{"x Solution", best.x}, {"f Solution", best.f}, {"Weights in PH", equationWeights_}});
    OrvPrintToFile("\n\nnlsCalculationState %d%s", static_cast<int>(state_), textOf(state_));

    const double residual = best.f.MaxAbs();
    if (residual > 0.001 && state_ != NlsState::dubious) {
        OrvPrintToFile("\nTHE SOLUTION IS DUBIOUS\nsince some functions' residuals are large: %e",
                       residual);
        if (isConverged(state_)) state_ = NlsState::dubious;
    }
    OrvPause();
}

void OrvNonLinearSystemDouble::OrvPrintErrorState() const {
    OrvPrintToFile("%s", classText);
    if (state_ < NlsState::notStarted) OrvWarningMessage("%s", textOf(state_));
    if (state_ == NlsState::failed) {
        const Point& best = bestPoint();
        printVectors({{"x Best Values", best.x},
                      {"f Best Values", best.f},
                      {"Weights in PH", equationWeights_}});
    }
    OrvPrintToFile("\n");
}

}  // namespace numlib
