// DVINT's state block.
#pragma once

#include "ode/state.h"

namespace ode {

/// Divisors that turn the norms of corrections into quantities to compare with 1.
struct TestConstants {
    double lower = 0;      ///< For the error that the next lower order would make,
    double same = 0;       ///< the present order,
    double higher = 0;     ///< and the next higher one.
    double corrector = 0;  ///< For the corrector's convergence.
    double increase = 0;   ///< Relates the corrections of two steps, whose difference is needed.
};

struct DVSTATE : SharedState {
    // The method.
    Coefficients HPAST{};  ///< The sizes of the last steps, the latest first.
    TestConstants TESTQ;
    double TQ5SAVE = 0;  ///< `TESTQ.increase` of the step whose correction was kept.
    double L1INV = 0;    ///< 1 / LVEC[1], the coefficient of h f in the corrector equation.
    double RL1PREV = 1;  ///< L1INV of the previous attempt.
    double HSCALE = 0;   ///< The step size to which the history is scaled.

    // The next step.
    double HNEXT = 0;
    int ORDNEXT = 1;
    double HRATIO = 1;           ///< Its size over HSCALE.
    bool HCHANGE = false;        ///< Whether it differs from the last in size or order.
    bool HCUT = false;           ///< Whether the driver has shortened H so as not to pass TCRIT.
    double sameOrderRatio = 0;   ///< Two candidates for HRATIO, kept in case the caller
    double lowerOrderRatio = 0;  ///< lowers MAXORD.

    // The corrector.
    double CORRNORM = 0;      ///< The norm of its last converged correction.
    double RCDEV = 0;         ///< |HL1RATIO - 1|
    double JACRCTOL = 0.2;    ///< With RCDEV below this, a failure is blamed on the Jacobian.
    int JACAGE = 50;          ///< The steps for which a saved Jacobian serves.
    int NSTJAC = 0;           ///< NSTEPS when the Jacobian was evaluated.
    bool JACCURRENT = false;  ///< Whether that was for the present attempt.

    // Counts since the start of the problem.
    int NLUDEC = 0;    ///< LU factorizations.
    int NNLITER = 0;   ///< Chord iterations.
    int NCVFAIL = 0;   ///< Failures of the corrector.
    int NERRFAIL = 0;  ///< Failures of the error test.
};

}  // namespace ode
