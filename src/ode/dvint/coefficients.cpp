// Variable-coefficient Adams and fixed-leading-coefficient BDF methods in Nordsieck form. Time x is
// measured in steps from the end of the step, so that the j-th point before lies at x = -xi(j).
#include "ode/dvint/coefficients.h"

#include <algorithm>
#include <cmath>

#include "ode/polynomials.h"

namespace ode {
namespace {

void setFirstOrderAdams(DVSTATE& s) {
    s.LVEC[0] = s.LVEC[1] = 1;
    s.TESTQ = {.lower = 1, .same = 2, .higher = 12, .increase = 1};
}

// LVEC is the integral of p(x), the product of 1 + x / xi(j) over the last q - 1 points.
void setAdams(DVSTATE& s) {
    const int q = s.ORDER;
    const bool judgesOrder = s.WAITSTEPS == 1;
    Coefficients p{1};
    double span = s.H;
    for (int j = 0; j < q - 1; ++j) {
        if (j == q - 2 && judgesOrder) s.TESTQ.lower = p[j] / (q * stepIntegral(p, j, 1));
        multiplyByLinear(p, j, 1, s.H / span);
        span += s.HPAST[j];
    }

    const double area = stepIntegral(p, q - 1, 0);
    s.LVEC[0] = 1;
    for (int i = 1; i <= q; ++i) s.LVEC[i] = p[i - 1] / (i * area);
    const double xi = span / s.H;
    s.TESTQ.same = xi * area / stepIntegral(p, q - 1, 1);
    s.TESTQ.increase = xi / s.LVEC[q];
    if (judgesOrder) {
        multiplyByLinear(p, q - 1, 1, 1 / xi);
        s.TESTQ.higher = (q + 1) * area / stepIntegral(p, q, 1);
    }
}

/// What the BDF error constants need of the formula.
struct BdfTerms {
    double alpha = -1;     ///< The fixed leading coefficient, -(1 + 1/2 + ... + 1/q).
    double alphaHat = -1;  ///< Its variable counterpart, minus the sum of 1 / xi(j).
    double span = 0;       ///< The length of the q steps that the formula covers.
    double lastRoot = 1;   ///< 1 / xi*, which stands in for 1 / xi(q) to keep alpha fixed.
};

// LVEC is the product of 1 + x / xi(j) over the last q - 1 points, and of 1 + x / xi*.
BdfTerms setBdfPolynomial(DVSTATE& s) {
    const int q = s.ORDER;
    BdfTerms terms{.span = s.H};
    s.LVEC[0] = s.LVEC[1] = 1;
    if (q == 1) return terms;

    for (int j = 2; j < q; ++j) {
        terms.span += s.HPAST[j - 2];
        terms.alpha -= 1.0 / j;
        multiplyByLinear(s.LVEC, j - 1, 1, s.H / terms.span);
    }
    terms.span += s.HPAST[q - 2];
    terms.alpha -= 1.0 / q;
    terms.lastRoot = -s.LVEC[1] - terms.alpha;
    terms.alphaHat = -s.LVEC[1] - s.H / terms.span;
    multiplyByLinear(s.LVEC, q - 1, 1, terms.lastRoot);
    return terms;
}

void setBdf(DVSTATE& s) {
    const int q = s.ORDER;
    const auto [alpha, alphaHat, span, lastRoot] = setBdfPolynomial(s);
    const double inverseXi = s.H / span;
    const double mismatch = 1 - alphaHat + alpha;
    const double amplification = 1 + q * mismatch;
    s.TESTQ.same = std::abs(alpha * amplification / mismatch);
    s.TESTQ.increase = std::abs(amplification / (s.LVEC[q] * inverseXi / lastRoot));
    if (s.WAITSTEPS != 1) return;

    const double lowerAlpha = alpha + 1.0 / q;
    const double lowerMismatch = 1 - (alphaHat + inverseXi) + lowerAlpha;
    s.TESTQ.lower = std::abs(lowerAlpha / lowerMismatch / (lastRoot / s.LVEC[q]));

    const double nextInverseXi = s.H / (span + s.HPAST[q - 1]);
    const double higherAlpha = alpha - 1.0 / (q + 1);
    const double higherMismatch = 1 - (alphaHat - nextInverseXi) + higherAlpha;
    s.TESTQ.higher =
        std::abs(amplification / higherMismatch * nextInverseXi * (q + 2) * higherAlpha);
}

/// x^power times the product of x + xi(j) over the last `points` points.
Coefficients vanishingAtPastPoints(const DVSTATE& s, int power, int points) {
    Coefficients p{};
    p[power] = 1;
    double span = 0;
    for (int j = 0; j < points; ++j) {
        span += s.HPAST[j];
        multiplyByLinear(p, power + j, span / s.HSCALE, 1);
    }
    return p;
}

// Takes away the multiple of a monic polynomial of degree q that cancels the last column. For BDF
// that polynomial leaves the past values alone, for Adams the past derivatives.
void lowerOrder(const DVSTATE& s, History& history) {
    const int q = s.ORDER;
    const bool adams = s.METHOD == Method::adams;
    Coefficients p = vanishingAtPastPoints(s, adams ? 1 : 2, q - 2);
    if (adams) {
        for (int j = q - 1; j >= 2; --j) p[j] = q * p[j - 1] / j;
    }
    for (double& coefficient : p) coefficient = -coefficient;
    history.addMultiples(2, q - 1, p, history[q]);
}

void raiseBdfOrder(const DVSTATE& s, Workspace& work) {
    const int q = s.ORDER;
    double alpha = -1;
    double inverseXiSum = 1;
    double xiProduct = 1;
    double span = s.HSCALE;
    for (int j = 1; j < q; ++j) {
        span += s.HPAST[j];
        const double xi = span / s.HSCALE;
        alpha -= 1.0 / (j + 1);
        inverseXiSum += 1 / xi;
        xiProduct *= xi;
    }
    History& history = work.HIST;
    assignMultiple(history[q + 1], (-alpha - inverseXiSum) / xiProduct, work.lastCORR);
    history.addMultiples(2, q, vanishingAtPastPoints(s, 2, q - 1), history[q + 1]);
}

}  // namespace

void DVSET(DVSTATE& state) {
    if (state.METHOD == Method::bdf) {
        setBdf(state);
    } else if (state.ORDER == 1) {
        setFirstOrderAdams(state);
    } else {
        setAdams(state);
    }
    state.TESTQ.corrector = 0.1 * state.TESTQ.same;
}

void DVJUST(const DVSTATE& state, Workspace& work, int change) {
    if (change < 0) {
        lowerOrder(state, work.HIST);
    } else if (state.METHOD == Method::bdf) {
        raiseBdfOrder(state, work);
    } else {
        std::ranges::fill(work.HIST[state.ORDER + 1], 0.0);
    }
}

}  // namespace ode
