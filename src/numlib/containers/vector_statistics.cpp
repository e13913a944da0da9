// Descriptive statistics of vectors and data files, the statistics report, element functions.
#include "numlib/containers/vector_statistics.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "numlib/containers/container_file.h"
#include "numlib/containers/ordering.h"
#include "numlib/core/array_kernels.h"
#include "numlib/core/constants.h"
#include "numlib/core/scalar_functions.h"
#include "numlib/core/special_functions.h"
#include "records/floating_point.h"
#include "records/numbers.h"

namespace numlib {
namespace {

/// Turns a median of absolute deviations into an estimate of the standard deviation.
constexpr double madFactor = 1.4826;

template <class T>
struct StatisticsTraits;

template <>
struct StatisticsTraits<double> {
    /// The approximating median works on triples above this many elements.
    static constexpr int exactMedianLimit = 30000;
    /// Whether the robust scale may stop before position h when h exceeds n.
    static constexpr bool scaleStopsAtSize = false;
    static constexpr const char* robustScaleLabel = "RobustScale";
    static constexpr const char* reportLabel = "OrvVectorDoubleStatistics";
};

template <>
struct StatisticsTraits<float> {
    static constexpr int exactMedianLimit = 10000;
    static constexpr bool scaleStopsAtSize = true;
    static constexpr const char* robustScaleLabel = "LeastMedianScale";
    static constexpr const char* reportLabel = "OrvVectorStatistics";
};

/// The block length of the file medians.
constexpr int fileBlock = 10000;

template <class T>
void requireSize(const RealVector<T>& v, int least, const char* label) {
    if (v.Size() < least) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, label);
    }
}

/// Ordered comparisons would trap on a NaN.
template <class T>
void requireNumbers(const RealVector<T>& v, const char* label) {
    for (const T x : v.elements()) {
        if (std::isnan(x)) {
            OrvFatalError("%s\nNaN element\n%s%s", VectorTraits<T>::classText, kind::function,
                          label);
        }
    }
}

template <class T>
RealVector<T> sortedCopy(const RealVector<T>& v, const char* label) {
    requireSize(v, 1, label);
    requireNumbers(v, label);
    RealVector<T> sorted = v;
    Sort(&sorted);
    return sorted;
}

/// The middle of a sorted vector, or the mean of its two middle elements.
template <class T>
T middleOf(const RealVector<T>& sorted) {
    const int n = sorted.Size();
    if (n % 2 == 1) return sorted[n / 2 + 1];
    return narrowTo<T>(std::midpoint(double{sorted[n / 2]}, double{sorted[n / 2 + 1]}));
}

template <class T>
T exactMedian(const RealVector<T>& v, const char* label) {
    return middleOf(sortedCopy(v, label));
}

template <class T>
T middleOfThree(T a, T b, T c) {
    if (a >= b) return a < c ? a : b < c ? c : b;
    return a >= c ? a : b < c ? b : c;
}

/// Exact up to the type's limit; above it, the approximating median of the medians of the
/// consecutive triples followed by the n mod 3 elements left over.
template <class T>
T approximateMedian(const RealVector<T>& v, const char* label) {
    const int n = v.Size();
    if (n <= StatisticsTraits<T>::exactMedianLimit) return exactMedian(v, label);
    requireNumbers(v, label);
    RealVector<T> reduced(uninitialized, n / 3 + n % 3);
    for (int i = 1; i <= n / 3; ++i)
        reduced[i] = middleOfThree(v[3 * i - 2], v[3 * i - 1], v[3 * i]);
    for (int i = 1; i <= n % 3; ++i) reduced[n / 3 + i] = v[n - n % 3 + i];
    return approximateMedian(reduced, label);
}

template <class T>
RealVector<T> deviations(const RealVector<T>& v, double c, bool magnitudes) {
    RealVector<T> result(uninitialized, v.Size());
    for (int i = 1; i <= v.Size(); ++i) {
        const double d = v[i] - c;
        result[i] = narrowTo<T>(magnitudes ? std::abs(d) : d);
    }
    return result;
}

template <class T>
T shortestHalf(const RealVector<T>& v) {
    const int n = v.Size();
    if (n < 1) return 0;
    const RealVector<T> s = sortedCopy(v, "ShortestHalf");
    // Every run of h consecutive elements, from the first.
    const int h = n / 2 + 1;
    int best = 1;
    for (int i = 2; i + h - 1 <= n; ++i) {
        if (double{s[i + h - 1]} - s[i] < double{s[best + h - 1]} - s[best]) best = i;
    }
    return narrowTo<T>(std::midpoint(double{s[best]}, double{s[best + h - 1]}));
}

/// (x(i) - centre) g for every element.
template <class T>
RealVector<T> scaled(const RealVector<T>& v, double centre, double g) {
    RealVector<T> result(uninitialized, v.Size());
    for (int i = 1; i <= v.Size(); ++i) result[i] = narrowTo<T>((v[i] - centre) * g);
    return result;
}

/// 1 / scale as the element type holds it, or 0.
template <class T>
double reciprocal(double scale) {
    return scale == 0 ? 0 : double{narrowTo<T>(1 / scale)};
}

/// A sum as value x 2^exponent, which may lie beyond the range of doubles.
struct ScaledSum {
    double value = 0;
    int exponent = 0;

