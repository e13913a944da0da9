// The statistics of vectors and data files against hand values and independent computations,
// the report, the element functions, and the resampling of vectors.
#include "numlib/containers/vector_statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

#include "../both_precisions.h"
#include "../library_checks.h"
#include "numlib/core/array_kernels.h"
#include "numlib/core/special_functions.h"

namespace numlib {
namespace {

using support::readFile;
using support::ScratchFolder;
using support::writeFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

template <class T>
using Statistics = BothPrecisions<T>;
TYPED_TEST_SUITE(Statistics, ElementTypes, ElementTypeNames);

/// The names that differ between the twins.
double exactMedian(const OrvVectorDouble& v) {
    return ExactMedian(v);
}
float exactMedian(const OrvVector& v) {
    return Median(v);
}
double approximateMedian(const OrvVectorDouble& v) {
    return Median(v);
}
float approximateMedian(const OrvVector& v) {
    return ApproximateMedian(v);
}
double shortestHalf(const OrvVectorDouble& v) {
    return ShortestHalfMean(v);
}
float shortestHalf(const OrvVector& v) {
    return ShortestHalfMidpoint(v);
}
double scale(const OrvVectorDouble& v, int h, double c) {
    return RobustScale(v, h, c);
}
float scale(const OrvVector& v, int h, float c) {
    return LeastMedianScale(v, h, c);
}
double scale(const OrvVectorDouble& v, int h) {
    return RobustScale(v, h);
}
float scale(const OrvVector& v, int h) {
    return LeastMedianScale(v, h);
}

template <class T>
RealVector<T> vectorOf(const std::vector<double>& values) {
    RealVector<T> v(std::ssize(values));
    for (int i = 1; i <= v.Size(); ++i) v[i] = static_cast<T>(values[i - 1]);
    return v;
}

TYPED_TEST(Statistics, HandValues) {
    using T = TypeParam;
    using V = RealVector<T>;
    const V three{3, 1, 2};
    EXPECT_EQ(exactMedian(three), 2);
    EXPECT_EQ(approximateMedian(three), 2);
    EXPECT_THAT(valuesOf(three), ElementsAre(3, 1, 2));
    EXPECT_EQ(exactMedian(V{4, 1, 3, 2}), 2.5);
    EXPECT_EQ(MedianAbs(V{-4, 1, -3, 2}), 2.5);
    const V ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(TrimmedMean(0.2, ten), 5.5);
    EXPECT_EQ(TrimmedMean(0.0, V{1, 2, 3, 10}), 4);
    for (const double f : {1.0, 1.5, -1.0, std::nan("")})
        EXPECT_EQ(TrimmedMean(f, V{1, 2, 3, 10}), 2.5);
    EXPECT_EQ(TrimmedMean(0.5, V{1, 2, 3, 10}), 2.5);
    EXPECT_EQ(TrimmedMean(0.9, V{1, 2, 3, 4, 100, 6, 7, 8}), 5);  // k = h = 4: the middle two
    // The last window of an odd count, and widths above any fixed start, are scanned too.
    EXPECT_EQ(shortestHalf(V{1, 2, 3, 10}), 2);
    EXPECT_EQ(shortestHalf(V{1, 2, 10}), 1.5);
    EXPECT_EQ(shortestHalf(V{22, 1, 21, 10, 20}), 21);
    EXPECT_EQ(shortestHalf(V{0, 1e31, 2e31, 3e31}), T(1e31));
    EXPECT_EQ(shortestHalf(V{7}), 7);
    EXPECT_EQ(shortestHalf(V()), 0);
    EXPECT_NEAR(Mad(V{1, 2, 3, 4, 100}), 1.4826, 1e-6);
    EXPECT_EQ(Range(V{3, -1, 2}), 4);
    EXPECT_EQ(Range(V()), 0);
    EXPECT_EQ(Variance(V{1, 2, 3}), 1);
    EXPECT_EQ(Variance(V{1, 2, 3}, 0), 7);
    EXPECT_EQ(StandardDeviation(V{1, 3}), std::sqrt(T{2}));
    EXPECT_EQ(MeanAbsoluteDeviation(V{1, 2, 3, 6}), 1.5);
    EXPECT_NEAR(LinearRegressionCoefficient(V{1, 2, 3}, V{2, 4, 6}), 1, 4 * epsilonOf<T>);
    EXPECT_NEAR(LinearRegressionCoefficient(V{1, 2, 3}, V{6, 4, 2}), -1, 4 * epsilonOf<T>);
    // Rounding takes the plain quotient of these an ulp beyond 1.
    const V line = std::same_as<T, float> ? V{1, 1, 8} : V{1, 1, 3};
    EXPECT_EQ(LinearRegressionCoefficient(line, line), 1);
    EXPECT_EQ(LinearRegressionCoefficient(line, -2 * line), -1);
    // (x - 3)^2 of 1 .. 5 sorted: 0 1 1 4 4; from h = 2 the first positive one stops at i = 2,
    // e = 0.4: sqrt(1 / 1) (2 (0.4 - 0.5) - 7 (0.4 - 1)) = 4.
    EXPECT_NEAR(scale(V{1, 2, 3, 4, 5}, 2, 3), 4, 8 * epsilonOf<T>);
    EXPECT_THAT(valuesOf(NormalDeviate(V{1, 2, 3}, 5, 0)), ElementsAre(0, 0, 0));
    EXPECT_THAT(valuesOf(RobustDeviate(V{1, 2, 3}, 2, 0.5)), ElementsAre(-2, 0, 2));
    EXPECT_THAT(valuesOf(Pow(V{2, 4}, -1)), ElementsAre(0.5, 0.25));
    EXPECT_THAT(valuesOf(Exp(V{0})), ElementsAre(1));
    EXPECT_NEAR(Log10(V{100})[1], 2, epsilonOf<T>);
    EXPECT_NEAR(Sqrt(V{2})[1], std::sqrt(2.0), epsilonOf<T>);
    EXPECT_NEAR(Atan(V{1})[1], orvPi / 4, epsilonOf<T>);
}

TYPED_TEST(Statistics, AgreeWithIndependentComputations) {
    using T = TypeParam;
    std::mt19937 random(5);
    std::vector<double> values(101);
    for (double& x : values) x = static_cast<T>(std::lognormal_distribution(0.0, 1.0)(random));
    const auto v = vectorOf<T>(values);
    const int n = std::ssize(values);
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    double absolute = 0;
    for (const double x : values) {
        squares += (x - static_cast<T>(mean)) * (x - static_cast<T>(mean));
        absolute += std::abs(x - static_cast<T>(mean));
    }
    auto sorted = values;
    std::ranges::sort(sorted);
    const double median = sorted[n / 2];
    std::vector<double> spread;
    for (const double x : values) spread.push_back(std::abs(x - median));
    std::ranges::nth_element(spread, spread.begin() + n / 2);
    const double tolerance = 16 * epsilonOf<T>;
    EXPECT_NEAR(Mean(v), mean, tolerance * mean);
    EXPECT_NEAR(Variance(v), squares / (n - 1), tolerance * squares / n);
    EXPECT_NEAR(StandardDeviation(v), std::sqrt(squares / (n - 1)), tolerance);
    const double c = OrvStandardDeviationCorrection(n);
    EXPECT_NEAR(UnbiasedStandardDeviation(v), c * std::sqrt(squares / (n - 1)), tolerance);
    EXPECT_EQ(exactMedian(v), static_cast<T>(median));
    EXPECT_EQ(approximateMedian(v), static_cast<T>(median));
    EXPECT_NEAR(Mad(v), 1.4826 * spread[n / 2], tolerance);
    EXPECT_NEAR(RobustVariance(v), std::pow(1.4826 * spread[n / 2] / c, 2), tolerance);
    EXPECT_NEAR(MeanAbsoluteDeviation(v), absolute / n, tolerance);
    // Residuals have mean 0 and standard deviation 1.
    const auto z = NormalDeviate(v);
    EXPECT_NEAR(Mean(z), 0, tolerance);
    EXPECT_NEAR(StandardDeviation(z), 1, tolerance);
    EXPECT_NEAR(StandardDeviation(UnbiasedNormalDeviate(v)), 1 / c, tolerance);
    const auto robust = RobustDeviate(v);
    EXPECT_NEAR(robust[1], (values[0] - median) / (1.4826 * spread[n / 2]), 4 * tolerance);
    // The correlation with a noisy line.
    std::vector<double> w;
    for (int i = 0; i < n; ++i) w.push_back(static_cast<T>(2 * values[i] + std::sin(i)));
    double sxy = 0;
    double sxx = 0;
    double syy = 0;
    const double wMean = std::accumulate(w.begin(), w.end(), 0.0) / n;
    for (int i = 0; i < n; ++i) {
        sxy += (values[i] - mean) * (w[i] - wMean);
        sxx += (values[i] - mean) * (values[i] - mean);
        syy += (w[i] - wMean) * (w[i] - wMean);
    }
    EXPECT_NEAR(LinearRegressionCoefficient(v, vectorOf<T>(w)), sxy / std::sqrt(sxx * syy),
                tolerance);
}

/// The median of medians of triples, reduced until at most `limit` elements remain.
double tripleMedian(std::vector<double> x, std::size_t limit) {
    while (x.size() > limit) {
        std::vector<double> reduced;
        const std::size_t full = x.size() / 3;
        for (std::size_t i = 0; i < full; ++i) {
            std::vector<double> triple(x.begin() + 3 * i, x.begin() + 3 * i + 3);
            std::ranges::sort(triple);
            reduced.push_back(triple[1]);
        }
        reduced.insert(reduced.end(), x.begin() + 3 * full, x.end());
        x = reduced;
    }
    std::ranges::sort(x);
    const std::size_t n = x.size();
    return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

TYPED_TEST(Statistics, ApproximateMedianWorksOnTriplesAboveItsLimit) {
    using T = TypeParam;
    const std::size_t limit = std::same_as<T, float> ? 10000 : 30000;
    std::mt19937 random(3);
    for (const std::size_t n : {limit, limit + 1, 3 * limit + 2}) {
        std::vector<double> values(n);
        for (double& x : values) x = static_cast<T>(std::exponential_distribution(1.0)(random));
        const auto v = vectorOf<T>(values);
        const double expected = tripleMedian(values, limit);
        EXPECT_EQ(approximateMedian(v), static_cast<T>(expected)) << n;
        EXPECT_EQ(exactMedian(v), static_cast<T>(tripleMedian(values, n))) << n;
        if (n > limit) {
            EXPECT_NE(approximateMedian(v), exactMedian(v)) << n;
        }
    }
}

TYPED_TEST(Statistics, TooFewElementsAndNaNAreFatal) {
    using T = TypeParam;
    using V = RealVector<T>;
    const std::string text = Precision<T>::vectorText;
    const auto dimension = [&](const char* label) {
        return text + "\nDimension check failure\n\nFunction: " + label;
    };
    const V empty;
    const V one{1};
    const TrappedFaults traps;
    const V withNaN{1, std::nan(""), 3};
    expectFatal({
        {[&] { Mean(empty); }, dimension("Mean")},
        {[&] { exactMedian(empty); }, dimension(std::same_as<T, float> ? "Median" : "ExactMedian")},
        {[&] { approximateMedian(empty); },
         dimension(std::same_as<T, float> ? "ApproximateMedian" : "Median")},
        {[&] { MedianAbs(empty); }, dimension("MedianAbs")},
        {[&] { Mad(empty); }, dimension("Mad")},
        {[&] { TrimmedMean(0.5, empty); }, dimension("TrimmedMean")},
        {[&] { MeanAbsoluteDeviation(empty); }, dimension("Mean")},
        {[&] { Variance(one); }, dimension("Variance")},
        {[&] { Variance(one, 0); }, dimension("Variance")},
        {[&] { StandardDeviation(one); }, dimension("StandardDeviation")},
        {[&] { UnbiasedStandardDeviation(empty); }, dimension("StandardDeviation")},
        {[&] { NormalDeviate(one); }, dimension("NormalDeviate")},
        {[&] { UnbiasedNormalDeviate(one); }, dimension("UnbiasedNormalDeviate")},
        {[&] {
             scale(V{1, 2}, 1, 0);
         },
         dimension(std::same_as<T, float> ? "LeastMedianScale" : "RobustScale")},
        {[&] { LinearRegressionCoefficient(one, empty); },
         dimension("LinearRegressionCoefficient")},
        {[&] { LinearRegressionCoefficient(empty, empty); },
         dimension("LinearRegressionCoefficient")},
        {[&] { exactMedian(withNaN); }, text + "\nNaN element\n\nFunction: " +
                                            (std::same_as<T, float> ? "Median" : "ExactMedian")},
        {[&] { Range(withNaN); }, text + "\nNaN element\n\nFunction: Range"},
        {[&] {
             Sqrt(V{4, -1});
         },
         text + "\nArgument out of the function's domain\n\nFunction: Sqrt"},
        {[&] { Log(V{0}); }, text + "\nArgument out of the function's domain\n\nFunction: Log"},
        {[&] { Asin(V{2}); }, text + "\nArgument out of the function's domain\n\nFunction: Asin"},
    });
    EXPECT_TRUE(std::isnan(Mean(withNaN)));
    EXPECT_TRUE(std::isnan(StandardDeviation(withNaN)));
    EXPECT_TRUE(std::isnan(NormalDeviate(withNaN)[1]));
    EXPECT_TRUE(std::isnan(LinearRegressionCoefficient(withNaN, V{1, 2, 3})));
    EXPECT_EQ(LinearRegressionCoefficient(V{1, 1, 1}, V{1, 2, 3}), 0);  // with a warning
}

/// Near the largest value of the element type the plain sums of the means, variances and
/// correlation overflow, and so do the squares of the robust scale; long double, whose range is
/// wider, gives the statistics all the same.
TYPED_TEST(Statistics, ValuesNearTheLargestGiveFiniteResults) {
    using T = TypeParam;
    using V = RealVector<T>;
    const long double big = std::numeric_limits<T>::max();
    const long double root = std::sqrt(big);
    const auto vectorOfLong = [](const std::vector<long double>& values) {
        V v(std::ssize(values));
        for (int i = 1; i <= v.Size(); ++i) v[i] = static_cast<T>(values[i - 1]);
        return v;
    };
    const auto sumOf = [](const V& v, auto term) {
        long double sum = 0;
        for (const T x : v.elements()) sum += term(x);
        return sum;
    };
    const auto expectNear = [](double actual, long double expected, const char* what) {
        EXPECT_NEAR(actual, static_cast<double>(expected),
                    8 * epsilonOf<T> * std::abs(static_cast<double>(expected)))
            << what;
    };
    const TrappedFaults traps;
    for (const std::vector<long double>& values :
         {std::vector<long double>{0.9 * big, 0.8 * big, 0.95 * big},
          {-0.9 * big, -0.9 * big},
          {0.9 * big, -0.9 * big, 0.8 * big, -0.7 * big}}) {
        const V v = vectorOfLong(values);
        const long double m = Mean(v);
        expectNear(m, sumOf(v, [](T x) { return x; }) / v.Size(), "Mean");
        expectNear(TrimmedMean(0, v), m, "TrimmedMean");
        const auto distance = [&](T x) { return std::abs(x - m); };
        expectNear(MeanAbsoluteDeviation(v), sumOf(v, distance) / v.Size(),
                   "MeanAbsoluteDeviation");
        V centred = v;
        EXPECT_EQ(SubtractMean(&centred), Mean(v));
        for (int i = 1; i <= v.Size(); ++i) expectNear(centred[i], v[i] - m, "SubtractMean");
    }
    for (const std::vector<long double>& values : {std::vector<long double>{0, 0, 1.5 * root},
                                                   {-1.5 * root, 0, 0, 0.5 * root},
                                                   {0.9 * big, 0.9 * big, 0.9 * big}}) {
        const V v = vectorOfLong(values);
        const T m = Mean(v);
        const auto square = [&](T x) { return (x - static_cast<long double>(m)) * (x - m); };
        const long double variance = sumOf(v, square) / (v.Size() - 1);
        expectNear(Variance(v), variance, "Variance");
        expectNear(Variance(v, m), variance, "Variance about c");
        expectNear(StandardDeviation(v), std::sqrt(variance), "StandardDeviation");
        // Over every residual the robust scale is the standard deviation about the centre.
        expectNear(scale(v, v.Size(), m), std::sqrt(variance), "RobustScale");
    }
    expectNear(scale(vectorOfLong({0.5 * big, -0.6 * big, 0.7 * big}), 3, 0),
               std::sqrt((0.25L + 0.36L + 0.49L) / 2) * big, "RobustScale of a wide spread");
    // Where the plain sums stay finite, they give the results, to the last bit.
    std::mt19937 random(11);
    V w(51);
    for (T& x : w.elements()) x = static_cast<T>(std::normal_distribution(1.0, 3.0)(random));
    double sum = 0;
    for (const T x : w.elements()) sum += x;
    const T m = static_cast<T>(sum / w.Size());
    double squares = 0;
    double distances = 0;
    for (const T x : w.elements()) {
        squares += (x - double{m}) * (x - double{m});
        distances += std::abs(x - double{m});
    }
    EXPECT_EQ(Mean(w), m);
    EXPECT_EQ(Variance(w), static_cast<T>(squares / (w.Size() - 1)));
    EXPECT_EQ(MeanAbsoluteDeviation(w), static_cast<T>(distances / w.Size()));
    V centred = w;
    EXPECT_EQ(SubtractMean(&centred), m);
    std::vector<T> sortedSquares;
    for (int i = 1; i <= w.Size(); ++i) {
        EXPECT_EQ(centred[i], static_cast<T>(w[i] - m));
        const T d = static_cast<T>(w[i] - double{m});
        sortedSquares.push_back(static_cast<T>(double{d} * d));
    }
    std::ranges::sort(sortedSquares);
    const double sumOfSquares = std::accumulate(sortedSquares.begin(), sortedSquares.end(), 0.0);
    EXPECT_EQ(scale(w, w.Size(), m), static_cast<T>(std::sqrt(sumOfSquares / (w.Size() - 1))));
    const V y = Sin(w);
    V dw(w.Size());
    V dy(w.Size());
    for (int i = 1; i <= w.Size(); ++i) {
        dw[i] = static_cast<T>(w[i] - double{m});
        dy[i] = static_cast<T>(y[i] - double{Mean(y)});
    }
    const double nw = static_cast<T>(SqrtSumSqr(w.Size(), dw.GetHandle()));
    const double ny = static_cast<T>(SqrtSumSqr(w.Size(), dy.GetHandle()));
    const T sd = static_cast<T>(SqrtSumSqr(w.Size(), dw.GetHandle()) / std::sqrt(w.Size() - 1.0));
    EXPECT_EQ(StandardDeviation(w), sd);
    EXPECT_EQ(NormalDeviate(w)[7],
              static_cast<T>((w[7] - double{m}) * double{static_cast<T>(1 / double{sd})}));
    EXPECT_EQ(LinearRegressionCoefficient(w, y),
              static_cast<T>(OrvArrayDot(w.Size(), dw.GetHandle(), dy.GetHandle()) / ny / nw));

    V ten(10);
    ten = static_cast<double>(static_cast<T>(0.9 * big));
    expectNear(TrimmedMean(0.2, ten), ten[1], "TrimmedMean of the middle");
    const T s = static_cast<T>(10 * root);
    const V x{s, 2 * s, 3 * s};
    EXPECT_NEAR(LinearRegressionCoefficient(x, V{2 * s, 4 * s, 6 * s}), 1, 4 * epsilonOf<T>);
    EXPECT_NEAR(LinearRegressionCoefficient(x, V{3 * s, 2 * s, s}), -1, 4 * epsilonOf<T>);
}

/// Near the largest value a deviation, a product of two, or a root of a sum of squares can leave
/// the range where the statistic does not: each is that of the values scaled by a power of two,
/// exactly, and no fault is raised. In float the double values are scaled into the float range.
TYPED_TEST(Statistics, StatisticsNearTheLargestAreThoseOfTheScaledValues) {
    using T = TypeParam;
    using V = RealVector<T>;
    constexpr bool single = std::same_as<T, float>;
    const int intoRange = single ? -896 : 0;
    const int down = single ? 20 : 100;  // keeps the plain sums within the range
    const auto scaled = [&](const std::vector<double>& values, int shift) {
        V v(std::ssize(values));
        for (int i = 1; i <= v.Size(); ++i) {
            v[i] = static_cast<T>(std::ldexp(values[i - 1], intoRange - shift));
        }
        return v;
    };
    const std::vector<double> spread{0x1.a634349fe857fp+1018, 0x1.082e8b1d65b11p+1023,
                                     -0x1.e188b6f702ea9p+1023};
    const std::vector<double> residuals{-0x1.2c614ae91ccc7p+1021, -0x1.bd15612e7bdcfp+1020,
                                        -0x1.dbd37d23fd331p+1023, 0x1.9d7cb5b39db7fp+1017,
                                        0x1.d6ee461482565p+1023};
    const std::vector<double> outlier{-0x1.ep1023, 0x1.1p1023, 0x1.ep1023};
    const std::vector<double> alternating{0x1.cp1023, -0x1.cp1023, 0x1.cp1023, -0x1.cp1023};
    const std::vector<double> lopsided{0x1.cp1023, -0x1.cp1023, -0x1.cp1023};
    const TrappedFaults traps;
    struct Case {
        const char* what;
        std::function<T(const V&)> statistic;
        const std::vector<double>& values;
    };
    for (const auto& [what, statistic, values] : std::vector<Case>{
             {"StandardDeviation", [](const V& v) { return StandardDeviation(v); }, spread},
             {"about the mean", [](const V& v) { return StandardDeviation(v, Mean(v)); }, spread},
             {"Unbiased", [](const V& v) { return UnbiasedStandardDeviation(v); }, spread},
             {"Unbiased about the mean",
              [](const V& v) { return UnbiasedStandardDeviation(v, Mean(v)); }, spread},
             {"RobustScale, h = 1", [](const V& v) { return scale(v, 1); }, residuals},
             {"RobustScale, h = 5", [](const V& v) { return scale(v, 5); }, residuals},
             {"RobustScale about c", [](const V& v) { return scale(v, 5, v[2]); }, residuals},
             {"Mad", [](const V& v) { return Mad(v); }, outlier},
             {"Mad about c", [](const V& v) { return Mad(v, v[3]); }, outlier},
             {"MeanAbsoluteDeviation", [](const V& v) { return MeanAbsoluteDeviation(v); },
              lopsided},
         }) {
        const T result = statistic(scaled(values, 0));
        EXPECT_TRUE(std::isfinite(result)) << what;
        EXPECT_EQ(result, std::ldexp(statistic(scaled(values, down)), down)) << what;
    }
    if constexpr (!single) {
        EXPECT_NEAR(StandardDeviation(scaled(spread, 0)), 1.3322549090581e308, 1e295);
    }
    for (const auto& [what, deviates, values] :
         std::vector<std::tuple<const char*, std::function<V(const V&)>, std::vector<double>>>{
             {"NormalDeviate", [](const V& v) { return NormalDeviate(v); }, spread},
             {"NormalDeviate", [](const V& v) { return NormalDeviate(v); }, alternating},
             {"Unbiased", [](const V& v) { return UnbiasedNormalDeviate(v); }, alternating},
             {"RobustDeviate", [](const V& v) { return RobustDeviate(v); }, outlier},
         }) {
        EXPECT_EQ(valuesOf(deviates(scaled(values, 0))), valuesOf(deviates(scaled(values, down))))
            << what;
    }
    EXPECT_NEAR(NormalDeviate(scaled(alternating, 0))[1], std::sqrt(0.75), 4 * epsilonOf<T>);
    // The correlation does not depend on the scale of either vector.
    const int apart = single ? 70 : 600;  // keeps the plain products within the range
    for (const auto& [x, y, r] :
         std::vector<std::tuple<std::vector<double>, std::vector<double>, double>>{
             {{1e308, 1.2e308, 1.4e308}, {1.2e308, 1.4e308, 1e308}, -0.5},
             {{1e300, 2e300, 4e300}, {2e300, 4e300, 1e300}, -0.5},
             {lopsided, {0x1p1000, 0, 0}, 1},
         }) {
        const T result = LinearRegressionCoefficient(scaled(x, 0), scaled(y, 0));
        EXPECT_NEAR(result, r, 4 * epsilonOf<T>) << x[0];
        EXPECT_EQ(result, LinearRegressionCoefficient(scaled(x, apart), scaled(y, apart))) << x[0];
        EXPECT_EQ(result, LinearRegressionCoefficient(scaled(x, 0), scaled(y, apart))) << x[0];
    }
    // Beyond the bound that takes the scaled path nothing need overflow: the plain form stands.
    const V high = scaled({0x1p1021, 0x1.4p1021, 0x1.8p1021}, 0);
    V d(3);
    for (int i = 1; i <= 3; ++i) d[i] = static_cast<T>(high[i] - double{Mean(high)});
    EXPECT_EQ(StandardDeviation(high), static_cast<T>(SqrtSumSqr(3, d.GetHandle()) / std::sqrt(2)));
}

/// The residuals about a given centre by a given scale, where a deviation leaves the range or the
/// reciprocal of the scale falls below the smallest normal number, are those of the values, the
/// centre and the scale scaled by a power of two; about the median by the Mad they are the robust
/// deviates.
TYPED_TEST(Statistics, DeviatesAboutAGivenCentreNearTheLargestAreThoseOfTheScaledValues) {
    using T = TypeParam;
    using V = RealVector<T>;
    const int intoRange = std::same_as<T, float> ? -896 : 0;
    const int down = std::same_as<T, float> ? 20 : 100;
    const auto near = [&](double x, int shift) {
        return static_cast<T>(std::ldexp(x, intoRange - shift));
    };
    const auto scaled = [&](int shift) {
        return V{near(-1.7e308, shift), near(1.6e308, shift), near(1.7e308, shift)};
    };
    const TrappedFaults traps;
    const V v = scaled(0);
    const V robust = RobustDeviate(v);
    EXPECT_EQ(valuesOf(RobustDeviate(v, approximateMedian(v), Mad(v))), valuesOf(robust));
    if constexpr (std::same_as<T, double>) {
        EXPECT_NEAR(robust[1], -22.258, 1e-3);
    }
    for (const double scale : {1.2e307, 0x1.8p1023}) {
        EXPECT_EQ(valuesOf(NormalDeviate(v, v[2], near(scale, 0))),
                  valuesOf(NormalDeviate(scaled(down), near(1.6e308, down), near(scale, down))))
            << scale;
    }
}

/// Far below 1 a square or a product of deviations can fall below the smallest normal number and
/// lose its digits or vanish: the statistics are those of the values scaled up by a power of two.
TYPED_TEST(Statistics, StatisticsNearTheSmallestAreThoseOfTheScaledValues) {
    using T = TypeParam;
    using V = RealVector<T>;
    constexpr bool single = std::same_as<T, float>;
    const auto scaled = [](const std::vector<double>& values, int shift) {
        V v(std::ssize(values));
        for (int i = 1; i <= v.Size(); ++i)
            v[i] = static_cast<T>(std::ldexp(values[i - 1], -shift));
        return v;
    };
    const int tiny = single ? 80 : 540;
    const std::vector<double> x{0.3, -0.7, 0.9};
    const TrappedFaults traps;
    struct Case {
        const char* what;
        std::function<T(const V&)> statistic;
    };
    for (const auto& [what, statistic] : std::vector<Case>{
             {"StandardDeviation", [](const V& v) { return StandardDeviation(v); }},
             {"Unbiased", [](const V& v) { return UnbiasedStandardDeviation(v); }},
             {"Mad", [](const V& v) { return Mad(v); }},
             {"MeanAbsoluteDeviation", [](const V& v) { return MeanAbsoluteDeviation(v); }},
             {"RobustScale, h = 2", [](const V& v) { return scale(v, 2); }},
             {"RobustScale, h = 3", [](const V& v) { return scale(v, 3); }},
             {"RobustScale about c", [](const V& v) { return scale(v, 3, v[2]); }},
         }) {
        const T result = statistic(scaled(x, tiny));
        EXPECT_EQ(result, std::ldexp(statistic(scaled(x, 0)), -tiny)) << what;
    }
    for (const auto& [what, deviates] :
         std::vector<std::tuple<const char*, std::function<V(const V&)>>>{
             {"NormalDeviate", [](const V& v) { return NormalDeviate(v); }},
             {"Unbiased", [](const V& v) { return UnbiasedNormalDeviate(v); }},
             {"RobustDeviate", [](const V& v) { return RobustDeviate(v); }},
         }) {
        EXPECT_EQ(valuesOf(deviates(scaled(x, tiny))), valuesOf(deviates(scaled(x, 0)))) << what;
    }
    // Subnormal values, whose scale is subnormal and its reciprocal beyond the range: their
    // residuals are those of the values scaled up into [1/2, 1), and so about a given centre by a
    // given scale. A centre or scale that is NaN gives NaN residuals, without a fault.
    const int subnormal = single ? 140 : 1060;
    const std::vector<double> w{1, 2, 4};
    for (const auto& [what, deviates] :
         std::vector<std::tuple<const char*, std::function<V(const V&)>>>{
             {"NormalDeviate", [](const V& v) { return NormalDeviate(v); }},
             {"Unbiased", [](const V& v) { return UnbiasedNormalDeviate(v); }},
             {"RobustDeviate", [](const V& v) { return RobustDeviate(v); }},
             {"about 2 by 1.5",
              [](const V& v) { return NormalDeviate(v, v[2], static_cast<T>(0.75 * v[2])); }},
         }) {
        EXPECT_EQ(valuesOf(deviates(scaled(w, subnormal))), valuesOf(deviates(scaled(w, 3))))
            << what;
    }
    EXPECT_TRUE(std::isnan(NormalDeviate(scaled(w, 0), NAN, 1)[1]));
    EXPECT_TRUE(std::isnan(NormalDeviate(scaled(w, 0), 1, NAN)[1]));
    if constexpr (!single) {
        EXPECT_DOUBLE_EQ(scale(scaled(x, tiny), 2), std::ldexp(1.6, -540));
        EXPECT_EQ(LinearRegressionCoefficient(scaled(x, tiny), scaled({0.5, 0.1, -0.8}, tiny)),
                  -0.5636214801906781);
    }
    // Whole numbers with a whole mean, whose deviations scale exactly; in float the norms of
    // these are below the smallest normal float.
    const std::vector<double> a{3, -7, 10};
    const std::vector<double> b{5, 1, -9};
    const T r = LinearRegressionCoefficient(scaled(a, 0), scaled(b, 0));
    for (const int shift : {single ? 140 : 520, single ? 130 : 540, single ? 60 : 1000}) {
        EXPECT_EQ(LinearRegressionCoefficient(scaled(a, shift), scaled(b, shift)), r) << shift;
        EXPECT_EQ(LinearRegressionCoefficient(scaled(a, shift), scaled(b, 0)), r) << shift;
    }
}

/// A deviation of a file value from the centre beyond the range is formed halved: the file Mad
/// and robust variance are those of the same values in a vector, without a fault.
TEST(Statistics, DataFileDeviationsBeyondTheRangeGiveTheStatisticsOfTheVector) {
    const ScratchFolder folder;
    const TrappedFaults traps;
    writeFile("spread.txt", "3\n-1.7e308 1.6e308 1.7e308");
    const OrvVectorDouble v{-1.7e308, 1.6e308, 1.7e308};
    EXPECT_EQ(Mad("spread.txt"), Mad(v));
    EXPECT_EQ(Mad("spread.txt"), 1.4825999999999992e307);
    EXPECT_EQ(Mad("spread.txt", 1.7e308), Mad(v, 1.7e308));
    EXPECT_EQ(Mad("spread.txt", 1e308), Mad(v, 1e308));
    // A NaN among such values is fatal where they are ordered, as among any others.
    writeFile("missing.txt", "3\n-1.7e308 nan 1.7e308");
    EXPECT_EQ(fatalText([] { Mad("missing.txt", 1.7e308); }),
              fatalText([] { Mad("missing.txt", 1.0); }));
    // A robust variance of such values is finite only where most of them lie at the centre.
    writeFile("twice.txt", "3\n-1.7e308 1.6e308 1.6e308");
    EXPECT_EQ(RobustVariance("twice.txt"), 0);
    EXPECT_EQ(RobustVariance("twice.txt", 1.6e308), 0);
}

TEST(Statistics, DataFilesOfValuesNearTheLargestDoubleGiveFiniteResults) {
    const ScratchFolder folder;
    const TrappedFaults traps;
    writeFile("large.txt", " 3\n 1.7e308 1.6e308 1.5e308");
    EXPECT_DOUBLE_EQ(Mean("large.txt"), 1.6e308);
    writeFile("same.txt", " 2\n 1.7e308 1.7e308");
    EXPECT_EQ(Variance("same.txt"), 0);
    writeFile("wide.txt", " 3\n 0 0 1.5e154");
    EXPECT_DOUBLE_EQ(Variance("wide.txt"), Variance(OrvVectorDouble{0, 0, 1.5e154}));
    EXPECT_DOUBLE_EQ(Variance("wide.txt", 0), 1.5e154 * (1.5e154 / 2));
}

TEST(Statistics, ExponentialOverflowIsFatalInDoubleAndSaturatesInFloat) {
    const TrappedFaults traps;
    EXPECT_EQ(fatalText([] { Exp(OrvVectorDouble{1000}); }),
              "OrvVectorDouble class\n\nArgument out of the function's domain\n\nFunction: Exp");
    EXPECT_EQ(Exp(OrvVector{100})[1], 3.4028235e38F);
    EXPECT_EQ(Cosh(OrvVector{-100})[1], 3.4028235e38F);
}

TYPED_TEST(Statistics, ReportPrintsItsCaptionAsText) {
    using T = TypeParam;
    const RealVector<T> v{1, 2, 3, 6};
    const std::string printed = printedBy([&] {
        if constexpr (std::same_as<T, float>) {
            v.OrvVectorStatistics("100%s");
        } else {
            v.OrvVectorDoubleStatistics("100%s");
        }
    });
    EXPECT_THAT(printed, StartsWith("\n\n100%s\n\nMeasures of Central Tendency\n"
                                    "============================\nMean = 3.000000e+00\n"
                                    "Median = 2.500000e+00"));
    EXPECT_THAT(printed,
                HasSubstr("\nMean Absolute Deviation = 1.500000e+00\nRange = 5.000000e+00"));
    EXPECT_THAT(printed,
                HasSubstr("Residuals Normal Deviate\n   1  -9.2582e-01\n   2  -4.6291e-01"));
    EXPECT_THAT(printed, HasSubstr("Residuals Robust Deviate\n   1  -1.0117e+00"));
}

TEST(Statistics, DataFilesGiveTheStatisticsOfTheirValues) {
    const ScratchFolder folder;
    std::mt19937 random(9);
    for (const int n : {7, 25003}) {
        OrvVectorDouble saved(n);
        for (double& x : saved.elements()) x = std::normal_distribution(10.0, 3.0)(random);
        saved.Save("data.txt");
        const OrvVectorDouble v("data.txt");  // the values as the file holds them
        const std::vector<double> values = valuesOf(v);
        EXPECT_NEAR(Mean("data.txt"), Mean(v), 1e-12);
        EXPECT_NEAR(Variance("data.txt"), Variance(v), 1e-12);
        EXPECT_NEAR(Variance("data.txt", 1), Variance(v, 1), 1e-11);
        // The medians of the blocks of 10000 values, then their median.
        std::vector<double> blockMedians;
        std::vector<double> blockMads;
        const double median = Median("data.txt");
        for (int start = 0; start < n; start += 10000) {
            const int size = std::min(10000, n - start);
            const OrvVectorDouble block(size, values.data() + start);
            blockMedians.push_back(Median(block));
            blockMads.push_back(Mad(block, median) / 1.4826);
        }
        const auto medianOf = [](std::vector<double> x) {
            return Median(OrvVectorDouble(std::ssize(x), x.data()));
        };
        EXPECT_EQ(median, medianOf(blockMedians));
        EXPECT_NEAR(Mad("data.txt"), 1.4826 * medianOf(blockMads), 1e-12);
        const double c = OrvStandardDeviationCorrection(n);
        EXPECT_NEAR(RobustVariance("data.txt"), std::pow(Mad("data.txt") / c, 2), 1e-12);
        EXPECT_NEAR(RobustVariance("data.txt", 0.5), std::pow(Mad("data.txt", 0.5) / c, 2), 1e-12);
        if (n < 10000) {
            EXPECT_EQ(median, Median(v));
            EXPECT_NEAR(Mad("data.txt", 2), Mad(v, 2), 1e-12);
        }
    }
}

TEST(Statistics, ShortMalformedAndMissingDataFilesAreFatal) {
    const ScratchFolder folder;
    const std::string text = "OrvVectorDouble class\n";
    const auto message = [&](const char* why, const char* name) {
        return text + why + name + "\nConstructor: FILE";
    };
    writeFile("short.txt", " 3\n 1.0 2.0");
    writeFile("huge.txt", " 2147483647\n 1.0 2.0");
    writeFile("word.txt", " 3\n 1.0 two 3.0");
    writeFile("count.txt", " many\n 1.0");
    writeFile("none.txt", " 0\n");
    writeFile("one.txt", " 1\n 4.5");
    expectFatal({
        {[] { Mean("short.txt"); }, message("\nCan't read FILE\n", "short.txt")},
        {[] { Median("huge.txt"); }, message("\nCan't read FILE\n", "huge.txt")},
        {[] { Mad("huge.txt", 0); }, message("\nCan't read FILE\n", "huge.txt")},
        {[] { Variance("word.txt"); }, message("\nCan't read FILE\n", "word.txt")},
        {[] { RobustVariance("count.txt"); }, message("\nCan't read FILE\n", "count.txt")},
        {[] { Mean("missing.txt"); }, message("\nCan't open FILE\n", "missing.txt")},
        {[] { Mean("none.txt"); }, text + "\nDimension check failure\n\nFunction: Mean"},
        {[] { Variance("one.txt"); }, text + "\nDimension check failure\n\nFunction: Variance"},
    });
    EXPECT_EQ(Median("one.txt"), 4.5);
}

// Resampling

TYPED_TEST(Statistics, StretchKeepsTheEndsAndFollowsTheCurve) {
    using T = TypeParam;
    using V = RealVector<T>;
    V line{1, 3, 5, 7};  // 2i - 1: the smooth curve is the line itself
    line.Stretch(7);
    for (int j = 1; j <= 7; ++j) EXPECT_NEAR(line[j], j, 8 * epsilonOf<T>);
    V same{1, 5, 2};
    same.Stretch(3);
    EXPECT_THAT(valuesOf(same), ElementsAre(1, 5, 2));
    // Summed in the element type the abscissas would pass the last one.
    for (const auto& [n, m] : {std::pair{10, 10000}, {3, 5861}, {3, 100001}}) {
        V v(n);
        for (int i = 1; i <= n; ++i) v[i] = static_cast<T>(i * i);
        v.Stretch(m);
        ASSERT_EQ(v.Size(), m);
        EXPECT_EQ(v[1], 1);
        EXPECT_EQ(v[m], n * n);
        EXPECT_NEAR(v[m - 1], n * n, 0.02 * n * n);
    }
    // On given abscissas, and into another vector.
    const V xOld{0, 1, 3, 4};
    V y{0, 2, 6, 8};
    const V xNew{0, 0.5, 2, 3.5, 4};
    V yNew;
    Stretch(xOld, y, xNew, &yNew, 0.5);
    y.Stretch(xOld, xNew, 0.5);
    EXPECT_THAT(valuesOf(y), ElementsAre(0, 1, 4, 7, 8));
    EXPECT_EQ(y, yNew);
    const std::string text = Precision<T>::vectorText;
    expectFatal({
        {[&] { y.Stretch(xOld, xNew, 0.5); },
         text + "\nDimension check failure\n\nFunction: Stretch"},
        {[&] {
             V(4).Stretch(xOld, V{0, 5}, 0.5);
         },
         text + " xOld and xNew exteme values must be equal\n \nFunction: Stretch"},
        {[&] { V(4).Stretch(xOld, V(), 0.5); },
         text + "\nDimension check failure\n\nFunction: Stretch"},
        {[&] {
             Stretch(xOld, V{1, 2}, xNew, &yNew, 0.5);
         },
         text + "\nDimension check failure\n\nFunction: Stretch"},
        {[&] {
             V{1, 2}.Stretch(1);
         },
         text + "\nDimension check failure\n\nFunction: Stretch"},
        {[&] { V().Stretch(3); }, text + "\nDimension check failure\n\nFunction: Stretch"},
    });
}

TEST(IntegerVector, StretchFollowsTheBrokenLineAndTruncates) {
    OrvVectorInt v{0, 10, 20};
    v.Stretch(5);
    EXPECT_THAT(valuesOf(v), ElementsAre(0, 5, 10, 15, 20));
    OrvVectorInt w{0, 10};
    w.Stretch(4);
    EXPECT_THAT(valuesOf(w), ElementsAre(0, 3, 6, 10));
    OrvVectorInt down{0, -10};
    down.Stretch(4);
    EXPECT_THAT(valuesOf(down), ElementsAre(0, -3, -6, -10));
    const TrappedFaults traps;
    OrvVectorInt largest{2147483647, 2147483647};
    largest.Stretch(3);
    EXPECT_THAT(valuesOf(largest), ElementsAre(2147483647, 2147483647, 2147483647));
    OrvVectorInt many{1, 2, 3};
    many.Stretch(5861);
    EXPECT_EQ(many[5861], 3);
    EXPECT_EQ(fatalText([] { OrvVectorInt{1}.Stretch(1 - 2); }),
              "class OrvVectorInt\n\nDimension check failure\n\nFunction: Stretch");
}

}  // namespace
}  // namespace numlib
