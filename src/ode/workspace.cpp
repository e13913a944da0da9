// The counted evaluations, and the vector operations of both correctors.
#include "ode/workspace.h"

#include <algorithm>

#include "records/floating_point.h"

namespace ode {

void Workspace::evaluate(const Problem& problem, SharedState& state) {
    problem.RHSFUNC(state.TCUR, YVEC, FSAVE);
    ++state.NFEVALS;
}

void Workspace::evaluateAtHistory(const Problem& problem, SharedState& state) {
    std::ranges::copy(HIST[0], YVEC.begin());
    evaluate(problem, state);
}

bool Workspace::buildMatrix(const Problem& problem, SharedState& state, double l) {
    ++state.NJEVALS;
    state.NFEVALS += ITMAT.evaluationsPerBuild();
    return ITMAT.build(problem, {.t = state.TCUR,
                                 .h = state.H,
                                 .l = l,
                                 .y = HIST[0],
                                 .hydot = HIST[1],
                                 .f = FSAVE,
                                 .EWT = EWT});
}

CLONED_PER_INSTRUCTION_SET
void Workspace::correctBy(Values change, double weight) {
    const Values predicted = HIST[0];
#pragma omp simd
    for (std::size_t i = 0; i < change.size(); ++i) {
        CORR[i] += change[i];
        YVEC[i] = predicted[i] + weight * CORR[i];
    }
}

double Workspace::correctionGrowth(double scale) {
    for (std::size_t i = 0; i < CORR.size(); ++i) FSAVE[i] = CORR[i] - scale * lastCORR[i];
    return norm(FSAVE);
}

}  // namespace ode
