// The Adams and BDF methods for equal steps, in Nordsieck form with the coefficient 1 for h y'.
#include "ode/lsint/coefficients.h"

#include "ode/polynomials.h"

namespace ode {
namespace {

// The coefficients of order q are those of the integral of (x + 1) ... (x + q - 1) from -1.
void tabulateAdams(ByOrder<Coefficients>& LVECTAB, ByOrder<ErrorConstants>& TESTCOEF) {
    TESTCOEF = {};
    Coefficients p{1};
    double factorial = 1;  // (q - 1)!
    for (int q = 1; q <= highestAdamsOrder; ++q) {
        Coefficients& l = LVECTAB[q - 1];
        l[0] = stepIntegral(p, q - 1, 0) / factorial;
        for (int i = 1; i <= q; ++i) l[i] = p[i - 1] / (i * factorial);

        factorial *= q;
        const double constant = factorial / stepIntegral(p, q - 1, 1);
        TESTCOEF[q - 1].same = constant;
        if (q > 1) TESTCOEF[q - 2].higher = constant;
        if (q < highestAdamsOrder) TESTCOEF[q].lower = constant / (factorial * (q + 1));
        multiplyByLinear(p, q - 1, q, 1);
    }
}

// The coefficients of order q are those of (x + 1) ... (x + q).
void tabulateBdf(ByOrder<Coefficients>& LVECTAB, ByOrder<ErrorConstants>& TESTCOEF) {
    Coefficients p{1};
    double factorial = 1;  // (q - 1)!
    for (int q = 1; q <= highestBdfOrder; ++q) {
        multiplyByLinear(p, q - 1, q, 1);
        Coefficients& l = LVECTAB[q - 1];
        for (int i = 0; i <= q; ++i) l[i] = p[i] / p[1];
        TESTCOEF[q - 1] = {
            .lower = 1 / factorial, .same = (q + 1) / l[0], .higher = (q + 2) / l[0]};
        factorial *= q;
    }
}

}  // namespace

void CFODE(Method method, ByOrder<Coefficients>& LVECTAB, ByOrder<ErrorConstants>& TESTCOEF) {
    if (method == Method::bdf) {
        tabulateBdf(LVECTAB, TESTCOEF);
    } else {
        tabulateAdams(LVECTAB, TESTCOEF);
    }
}

}  // namespace ode