    /// The sum divided by d, an infinity only where that lies beyond the range.
    double over(double d) const { return std::ldexp(value / d, exponent); }
    /// The square root of the sum divided by d, for a sum of squares, whose exponent is even.
    double rootOver(double d) const { return std::ldexp(std::sqrt(value / d), exponent / 2); }
};

/// The sum of term(x, 1) over the values that `forEach` visits, in their order, as a plain loop
/// forms it. Where that sum overflows although every value and `centre` are finite, the values
/// are visited again and the terms formed from them and the centre scaled by the power of two s
/// that brings the largest of their magnitudes below 1, so that no term exceeds 4: term(x, s) must
/// be s^degree term(x, 1), as x s and (x s - c s)^2 are. Scaling by s is exact but for values that
/// it takes below the smallest normal double, far below the last digit of such a sum.
template <class ForEach, class Term>
ScaledSum sumOf(ForEach&& forEach, const Term& term, int degree, double centre = 0) {
    double sum = 0;
    double largest = std::abs(centre);
    bool finite = std::isfinite(centre);
    {
        const records::MaskedFloatingPointFaults overflowIsTestedBelow;
        forEach([&](double x) {
            sum += term(x, 1.0);
            largest = std::max(largest, std::abs(x));
            finite = finite && std::isfinite(x);
        });
    }
    if (std::isfinite(sum) || !finite) return {sum, 0};
    const int exponent = std::ilogb(largest) + 1;
    const double s = std::ldexp(1.0, -exponent);
    double scaled = 0;
    forEach([&](double x) { scaled += term(x, s); });
    return {scaled, degree * exponent};
}

/// Visits the elements of a vector, or some of them, in order.
template <class T>
auto eachOf(std::span<const T> elements) {
    return [elements](auto visit) {
        for (const T x : elements) visit(double{x});
    };
}

constexpr auto value = [](double x, double s) { return x * s; };

/// (x - c)^2 and |x - c|, from x and c scaled by s.
auto squaredDistanceFrom(double c) {
    return [c](double x, double s) {
        const double d = x * s - c * s;
        return d * d;
    };
}
auto distanceFrom(double c) {
    return [c](double x, double s) { return std::abs(x * s - c * s); };
}

/// A vector and a centre scaled by 2^-shift.
template <class T>
struct ScaledCopy {
    RealVector<T> values;
    T centre;
    int shift;
};

/// v and c scaled by 2^-shift.
template <class T>
ScaledCopy<T> scaledBy(const RealVector<T>& v, double c, int shift) {
    ScaledCopy<T> copy{RealVector<T>(uninitialized, v.Size()),
                       static_cast<T>(std::ldexp(c, -shift)), shift};
    for (int i = 1; i <= v.Size(); ++i) {
        copy.values[i] = static_cast<T>(std::ldexp(double{v[i]}, -shift));
    }
    return copy;
}

/// v and c scaled by the power of two 2^-shift (shift >= 0) that brings the largest of their
/// magnitudes below `bound`, itself a power of two; none where one of them is not finite.
/// Scaling is exact but for values that it takes below the smallest normal number, which counted
/// for nothing beside the largest.
template <class T>
std::optional<ScaledCopy<T>> scaledCopy(const RealVector<T>& v, double c, double bound) {
    if (!std::isfinite(c)) return std::nullopt;
    double largest = std::abs(c);
    for (const T x : v.elements()) {
        if (!std::isfinite(x)) return std::nullopt;
        largest = std::max(largest, double{std::abs(x)});
    }
    return scaledBy(v, c, largest >= bound ? std::ilogb(largest) - std::ilogb(bound) + 1 : 0);
}

/// 2^e, for a normal power of two, without a call.
constexpr double powerOfTwo(int e) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
}

/// The magnitude of the elements and the centre up to which neither a deviation x(i) - c of n
/// elements nor the root of the sum of their squares can leave the range of T: 2^(top - 2) over
/// sqrt(n), rounded down to a power of two.
template <class T>
double deviationBound(int n) {
    const int rootOfN = (std::bit_width(static_cast<unsigned>(n)) + 1) / 2;
    return powerOfTwo(std::numeric_limits<T>::max_exponent - 3 - rootOfN);
}

/// Whether c and every element lie below `bound`, a power of two, in magnitude; a NaN does not.
/// Judged on the bits of the elements (the high word of a double), in a loop without branches.
template <class T>
bool allBelow(const RealVector<T>& v, double c, double bound) {
    if (!std::isless(std::abs(c), bound)) return false;
    const auto high = [](T x) {
        if constexpr (std::same_as<T, float>) {
            return std::bit_cast<std::uint32_t>(x) & 0x7FFF'FFFFU;
        } else {
            return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(x) >> 32) & 0x7FFF'FFFFU;
        }
    };
    const std::uint32_t limit = high(static_cast<T>(bound));
    std::uint32_t beyond = 0;
    for (const T x : v.elements()) beyond |= static_cast<std::uint32_t>(high(x) >= limit);
    return beyond == 0;
}

