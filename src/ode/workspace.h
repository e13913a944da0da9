// The arrays of one problem.
#pragma once

#include <vector>

#include "ode/history.h"
#include "ode/iteration_matrix.h"
#include "ode/state.h"
#include "ode/weights.h"

namespace ode {

struct Workspace {
    /// 1 is an error as large as the tolerances allow.
    double norm(Values v) const { return VNORM(v, EWT); }

    /// FSAVE = f(TCUR, YVEC).
    void evaluate(const Problem& problem, SharedState& state);

    /// The same after setting YVEC to the first history column.
    void evaluateAtHistory(const Problem& problem, SharedState& state);

    /// Builds ITMAT from a new Jacobian at the predicted state, whose derivative is in FSAVE, for
    /// the method coefficient `l`. Returns false if the matrix is singular.
    [[nodiscard]] bool buildMatrix(const Problem& problem, SharedState& state, double l);

    /// Adds `change` to CORR, and sets YVEC to the prediction plus `weight` times CORR.
    void correctBy(Values change, double weight);

    /// The norm of CORR - `scale` lastCORR, which measures the next higher derivative. Uses FSAVE.
    double correctionGrowth(double scale);

    History HIST;
    IterationMatrix ITMAT;
    std::vector<double> RTOL;      ///< One for each equation,
    std::vector<double> ATOL;      ///< like these.
    std::vector<double> EWT;       ///< Reciprocal error weights.
    std::vector<double> YVEC;      ///< The corrector's iterate.
    std::vector<double> FSAVE;     ///< The right-hand side there; also scratch.
    std::vector<double> CORR;      ///< The step's correction; after it, its local error.
    std::vector<double> lastCORR;  ///< An earlier correction, kept to judge a higher order.
};

}  // namespace ode
