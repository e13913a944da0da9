// Gamma and beta functions, and the probability distributions built on them.
#include "numlib/core/special_functions.h"

#include <array>
#include <cmath>
#include <numbers>

#include "numlib/core/errors.h"
#include "numlib/core/scalar_functions.h"

namespace numlib {
namespace {

constexpr int ITMAX = 1000;
constexpr double EPS = 3e-7;

/// Lanczos's six-term approximation of the gamma function.
constexpr std::array lanczosCoefficients{76.18009173,  -86.50532033,  24.01409822,
                                         -1.231739516, 0.00120858003, -5.36382e-06};
constexpr double sqrtTwoPi = 2.50662827465;

bool hasSettled(double change, double value) {
    return std::abs(change) < EPS * std::abs(value);
}

/// x^a exp(-x) / Gamma(a), the factor in front of both expansions of the incomplete gamma function.
double gammaPrefactor(double a, double x, double lnGammaA) {
    return std::exp(-x + a * std::log(x) - lnGammaA);
}

/// The last two convergents of a continued fraction, by the forward (Wallis) recurrence.
class Convergents {
public:
    /// Starts from the convergents previousNumerator / previousDenominator and 1 / denominator.
    Convergents(double previousNumerator, double previousDenominator, double denominator)
        : previous_{previousNumerator, previousDenominator}, current_{1.0, denominator} {}

    /// Continues the fraction by a / b.
    void extend(double a, double b) {
        const Ratio next{b * current_.numerator + a * previous_.numerator,
                         b * current_.denominator + a * previous_.denominator};
        previous_ = current_;
        current_ = next;
    }

    bool hasValue() const { return current_.denominator != 0.0; }