/// The root of the sum of the squares of x(i) - c over n - 1.
template <class T>
T plainDeviation(const RealVector<T>& v, double c) {
    const RealVector<T> d = deviations(v, c, false);
    return narrowTo<T>(SqrtSumSqr(d.Size(), d.GetHandle()) / std::sqrt(v.Size() - 1.0));
}

/// 1.4826 times the approximating median of |x(i) - c|.
template <class T>
T plainMad(const RealVector<T>& v, double c) {
    return narrowTo<T>(madFactor * approximateMedian(deviations(v, c, true), "Mad"));
}

/// The plain deviation; none where an element or the centre reaches `bound` in magnitude.
template <class T>
std::optional<T> deviationWithin(const RealVector<T>& v, double c, double bound) {
    if (!allBelow(v, c, bound)) return std::nullopt;
    return plainDeviation(v, c);
}

/// The plain Mad; none where an element or the centre reaches `bound` in magnitude.
template <class T>
std::optional<T> madWithin(const RealVector<T>& v, double c, double bound) {
    if (!allBelow(v, c, bound)) return std::nullopt;
    return plainMad(v, c);
}

/// Half the largest power of two of T: no difference of two numbers up to it leaves the range.
template <class T>
constexpr double halfRange() {
    return powerOfTwo(std::numeric_limits<T>::max_exponent - 2);
}

/// The magnitude below which a square falls below the smallest normal number of T.
template <class T>
constexpr double smallestSquared() {
    return powerOfTwo((std::numeric_limits<T>::min_exponent - 1) / 2);
}

/// Whether norms nx and ny of deviations, both positive, lie below the smallest normal number of
/// T, or their product below that of double: the products of the deviations, or the norms as T
/// holds them, lose their digits or vanish.
template <class T>
bool belowNormal(double nx, double ny) {
    constexpr double least = std::numeric_limits<T>::min();
    return std::isgreater(nx, 0) && std::isgreater(ny, 0) &&
           (nx < least || ny < least ||
            std::ilogb(nx) + std::ilogb(ny) < std::numeric_limits<double>::min_exponent - 1);
}

/// The standard deviation about c. Near the largest value a deviation, or the root of the sum of
/// their squares, can leave the range although the result does not: that of the values and c
/// scaled by a power of two is scaled back.
template <class T>
T standardDeviation(const RealVector<T>& v, double c) {
    const double bound = deviationBound<T>(v.Size());
    if (const std::optional<T> s = deviationWithin(v, c, bound)) return *s;
    const std::optional<ScaledCopy<T>> w = scaledCopy(v, c, bound);
    if (!w) return plainDeviation(v, c);
    const double s = *deviationWithin(w->values, w->centre, bound);
    return narrowTo<T>(std::ldexp(s, w->shift));
}

/// The scale from the smallest squares of the residuals about c. The magnitudes of the residuals
/// are sorted, which orders their squares. A square beyond the float range is kept in double rather
/// than saturated, and a sum beyond the double range is formed scaled. A residual beyond the range
/// of T from values and a centre within it is that of the values and c scaled by a power of two,
/// whose scale is scaled back.
template <class T>
T robustScale(const RealVector<T>& v, int h, T c) {
    const char* const label = StatisticsTraits<T>::robustScaleLabel;
    requireSize(v, 1, label);
    const int n = v.Size();
    RealVector<T> r;
    const auto square = [](T x) { return narrowTo<T>(double{x} * x); };
    const int stop = StatisticsTraits<T>::scaleStopsAtSize ? std::min(n, h) : h;
    int i = 1;
    bool beyond = false;
    {
        const records::MaskedFloatingPointFaults overflowIsTestedBelow;
        r = deviations(v, c, true);
        requireNumbers(r, label);
        Sort(&r);
        while (i <= n && !(i >= stop && square(r[i]) > 0)) ++i;
        beyond = square(r[std::min(i, n)]) >= std::numeric_limits<T>::max();
    }
    if (r[n] >= std::numeric_limits<T>::max()) {
        if (const std::optional<ScaledCopy<T>> w = scaledCopy(v, c, halfRange<T>())) {
            const double scale = robustScale(w->values, h, w->centre);
            return narrowTo<T>(std::ldexp(scale, w->shift));
        }
    }
    // Where the squares fall below the smallest normal number of T they lose their digits or
    // vanish: the scale is that of the values and c scaled up by a power of two, scaled back.
    if (r[n] > 0 && r[std::min(i, n)] < smallestSquared<T>()) {
        double largest = std::abs(c);
        for (const T x : v.elements()) largest = std::max(largest, double{std::abs(x)});
        const int shift = std::isfinite(largest) ? std::ilogb(largest) + 1 : 0;
        if (shift < 0) {
            const ScaledCopy<T> w = scaledBy(v, c, shift);
            return narrowTo<T>(std::ldexp(double{robustScale(w.values, h, w.centre)}, shift));
        }
    }
    if (i < 2) fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, label);
    const auto squares = [beyond](double x, double s) {
        const double d = x * s;
        return beyond ? d * d : double{narrowTo<T>(d * d)};
    };
    const std::span<const T> summed = r.elements().first(std::min(i, n));
    const ScaledSum sum = sumOf(eachOf(summed), squares, 2);
    const double e = static_cast<double>(i) / n;
    return narrowTo<T>(sum.rootOver(i - 1) * ((e - 0.5) * 2 - (e - 1) * 7));
}

}  // namespace

