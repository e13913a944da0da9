// Sends each problem type to the iteration that solves it.
#include "equilibrium/elempot/operation.h"

#include "equilibrium/elempot/detonation.h"
#include "equilibrium/elempot/state_iteration.h"

namespace equilibrium {

Solution SJROP(Mixture& mixture, const Problem& problem) {
    mixture.work.monitor.summary("\n\n Start of run monitor output");
    mixture.NSTATE = mixture.NPASSTOT = 0;
    Solution solution;
    try {
        if (problem.IPROB == ProblemType::detonation) {
            solution = SJRCJ(mixture, problem.given, problem.TSTART);
        } else {
            solution.state = SJROPX(mixture, problem.IPROB, problem.given);
        }
    } catch (const Failure& failure) {
        solution.ISTAT = failure.ISTAT;
    }
    mixture.work.monitor.summary("\n\n End of run monitor output\n\n");
    return solution;
}

}  // namespace equilibrium