    /// The current convergent. Both are rescaled by its denominator, lest they overflow.
    double normalize() {
        const double scale = current_.denominator;
        previous_ = {previous_.numerator / scale, previous_.denominator / scale};
        current_ = {current_.numerator / scale, 1.0};
        return current_.numerator;
    }

private:
    struct Ratio {
        double numerator;
        double denominator;
    };
    Ratio previous_;
    Ratio current_;
};

/// Extends `fraction` by addPair(i), for i = 1, 2, ..., until `value` settles; tells if it did.
template <class AddPair>
bool converge(Convergents& fraction, double& value, AddPair addPair) {
    for (int i = 1; i <= ITMAX; ++i) {
        addPair(i);
        if (!fraction.hasValue()) continue;
        const double previous = value;
        value = fraction.normalize();
        if (hasSettled(value - previous, value)) return true;
    }
    return false;
}

struct GammaTails {
    double lower;
    double upper;
};

/// P and Q, by whichever expansion converges faster. `name` is the function that was asked.
GammaTails incompleteGamma(double a, double x, const char* name) {
    if (x < 0.0 || a <= 0.0) OrvFatalError("Invalid argument in %s function", name);
    double tail = 0.0;
    double lnGammaA = 0.0;
    if (x < a + 1.0) {
        OrvGammaSerie(&tail, a, x, &lnGammaA);
        return {tail, 1.0 - tail};
    }
    OrvGammaContinueFractions(&tail, a, x, &lnGammaA);
    return {1.0 - tail, tail};
}

double logBeta(double a, double b) {
    return OrvLogGamma(a) + OrvLogGamma(b) - OrvLogGamma(a + b);
}

/// x^n for which x^0 is 1 even at x = 0.
double powerOrOne(double x, int n) {
    return n == 0 ? 1.0 : OrvPowInt(x, n);
}

double zeroAfterWarning(const char* text) {
    OrvWarningMessage("%s", text);
    return 0.0;
}

}  // namespace

double OrvLogGamma(double x) {
    double series = 1.0;
    for (int j = 0; j < std::ssize(lanczosCoefficients); ++j) {
        series += lanczosCoefficients[j] / (x + j);
    }
    const double shifted = x + 4.5;
    return std::log(sqrtTwoPi * series) - (shifted - (x - 0.5) * std::log(shifted));
}

double OrvGamma(double x) {
    if (x <= 0.0) OrvFatalError("OrvGamma requires positive argument");
    return std::exp(OrvLogGamma(x));
}

double OrvLogFactorial(int n) {
    if (n < 0) OrvFatalError("OrvLogFactorial requires positive argument");
    return n <= 1 ? 0.0 : OrvLogGamma(n + 1.0);
}

double OrvBeta(double a, double b) {
    return std::exp(logBeta(a, b));
}

double OrvBinomial(int n, int k) {
    if (n < 0 || k < 0) OrvFatalError("OrvBinomial requires positive argument");
    if (k > n) OrvFatalError("OrvBinomial(n,k) requires k <= n");
    return std::floor(0.5 +
                      std::exp(OrvLogFactorial(n) - OrvLogFactorial(k) - OrvLogFactorial(n - k)));
}

double OrvBinomial(int n, int k, double p) {
    if (p < 0.0 || p > 1.0) return zeroAfterWarning("p must be 0 <= p <= 1.");
    const double coefficient = OrvBinomial(n, k);
    return coefficient * powerOrOne(p, k) * powerOrOne(1.0 - p, n - k);
}

double OrvPoisson(double lambda, double t, int k) {
    if (k < 0) return zeroAfterWarning("k < 0");
    if (t > lambda) return zeroAfterWarning("t >= lambda");
    if (t <= 0.0) return zeroAfterWarning("t and lambda must be > 0");
    // In logarithms, because (lambda t)^k alone may overflow.
    return std::exp(k * (std::log(lambda) + std::log(t)) - lambda * t - OrvLogFactorial(k));
}

void OrvGammaSerie(double* result, double a, double x, double* lnGammaA) {
    if (x < 0.0) OrvFatalError("x less then 0 in function OrvGammaSerie");
    if (a <= 0.0 && x != 0.0) OrvFatalError("a must be positive in function OrvGammaSerie");
    *lnGammaA = OrvLogGamma(a);
    *result = 0.0;
    if (x == 0.0) return;
    double term = 1.0 / a;
    double sum = term;
    for (int i = 1; i <= ITMAX && !hasSettled(term, sum); ++i) {
        term *= x / (a + i);
        sum += term;
    }
    if (!hasSettled(term, sum)) {
        OrvWarningMessage(
            "Either the value of a is too large or is ITMAX to small in function OrvGammaSerie");
    }
    *result = sum * gammaPrefactor(a, x, *lnGammaA);
}

void OrvGammaContinueFractions(double* result, double a, double x, double* lnGammaA) {
    *lnGammaA = OrvLogGamma(a);
    // 1/(x+) (1-a)/(1+) 1/(x+) (2-a)/(1+) 2/(x+) ...
    Convergents fraction(0.0, 1.0, x);
    double value = 0.0;
    const bool converged = converge(fraction, value, [&](int i) {
        fraction.extend(i - a, 1.0);
        fraction.extend(i, x);
    });
    if (!converged) {
        OrvWarningMessage(
            "Either the value of a is too large or ITMAX is to small in function "
            "OrvGammaContinueFractions");
    }
    *result = value * gammaPrefactor(a, x, *lnGammaA);
}

double OrvIncompleteGammaP(double a, double x) {
    return incompleteGamma(a, x, "OrvIncompleteGammaP").lower;
}

double OrvIncompleteGammaQ(double a, double x) {
    return incompleteGamma(a, x, "OrvIncompleteGammaQ").upper;
}

double OrvChiSquareP(int nu, double chi2) {
    return OrvIncompleteGammaP(0.5 * nu, 0.5 * chi2);
}

double OrvChiSquareQ(int nu, double chi2) {
    return OrvIncompleteGammaQ(0.5 * nu, 0.5 * chi2);
}

double OrvErrorFunction(double x) {
    const double magnitude = OrvIncompleteGammaP(0.5, x * x);
    return x >= 0.0 ? magnitude : -magnitude;
}

double OrvErrorFunctionComplement(double x) {
    return x >= 0.0 ? OrvIncompleteGammaQ(0.5, x * x) : 1.0 - OrvErrorFunction(x);
}

double OrvNormalQ(double x) {
    return 0.5 * OrvErrorFunctionComplement(x / std::numbers::sqrt2);
}

double OrvIncompleteBeta(double a, double b, double x) {
    if (a <= 0.0) OrvFatalError("Bad a in function OrvIncompleteBeta");
    if (b <= 0.0) OrvFatalError("Bad b in function OrvIncompleteBeta");
    if (x < 0.0 || x > 1.0) OrvFatalError("Bad x in function OrvIncompleteBeta");
    if (x == 0.0 || x == 1.0) return x;
    const double prefactor = std::exp(a * std::log(x) + b * std::log(1.0 - x) - logBeta(a, b));
    if (x < (a + 1.0) / (a + b + 2.0)) return prefactor * OrvBetaContinuedFractions(a, b, x) / a;
    return 1.0 - prefactor * OrvBetaContinuedFractions(b, a, 1.0 - x) / b;
}

double OrvBetaContinuedFractions(double a, double b, double x) {
    // 1/(1+) d1/(1+) d2/(1+) ..., whose even and odd terms follow different formulas.
    const auto oddTerm = [=](int m) {
        return -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1.0));
    };
    const auto evenTerm = [=](int m) {
        return m * (b - m) * x / ((a + 2 * m - 1.0) * (a + 2 * m));
    };
    Convergents fraction(1.0, 1.0, 1.0 - (a + b) * x / (a + 1.0));
    double value = 1.0;
    const bool converged = converge(fraction, value, [&](int m) {
        fraction.extend(evenTerm(m), 1.0);
        fraction.extend(oddTerm(m), 1.0);
    });
    if (converged) return value;
    return zeroAfterWarning(
        "a or b too big or is ITMAX to small in function OrvBetaContinuedFractions");
}

double OrvStudentT(int nu, double t) {
    return 0.5 * OrvIncompleteBeta(0.5 * nu, 0.5, nu / (nu + t * t));
}

double OrvFDistributionQ(int nu1, int nu2, double f) {
    return OrvIncompleteBeta(0.5 * nu2, 0.5 * nu1, nu2 / (nu2 + nu1 * f));
}

double OrvFDistributionTwoTailed(int nu1, int nu2, double f) {
    if (f == 0.0) return 1.0;
    const double p =
        2.0 * (f > 1.0 ? OrvFDistributionQ(nu1, nu2, f) : OrvFDistributionQ(nu2, nu1, 1.0 / f));
    return p > 1.0 ? 2.0 - p : p;
}

double OrvStandardDeviationCorrection(int n) {
    if (n == 1) return 1.0;
    const double gammaRatio = std::exp(OrvLogGamma(0.5 * n) - OrvLogGamma(0.5 * (n - 1)));
    return 1.0 / (std::sqrt(2.0 / (n - 1)) * gammaRatio);
}

}  // namespace numlib
