// Descriptive statistics of a vector (location, dispersion, standardised residuals, correlation),
// the same read from a data file, and the element-wise mathematical functions.
#pragma once

#include <string>
#include <type_traits>

#include "numlib/containers/real_vector.h"

namespace numlib {

// A statistic of too few elements is fatal: the locations need one, everything divided by n - 1
// two. The order statistics refuse a NaN element. Results are of the element type; sums are in
// double.

// Location

template <class T>
T Mean(const RealVector<T>& v);

/// The exact median in single precision; in double, above 30000 elements, the median of the medians
/// of consecutive triples (with the leftover elements), reduced until at most 30000 remain.
float Median(const OrvVector& v);
double Median(const OrvVectorDouble& v);
/// The two other medians: the approximating one in single precision (above 10000 elements), the
/// exact one in double.
float ApproximateMedian(const OrvVector& v);
double ExactMedian(const OrvVectorDouble& v);

/// The median of the magnitudes.
template <class T>
T MedianAbs(const RealVector<T>& v);

/// The mean of the sorted elements left after cutting a share of about f / 2 at each end; f = 0
/// gives the mean, f = 1 (or f outside [0, 1]) and fewer than 5 elements the approximating median.
template <class T>
T TrimmedMean(double f, const RealVector<T>& v);

/// The midpoint of the shortest run of n / 2 + 1 consecutive sorted elements; the first of equal
/// runs wins; 0 for an empty vector.
double ShortestHalfMean(const OrvVectorDouble& v);
float ShortestHalfMidpoint(const OrvVector& v);

// Dispersion

/// About the mean, or about c.
template <class T>
T Variance(const RealVector<T>& v);
template <class T>
T Variance(const RealVector<T>& v, std::type_identity_t<T> c);
template <class T>
T StandardDeviation(const RealVector<T>& v);
template <class T>
T StandardDeviation(const RealVector<T>& v, std::type_identity_t<T> c);
/// The standard deviation times OrvStandardDeviationCorrection(n).
template <class T>
T UnbiasedStandardDeviation(const RealVector<T>& v);
template <class T>
T UnbiasedStandardDeviation(const RealVector<T>& v, std::type_identity_t<T> c);

/// 1.4826 times the approximating median of |x(i) - c|, c the approximating median by default.
template <class T>
T Mad(const RealVector<T>& v);
template <class T>
T Mad(const RealVector<T>& v, std::type_identity_t<T> c);
/// (Mad / OrvStandardDeviationCorrection(n))^2.
template <class T>
T RobustVariance(const RealVector<T>& v);
template <class T>
T RobustVariance(const RealVector<T>& v, std::type_identity_t<T> c);

/// A scale from the smallest squared residuals about c (the approximating median by default):
/// they are summed in ascending order up to the first positive one from position h on (from
/// min(n, h) in single precision); with i terms and e = i / n, the root of sum / (i - 1) times
/// 2 (e - 0.5) - 7 (e - 1).
double RobustScale(const OrvVectorDouble& v, int h);
double RobustScale(const OrvVectorDouble& v, int h, double c);
float LeastMedianScale(const OrvVector& v, int h);
float LeastMedianScale(const OrvVector& v, int h, float c);

/// The mean of |x(i) - mean|.
template <class T>
T MeanAbsoluteDeviation(const RealVector<T>& v);
/// |Max - Min|; 0 for an empty vector.
template <class T>
T Range(const RealVector<T>& v);

/// The correlation coefficient; 0, with the warning "norm = 0", when either vector is constant.
template <class T>
T LinearRegressionCoefficient(const RealVector<T>& x, const RealVector<T>& y);

// Standardised residuals: (x(i) - centre) / scale, or 0 where the scale is 0.

/// About the mean, by the standard deviation.
template <class T>
RealVector<T> NormalDeviate(const RealVector<T>& v);
/// The same by the unbiased standard deviation.
template <class T>
RealVector<T> UnbiasedNormalDeviate(const RealVector<T>& v);
template <class T>
RealVector<T> NormalDeviate(const RealVector<T>& v, std::type_identity_t<T> centre,
                            std::type_identity_t<T> scale);
/// About the approximating median, by Mad.
template <class T>
RealVector<T> RobustDeviate(const RealVector<T>& v);
template <class T>
RealVector<T> RobustDeviate(const RealVector<T>& v, std::type_identity_t<T> centre,
                            std::type_identity_t<T> scale) {
    return NormalDeviate(v, centre, scale);
}

// The same statistics of a data file: a count, then as many reals, as OrvVectorDouble::Save
// writes them. The medians work on blocks of 10000 values, never on the whole file; above 10000
// values the result is the median of the medians of the blocks.

double Mean(const std::string& fileName);
double Median(const std::string& fileName);
double Variance(const std::string& fileName);
double Variance(const std::string& fileName, double c);
double Mad(const std::string& fileName);
double Mad(const std::string& fileName, double c);
double RobustVariance(const std::string& fileName);
double RobustVariance(const std::string& fileName, double c);

// Element functions. An argument outside a function's domain, or a double result that overflows,
// is fatal; a float result saturates.

template <class T>
RealVector<T> Sin(const RealVector<T>& v);
template <class T>
RealVector<T> Cos(const RealVector<T>& v);
template <class T>
RealVector<T> Tan(const RealVector<T>& v);
template <class T>
RealVector<T> Asin(const RealVector<T>& v);
template <class T>
RealVector<T> Acos(const RealVector<T>& v);
template <class T>
RealVector<T> Atan(const RealVector<T>& v);
template <class T>
RealVector<T> Sinh(const RealVector<T>& v);
template <class T>
RealVector<T> Cosh(const RealVector<T>& v);
template <class T>
RealVector<T> Tanh(const RealVector<T>& v);
template <class T>
RealVector<T> Sqrt(const RealVector<T>& v);
/// The natural logarithm.
template <class T>
RealVector<T> Log(const RealVector<T>& v);
template <class T>
RealVector<T> Log10(const RealVector<T>& v);
template <class T>
RealVector<T> Exp(const RealVector<T>& v);
/// Each element to the power k, by OrvPowInt.
template <class T>
RealVector<T> Pow(const RealVector<T>& v, int k);

}  // namespace numlib