// Location

template <class T>
T Mean(const RealVector<T>& v) {
    requireSize(v, 1, "Mean");
    return narrowTo<T>(sumOf(eachOf(v.elements()), value, 1).over(v.Size()));
}

float Median(const OrvVector& v) {
    return exactMedian(v, "Median");
}

double Median(const OrvVectorDouble& v) {
    return approximateMedian(v, "Median");
}

float ApproximateMedian(const OrvVector& v) {
    return approximateMedian(v, "ApproximateMedian");
}

double ExactMedian(const OrvVectorDouble& v) {
    return exactMedian(v, "ExactMedian");
}

template <class T>
T MedianAbs(const RealVector<T>& v) {
    return exactMedian(deviations(v, 0, true), "MedianAbs");
}

template <class T>
T TrimmedMean(double f, const RealVector<T>& v) {
    if (std::isnan(f) || f < 0 || f > 1) f = 1;
    if (f == 0) return Mean(v);
    const int n = v.Size();
    if (f == 1 || n <= 4) return approximateMedian(v, "TrimmedMean");
    const RealVector<T> s = sortedCopy(v, "TrimmedMean");
    const int h = n / 2;
    const int k = std::clamp(static_cast<int>(f * h) + 1, 2, h);
    const int count = n - 2 * k + 2;
    const std::span<const T> middle = s.elements().subspan(k - 1, count);
    return narrowTo<T>(sumOf(eachOf(middle), value, 1).over(count));
}

double ShortestHalfMean(const OrvVectorDouble& v) {
    return shortestHalf(v);
}

float ShortestHalfMidpoint(const OrvVector& v) {
    return shortestHalf(v);
}

// Dispersion

template <class T>
T Variance(const RealVector<T>& v, std::type_identity_t<T> c) {
    requireSize(v, 2, "Variance");
    const ScaledSum sum = sumOf(eachOf(v.elements()), squaredDistanceFrom(c), 2, c);
    return narrowTo<T>(sum.over(v.Size() - 1));
}

template <class T>
T Variance(const RealVector<T>& v) {
    requireSize(v, 2, "Variance");
    return Variance(v, Mean(v));
}

template <class T>
T StandardDeviation(const RealVector<T>& v, std::type_identity_t<T> c) {
    requireSize(v, 2, "StandardDeviation");
    return standardDeviation(v, c);
}

template <class T>
T StandardDeviation(const RealVector<T>& v) {
    requireSize(v, 2, "StandardDeviation");
    return StandardDeviation(v, Mean(v));
}

template <class T>
T UnbiasedStandardDeviation(const RealVector<T>& v, std::type_identity_t<T> c) {
    const double s = StandardDeviation(v, c);
    return narrowTo<T>(OrvStandardDeviationCorrection(v.Size()) * s);
}

template <class T>
T UnbiasedStandardDeviation(const RealVector<T>& v) {
    const double s = StandardDeviation(v);
    return narrowTo<T>(OrvStandardDeviationCorrection(v.Size()) * s);
}

template <class T>
T Mad(const RealVector<T>& v, std::type_identity_t<T> c) {
    requireSize(v, 1, "Mad");
    if (const std::optional<T> mad = madWithin(v, c, halfRange<T>())) return *mad;
    // A deviation beyond the range of T from values and a centre within it: that of the values and
    // c scaled by a power of two is scaled back.
    if (const std::optional<ScaledCopy<T>> w = scaledCopy(v, c, halfRange<T>())) {
        return narrowTo<T>(
            std::ldexp(double{*madWithin(w->values, w->centre, halfRange<T>())}, w->shift));
    }
    return plainMad(v, c);
}

template <class T>
T Mad(const RealVector<T>& v) {
    return Mad(v, approximateMedian(v, "Mad"));
}

template <class T>
T RobustVariance(const RealVector<T>& v, std::type_identity_t<T> c) {
    const double mad = Mad(v, c);
    const double s = mad / OrvStandardDeviationCorrection(v.Size());
    return narrowTo<T>(s * s);
}

template <class T>
T RobustVariance(const RealVector<T>& v) {
    const double mad = Mad(v);
    const double s = mad / OrvStandardDeviationCorrection(v.Size());
    return narrowTo<T>(s * s);
}

double RobustScale(const OrvVectorDouble& v, int h, double c) {
    return robustScale(v, h, c);
}

double RobustScale(const OrvVectorDouble& v, int h) {
    return robustScale(v, h, Median(v));
}

float LeastMedianScale(const OrvVector& v, int h, float c) {
    return robustScale(v, h, c);
}

float LeastMedianScale(const OrvVector& v, int h) {
    return robustScale(v, h, ApproximateMedian(v));
}

template <class T>
T MeanAbsoluteDeviation(const RealVector<T>& v) {
    const double m = Mean(v);
    return narrowTo<T>(sumOf(eachOf(v.elements()), distanceFrom(m), 1, m).over(v.Size()));
}

template <class T>
T Range(const RealVector<T>& v) {
    requireNumbers(v, "Range");
    return narrowTo<T>(std::abs(double{v.Max()} - v.Min()));
}

