// LSINT's state block.
#pragma once

#include <array>

#include "ode/state.h"

namespace ode {

/// Divisors that turn norms into the errors of an order and of its two neighbours.
struct ErrorConstants {
    double lower = 0;
    double same = 0;
    double higher = 0;
};

/// One entry for each order, from 1.
template <typename Entry>
using ByOrder = std::array<Entry, highestAdamsOrder>;

struct LSSTATE : SharedState {
    const ErrorConstants& errorConstants(int order) const { return TESTCOEF[order - 1]; }

    // The method.
    ByOrder<Coefficients> LVECTAB{};
    ByOrder<ErrorConstants> TESTCOEF{};
    Method METHLAST = Method::bdf;  ///< The method that these tables are of.
    double L1LAST = 1;              ///< LVEC[0], the coefficient of h f in the corrector equation.
    double HLAST = 0;               ///< The step size to which the history is scaled.

    // The corrector.
    double CVCOEF = 0;        ///< The share of the allowed error that it may leave.
    double MATCHANGE = 0.3;   ///< The relative change of h l that calls for a new matrix.
    int MATAGE = 20;          ///< The steps for which a matrix serves.
    int MAXCORR = 3;          ///< Iterations allowed in one attempt.
    int MAXCVFAIL = 10;       ///< Failures allowed in one step.
    bool MATCURRENT = false;  ///< Whether the matrix was built for the present attempt.
    bool MATERR = false;      ///< Whether it was singular when built,
    bool SOLVERR = false;     ///< or has become so since.

    // Calls in a row.
    int NBADIN = 0;   ///< With illegal input.
    int NREPEAT = 0;  ///< That started a problem with TOUT = T.
};

}  // namespace ode
