// Step-size rules that depend on measured times.
#include "numlib/ode/solve_costs.h"

namespace numlib {
namespace {

bool solveIsSlow(const SolveCosts& costs) {
    const double solveTime = costs.linearSolveTime.value_or(0);
    return solveTime > 0.1 && solveTime > 3 * costs.systemTime;
}

bool solveDominates(const SolveCosts& costs) {
    const double solveTime = costs.linearSolveTime.value_or(0);
    return solveTime > 1 && solveTime > 100 * costs.systemTime;
}

}  // namespace

SolveCosts::Growth SolveCosts::growthLimits(unsigned numSteps) {
    constexpr int expensiveSolveLimit = 100;
    Growth growth{.worthwhile = systemTime < 0.1 && solveIsSlow(*this) ? 2 : 1.2,
                  .largest = numSteps < 10 ? 1000.0 : (numSteps < 20 ? 10.0 : 2.0)};
    if (solveDominates(*this) && expensiveSolveCount <= expensiveSolveLimit) {
        ++expensiveSolveCount;
        growth.worthwhile = 12;
        if (numSteps > 10) growth.largest = 10;
    }
    return expensiveSolveCount >= expensiveSolveLimit ? Growth{2, 2} : growth;
}

double SolveCosts::extraReduction() const {
    return (systemTime <= 0.1 && solveIsSlow(*this) ? 0.9 : 1) * (solveDominates(*this) ? 0.9 : 1);
}

}  // namespace numlib