template <class T>
T LinearRegressionCoefficient(const RealVector<T>& x, const RealVector<T>& y) {
    const char* const label = "LinearRegressionCoefficient";
    if (x.Size() != y.Size()) {
        fail(VectorTraits<T>::classText, reason::dimensionCheck, kind::function, label);
    }
    requireSize(x, 1, label);
    const T mx = Mean(x);
    const T my = Mean(y);
    RealVector<T> dx;
    RealVector<T> dy;
    double p = 0;
    double nx = 0;
    double ny = 0;
    const auto products = [&] {
        p = OrvArrayDot(dx.Size(), dx.GetHandle(), dy.GetHandle());
        nx = narrowTo<T>(SqrtSumSqr(dx.Size(), dx.GetHandle()));
        ny = narrowTo<T>(SqrtSumSqr(dy.Size(), dy.GetHandle()));
    };
    {
        const records::MaskedFloatingPointFaults overflowIsTestedBelow;
        dx = deviations(x, mx, false);
        dy = deviations(y, my, false);
        products();
    }
    // Beyond the range, saturated, or NaN from products of both signs beyond the range.
    const auto beyond = [](double z) {
        return std::isnan(z) || std::abs(z) >= std::numeric_limits<T>::max();
    };
    const auto finite = [](const RealVector<T>& v) {
        return std::ranges::all_of(v.elements(), [](T z) { return std::isfinite(z); });
    };
    if ((beyond(p) || beyond(nx) || beyond(ny) || belowNormal<T>(nx, ny)) && finite(x) &&
        finite(y)) {
        // The coefficient does not depend on the scale of either vector: each is brought near 1
        // by a power of two, which changes no digit. Deviations beyond the range are formed anew
        // from the values and the mean scaled alike.
        for (const auto& [v, m, d] : {std::tuple{&x, mx, &dx}, std::tuple{&y, my, &dy}}) {
            if (std::ranges::any_of(d->elements(), beyond)) {
                const ScaledCopy<T> w = *scaledCopy(*v, m, halfRange<T>());
                *d = deviations(w.values, w.centre, false);
            }
            const T largest = d->MaxAbs();
            if (largest == 0) continue;
            const int exponent = std::ilogb(largest) + 1;
            for (T& z : d->elements()) z = std::ldexp(z, -exponent);
        }
        const records::MaskedFloatingPointFaults overflowIsTestedBelow;
        products();
    }
    if (nx == 0 || ny == 0) {
        OrvWarningMessage("norm = 0");
        return 0;
    }
    // Divided one norm at a time, so that their product can neither overflow nor vanish. Rounding
    // can take the quotient an ulp beyond 1, which a correlation never exceeds.
    const double r = p / ny / nx;
    return narrowTo<T>(std::isgreater(std::abs(r), 1) ? std::copysign(1.0, r) : r);
}

// Standardised residuals

namespace {

/// The residuals about the mean by the standard deviation, or by the unbiased one. They are at
/// most sqrt(n - 1) in magnitude, but near the largest value a deviation or the scale can leave the
/// range, and the reciprocal of the scale lose digits below the smallest normal number: the
/// residuals of the values scaled by a power of two, which are the same, are taken there.
/// Where a scale of residuals about c is subnormal its reciprocal leaves the range or keeps few
/// digits: v and c scaled up by the power of two that brings the largest of them and of the scale
/// into [1/2, 1) have the same residuals. None where the scale is normal, zero or not a number.
template <class T>
std::optional<ScaledCopy<T>> scaledUp(const RealVector<T>& v, double c, double scale) {
    if (scale == 0 || !std::isless(std::abs(scale), std::numeric_limits<T>::min())) {
        return std::nullopt;
    }
    double largest = std::fmax(std::abs(c), std::abs(scale));
    for (const T x : v.elements()) largest = std::fmax(largest, std::abs(double{x}));
    if (!std::isfinite(largest)) return std::nullopt;
    const int shift = std::ilogb(largest) + 1;
    if (shift >= 0) return std::nullopt;
    return scaledBy(v, c, shift);
}

template <class T>
RealVector<T> normalDeviate(const RealVector<T>& v, bool unbiased) {
    const T m = Mean(v);
    const double bound = deviationBound<T>(v.Size());
    const std::optional<T> s = deviationWithin(v, m, bound);
    if (!s || !std::islessequal(*s, bound)) {
        if (const std::optional<ScaledCopy<T>> w = scaledCopy(v, 0, bound / 4)) {
            return normalDeviate(w->values, unbiased);
        }
    }
    const T deviation = s ? *s : StandardDeviation(v, m);
    if (const std::optional<ScaledCopy<T>> w = scaledUp(v, 0, deviation)) {
        return normalDeviate(w->values, unbiased);
    }
    if (!unbiased) return scaled(v, m, reciprocal<T>(deviation));
    const double u = OrvStandardDeviationCorrection(v.Size()) * deviation;
    return scaled(v, m, reciprocal<T>(narrowTo<T>(u)));
}

}  // namespace

template <class T>
RealVector<T> NormalDeviate(const RealVector<T>& v) {
    requireSize(v, 2, "NormalDeviate");
    return normalDeviate(v, false);
}

template <class T>
RealVector<T> UnbiasedNormalDeviate(const RealVector<T>& v) {
    requireSize(v, 2, "UnbiasedNormalDeviate");
    return normalDeviate(v, true);
}

