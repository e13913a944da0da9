// Gamma and beta functions, and the probability distributions built on them.
// The complete functions are good to about 2e-10, the incomplete ones to about 3e-7.
#pragma once

namespace numlib {

/// ln Gamma(x); the caller ensures x > 0.
double OrvLogGamma(double x);
/// x <= 0 is fatal.
double OrvGamma(double x);
/// ln n!; n < 0 is fatal.
double OrvLogFactorial(int n);
/// The caller ensures a > 0 and b > 0.
double OrvBeta(double a, double b);

/// The binomial coefficient; fatal unless 0 <= k <= n.
double OrvBinomial(int n, int k);
/// The probability of k successes in n trials. Warns and gives 0 unless 0 <= p <= 1.
double OrvBinomial(int n, int k, double p);
/// The probability of k events in time t at rate lambda. Warns and gives 0 unless k >= 0 and
/// 0 < t <= lambda.
double OrvPoisson(double lambda, double t, int k);

/// P(a, x) by its series, and Q(a, x) by its continued fraction; both also deliver ln Gamma(a).
/// Without convergence they warn and give their last estimate.
void OrvGammaSerie(double* result, double a, double x, double* lnGammaA);
void OrvGammaContinueFractions(double* result, double a, double x, double* lnGammaA);

/// The regularized incomplete gamma function and its complement; fatal unless a > 0 and x >= 0.
double OrvIncompleteGammaP(double a, double x);
double OrvIncompleteGammaQ(double a, double x);

/// Lower and upper tail of chi-square with `nu` degrees of freedom.
double OrvChiSquareP(int nu, double chi2);
double OrvChiSquareQ(int nu, double chi2);

double OrvErrorFunction(double x);
double OrvErrorFunctionComplement(double x);
/// Upper tail of the standard normal distribution.
double OrvNormalQ(double x);

/// The regularized incomplete beta function; fatal unless a > 0, b > 0 and 0 <= x <= 1.
double OrvIncompleteBeta(double a, double b, double x);
/// Its continued fraction. Without convergence it warns and gives 0.
double OrvBetaContinuedFractions(double a, double b, double x);

/// The tail of Student's distribution beyond |t|.
double OrvStudentT(int nu, double t);
/// Upper tail, and two-tailed probability, of the variance ratio f.
double OrvFDistributionQ(int nu1, int nu2, double f);
double OrvFDistributionTwoTailed(int nu1, int nu2, double f);

/// The factor 1 / c4(n) that removes the bias of the standard deviation of n >= 1 samples.
double OrvStandardDeviationCorrection(int n);

}  // namespace numlib