template <class T>
RealVector<T> NormalDeviate(const RealVector<T>& v, std::type_identity_t<T> centre,
                            std::type_identity_t<T> scale) {
    // Where an element or the centre reaches half the range a deviation can leave it, and where the
    // scale does its reciprocal falls below the smallest normal number: the residuals of the
    // values, the centre and the scale scaled by a power of two are the same.
    const double largest = std::fmax(std::abs(double{centre}), std::abs(double{scale}));
    if (!allBelow(v, largest, halfRange<T>()) && std::isfinite(largest)) {
        if (const std::optional<ScaledCopy<T>> w = scaledCopy(v, largest, halfRange<T>())) {
            const ScaledCopy<T> u = scaledBy(v, centre, w->shift);
            const T s = static_cast<T>(std::ldexp(double{scale}, -w->shift));
            return scaled(u.values, u.centre, reciprocal<T>(s));
        }
    }
    if (const std::optional<ScaledCopy<T>> w = scaledUp(v, centre, scale)) {
        const T s = static_cast<T>(std::ldexp(double{scale}, -w->shift));
        return scaled(w->values, w->centre, reciprocal<T>(s));
    }
    return scaled(v, centre, reciprocal<T>(scale));
}

template <class T>
RealVector<T> RobustDeviate(const RealVector<T>& v) {
    const T centre = approximateMedian(v, "RobustDeviate");
    // As for the normal deviates, near the largest value the residuals are those of the values
    // scaled by a power of two.
    const double bound = halfRange<T>() / 2;
    const std::optional<T> mad = madWithin(v, centre, bound);
    if (!mad || !std::islessequal(*mad, bound)) {
        if (const std::optional<ScaledCopy<T>> w = scaledCopy(v, 0, bound / 4)) {
            return RobustDeviate(w->values);
        }
    }
    const T scale = mad ? *mad : Mad(v, centre);
    if (const std::optional<ScaledCopy<T>> w = scaledUp(v, 0, scale))
        return RobustDeviate(w->values);
    return scaled(v, centre, reciprocal<T>(scale));
}

// The report

namespace {

template <class T>
void printResiduals(const char* title, const RealVector<T>& residuals) {
    OrvPrintToFile("%s", title);
    for (int i = 1; i <= residuals.Size(); ++i) {
        OrvPrintToFile("\n%4d %12.4e", i, double{residuals[i]});
    }
    OrvPause();
}

template <class T>
void printStatistics(const RealVector<T>& v, const char* caption) {
    requireSize(v, 2, StatisticsTraits<T>::reportLabel);
    const T m = Mean(v);
    const T median = exactMedian(v, StatisticsTraits<T>::reportLabel);
    OrvPrintToFile("\n\n%s\n\nMeasures of Central Tendency\n============================", caption);
    OrvPrintToFile("\nMean = %e", double{m});
    OrvPrintToFile("\nMedian = %e", double{median});
    OrvPrintToFile("\nMedianAbs = %e", double{MedianAbs(v)});
    OrvPrintToFile("\nTrimmedMean(.2) = %e", double{TrimmedMean(0.2, v)});
    OrvPrintToFile("\nTrimmedMean(.5) = %e", double{TrimmedMean(0.5, v)});
    OrvPrintToFile("\nTrimmedMean(.8) = %e", double{TrimmedMean(0.8, v)});
    OrvPrintToFile("\n\nMeasures of Dispersion\n======================");
    OrvPrintToFile("\nVariance = %e", double{Variance(v, m)});
    const T s = StandardDeviation(v, m);
    const T unbiased = narrowTo<T>(OrvStandardDeviationCorrection(v.Size()) * s);
    const T mad = Mad(v, median);
    OrvPrintToFile("\nStandard Deviation = %e", double{s});
    OrvPrintToFile("\nUnbiased Standard Deviation = %e", double{unbiased});
    OrvPrintToFile("\nMad = %e", double{mad});
    OrvPrintToFile("\nMean Absolute Deviation = %e", double{MeanAbsoluteDeviation(v)});
    OrvPrintToFile("\nRange = %e", double{Range(v)});
    OrvPause();
    OrvPrintToFile("\n\nResiduals Analysis\n==================");
    printResiduals("\n\nResiduals Normal Deviate", scaled(v, m, reciprocal<T>(s)));
    printResiduals("\n\nResiduals Unbiased Normal Deviate", scaled(v, m, reciprocal<T>(unbiased)));
    printResiduals("\n\nResiduals Robust Deviate", RobustDeviate(v, median, mad));
}

}  // namespace

template <std::floating_point T>
void RealVector<T>::OrvVectorDoubleStatistics(const char* caption) const requires
    DoublePrecision<T> {
    printStatistics(*this, caption);
}

template <std::floating_point T>
void RealVector<T>::OrvVectorStatistics(const char* caption) const requires SinglePrecision<T> {
    printStatistics(*this, caption);
}

// Data files

namespace {

/// The numbers of a data file, read a piece at a time.
class DataFile {
public:
    explicit DataFile(const std::string& fileName)
        : file_(std::fopen(fileName.c_str(), "r")),
          cannotRead_(message(reason::cannotRead, fileName)) {
        if (file_ == nullptr) OrvFatalError("%s", message(reason::cannotOpen, fileName).c_str());
    }
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile() { close(); }

    /// The count at the head of the file, which must be at least `least`.
    int count(int least, const char* label) {
        const std::optional<int> n = records::parseInteger(nextWord());
        if (!n) failToRead();
        if (*n < least) {
            fail(VectorTraits<double>::classText, reason::dimensionCheck, kind::function, label);
        }
        return *n;
    }
    double next() {
        const std::string word = nextWord();
        const std::optional<double> x = word.empty() ? std::nullopt : parseRealWord(word);
        if (!x) failToRead();
        return *x;
    }
    void close() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
    }

private:
    static std::string message(const char* why, const std::string& fileName) {
        return fileMessage(VectorTraits<double>::classText, why, fileName, kind::constructor,
                           "FILE");
    }
    [[noreturn]] void failToRead() {
        close();
        OrvFatalError("%s", cannotRead_.c_str());
    }
    /// Whether a character is left; reads on when the buffer is used up.
    bool available() {
        if (position_ < buffer_.size()) return true;
        buffer_.resize(1 << 16);
        const std::size_t read = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (read == 0 && std::ferror(file_) != 0) failToRead();
        buffer_.resize(read);
        position_ = 0;
        return read > 0;
    }
    std::string nextWord() {
        const auto blank = [this] {
            return std::isspace(static_cast<unsigned char>(buffer_[position_]));
        };
        while (available() && blank()) ++position_;
        std::string word;
        while (available() && !blank()) word += buffer_[position_++];
        return word;
    }

    std::FILE* file_;
    std::string cannotRead_;
    std::string buffer_;
    std::size_t position_ = 0;
};

/// The file median of the values, or of |x - c|: exact up to one block, else the median of the
/// block medians. Also gives the count. Where a deviation from c leaves the range, the file is
/// read again and every deviation formed halved, |x / 2 - c / 2|, whose median is doubled.
double fileMedian(const std::string& fileName, const std::optional<double>& c, const char* label,
                  int* count = nullptr) {
    constexpr double half = std::numeric_limits<double>::max() / 2;
    const bool large = c && !std::isless(std::abs(*c), halfRange<double>());
    const auto median = [&](bool halved) -> std::optional<double> {
        DataFile file(fileName);
        const int n = file.count(1, label);
        std::vector<double> medians;
        std::vector<double> block;
        for (int done = 0; done < n;) {
            block.clear();
            for (; done < n && std::ssize(block) < fileBlock; ++done) {
                const double x = file.next();
                if (!c) {
                    block.push_back(x);
                } else if (halved) {
                    block.push_back(std::abs(x / 2 - *c / 2));
                } else if (large || !std::isless(std::abs(x), halfRange<double>())) {
                    // Exactly half the rounded deviation: 2^1023 where that is beyond the range.
                    const double d = std::abs(x / 2 - *c / 2);
                    if (std::isgreater(d, half) && std::isfinite(d)) return std::nullopt;
                    block.push_back(std::abs(x - *c));
                } else {
                    block.push_back(std::abs(x - *c));
                }
            }
            medians.push_back(Median(OrvVectorDouble(std::ssize(block), block.data())));
        }
        file.close();
        if (count != nullptr) *count = n;
        if (medians.size() == 1) return medians.front();
        return Median(OrvVectorDouble(std::ssize(medians), medians.data()));
    };
    if (const std::optional<double> m = median(false)) return *m;
    return std::ldexp(*median(true), 1);
}

/// Visits the values of a data file that holds at least `least`, reading it anew at each call.
class DataValues {
public:
    DataValues(const std::string& fileName, int least, const char* label)
        : fileName_(fileName), least_(least), label_(label) {}

    template <class Visit>
    void operator()(Visit visit) {
        DataFile file(fileName_);
        count_ = file.count(least_, label_);
        for (int i = 0; i < count_; ++i) visit(file.next());
    }
    int count() const { return count_; }

private:
    const std::string& fileName_;
    int least_;
    const char* label_;
    int count_ = 0;
};

}  // namespace

double Mean(const std::string& fileName) {
    DataValues values(fileName, 1, "Mean");
    const ScaledSum sum = sumOf(values, value, 1);
    return sum.over(values.count());
}

double Median(const std::string& fileName) {
    return fileMedian(fileName, std::nullopt, "Median");
}

double Variance(const std::string& fileName, double c) {
    DataValues values(fileName, 2, "Variance");
    const ScaledSum sum = sumOf(values, squaredDistanceFrom(c), 2, c);
    return sum.over(values.count() - 1);
}

double Variance(const std::string& fileName) {
    {
        DataFile file(fileName);
        file.count(2, "Variance");
    }
    return Variance(fileName, Mean(fileName));
}

double Mad(const std::string& fileName, double c) {
    return madFactor * fileMedian(fileName, c, "Mad");
}

double Mad(const std::string& fileName) {
    return Mad(fileName, Median(fileName));
}

double RobustVariance(const std::string& fileName, double c) {
    int n = 0;
    const double mad = madFactor * fileMedian(fileName, c, "RobustVariance", &n);
    const double s = mad / OrvStandardDeviationCorrection(n);
    return s * s;
}

double RobustVariance(const std::string& fileName) {
    return RobustVariance(fileName, Median(fileName));
}

// Element functions

namespace {

/// f of every element. A NaN from a number, or an infinity from a finite number, is fatal.
template <class T, class F>
RealVector<T> applied(const RealVector<T>& v, F f, const char* label) {
    RealVector<T> result(uninitialized, v.Size());
    bool outside = false;
    {
        const records::MaskedFloatingPointFaults tested;
        for (int i = 1; i <= v.Size(); ++i) {
            const double x = v[i];
            const double y = f(x);
            outside =
                outside || (std::isnan(y) && !std::isnan(x)) || (std::isinf(y) && std::isfinite(x));
            result[i] = narrowTo<T>(y);
        }
    }
    if (outside) {
        OrvFatalError("%s\nArgument out of the function's domain\n%s%s", VectorTraits<T>::classText,
                      kind::function, label);
    }
    return result;
}

}  // namespace

template <class T>
RealVector<T> Sin(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::sin(x); }, "Sin");
}

template <class T>
RealVector<T> Cos(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::cos(x); }, "Cos");
}

template <class T>
RealVector<T> Tan(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::tan(x); }, "Tan");
}

template <class T>
RealVector<T> Asin(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::asin(x); }, "Asin");
}

template <class T>
RealVector<T> Acos(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::acos(x); }, "Acos");
}

template <class T>
RealVector<T> Atan(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::atan(x); }, "Atan");
}

template <class T>
RealVector<T> Sinh(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::sinh(x); }, "Sinh");
}

template <class T>
RealVector<T> Cosh(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::cosh(x); }, "Cosh");
}

template <class T>
RealVector<T> Tanh(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::tanh(x); }, "Tanh");
}

template <class T>
RealVector<T> Sqrt(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::sqrt(x); }, "Sqrt");
}

template <class T>
RealVector<T> Log(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::log(x); }, "Log");
}

template <class T>
RealVector<T> Log10(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::log10(x); }, "Log10");
}

template <class T>
RealVector<T> Exp(const RealVector<T>& v) {
    return applied(
        v, [](double x) { return std::exp(x); }, "Exp");
}

template <class T>
RealVector<T> Pow(const RealVector<T>& v, int k) {
    RealVector<T> result(uninitialized, v.Size());
    for (int i = 1; i <= v.Size(); ++i) result[i] = narrowTo<T>(OrvPowInt(v[i], k));
    return result;
}

#define NUMLIB_VECTOR_STATISTICS(T)                                                     \
    template T Mean(const RealVector<T>&);                                              \
    template T MedianAbs(const RealVector<T>&);                                         \
    template T TrimmedMean(double, const RealVector<T>&);                               \
    template T Variance(const RealVector<T>&);                                          \
    template T Variance(const RealVector<T>&, T);                                       \
    template T StandardDeviation(const RealVector<T>&);                                 \
    template T StandardDeviation(const RealVector<T>&, T);                              \
    template T UnbiasedStandardDeviation(const RealVector<T>&);                         \
    template T UnbiasedStandardDeviation(const RealVector<T>&, T);                      \
    template T Mad(const RealVector<T>&);                                               \
    template T Mad(const RealVector<T>&, T);                                            \
    template T RobustVariance(const RealVector<T>&);                                    \
    template T RobustVariance(const RealVector<T>&, T);                                 \
    template T MeanAbsoluteDeviation(const RealVector<T>&);                             \
    template T Range(const RealVector<T>&);                                             \
    template T LinearRegressionCoefficient(const RealVector<T>&, const RealVector<T>&); \
    template RealVector<T> NormalDeviate(const RealVector<T>&);                         \
    template RealVector<T> UnbiasedNormalDeviate(const RealVector<T>&);                 \
    template RealVector<T> NormalDeviate(const RealVector<T>&, T, T);                   \
    template RealVector<T> RobustDeviate(const RealVector<T>&);                         \
    template RealVector<T> Sin(const RealVector<T>&);                                   \
    template RealVector<T> Cos(const RealVector<T>&);                                   \
    template RealVector<T> Tan(const RealVector<T>&);                                   \
    template RealVector<T> Asin(const RealVector<T>&);                                  \
    template RealVector<T> Acos(const RealVector<T>&);                                  \
    template RealVector<T> Atan(const RealVector<T>&);                                  \
    template RealVector<T> Sinh(const RealVector<T>&);                                  \
    template RealVector<T> Cosh(const RealVector<T>&);                                  \
    template RealVector<T> Tanh(const RealVector<T>&);                                  \
    template RealVector<T> Sqrt(const RealVector<T>&);                                  \
    template RealVector<T> Log(const RealVector<T>&);                                   \
    template RealVector<T> Log10(const RealVector<T>&);                                 \
    template RealVector<T> Exp(const RealVector<T>&);                                   \
    template RealVector<T> Pow(const RealVector<T>&, int);

NUMLIB_VECTOR_STATISTICS(double)
NUMLIB_VECTOR_STATISTICS(float)
#undef NUMLIB_VECTOR_STATISTICS

template void RealVector<double>::OrvVectorDoubleStatistics(const char*) const;
template void RealVector<float>::OrvVectorStatistics(const char*) const;

}  // namespace numlib
