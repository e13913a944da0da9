// The cubic curves: reproduction of cubics and lines, the end conditions, the uniqueness of the
// spline (interpolation and two continuous derivatives), the blend, saturation and the errors.
#include "numlib/structured/cubic_spline.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "../both_precisions.h"
#include "../library_checks.h"

namespace numlib {
namespace {

template <class T>
class Cubics : public testing::Test {
protected:
    using Vector = RealVector<T>;
    static constexpr double eps = std::numeric_limits<T>::epsilon();

    /// The uneven abscissas 0, 0.7, 1.5, 1.9, 3, 3.4, 4.6, 5.
    static Vector grid() { return {0, 0.7, 1.5, 1.9, 3, 3.4, 4.6, 5}; }

    template <class F>
    static Vector sampled(const Vector& x, F f) {
        Vector y(x.Size());
        for (int k = 1; k <= x.Size(); ++k) y[k] = static_cast<T>(f(double{x[k]}));
        return y;
    }

    /// Abscissas spread over [x(1), x(n)], the nodes among them.
    static std::vector<T> probes(const Vector& x) {
        std::vector<T> t;
        for (int k = 1; k < x.Size(); ++k) {
            for (int j = 0; j < 4; ++j) {
                t.push_back(static_cast<T>(x[k] + j * (double{x[k + 1]} - x[k]) / 4));
            }
        }
        t.push_back(x[x.Size()]);
        return t;
    }
};

TYPED_TEST_SUITE(Cubics, ElementTypes, ElementTypeNames);

// p(t) = 1 - 2t + 0.5t^2 + 0.25t^3 with its derivatives and its integral over [0, 5].
double cubic(double t) {
    return 1 - 2 * t + 0.5 * t * t + 0.25 * t * t * t;
}
double cubicSlope(double t) {
    return -2 + t + 0.75 * t * t;
}
double cubicCurvature(double t) {
    return 1 + 1.5 * t;
}
constexpr double cubicIntegral = 5 - 25 + 0.5 * 125 / 3 + 0.25 * 625 / 4;

TYPED_TEST(Cubics, ClampedSplineSecondDerivativeSplineAndHermiteCurveReproduceACubic) {
    using T = TypeParam;
    using Self = TestFixture;
    const auto x = Self::grid();
    const auto y = Self::sampled(x, cubic);
    const CubicSpline<T> clamped(x, y, 3, static_cast<T>(cubicSlope(0)),
                                 static_cast<T>(cubicSlope(5)));
    const CubicSpline<T> curvatures(x, y, 1, static_cast<T>(cubicCurvature(0)),
                                    static_cast<T>(cubicCurvature(5)));
    const CubicHermite<T> hermite(x, y, Self::sampled(x, cubicSlope));
    for (const Cubic<T>* curve : std::vector<const Cubic<T>*>{&clamped, &curvatures, &hermite}) {
        for (const T t : Self::probes(x)) {
            EXPECT_NEAR((*curve)(t), cubic(t), 200 * Self::eps) << t;
            EXPECT_NEAR((*curve)(t, 1), cubicSlope(t), 200 * Self::eps) << t;
            EXPECT_NEAR((*curve)(t, 2), cubicCurvature(t), 400 * Self::eps) << t;
        }
        EXPECT_NEAR(curve->Integral(), cubicIntegral, 200 * Self::eps);
    }
    // The clamped spline of t^2 on an even grid integrates it exactly.
    const typename Self::Vector even{0, 1, 2, 3, 4};
    const CubicSpline<T> square(even, Self::sampled(even, [](double t) { return t * t; }), 3, 0, 8);
    EXPECT_NEAR(square.Integral(), 64.0 / 3, 16 * Self::eps);
}

TYPED_TEST(Cubics, EveryCurveReproducesALine) {
    using T = TypeParam;
    using Self = TestFixture;
    const auto x = Self::grid();
    const auto line = [](double t) { return 3 - 0.5 * t; };
    const auto y = Self::sampled(x, line);
    std::vector<Cubic<T>> curves{
        CubicSpline<T>(x, y, 0),
        CubicSpline<T>(x, y, 1, 0, 0),
        CubicSpline<T>(x, y, 2, 0, 0),
        CubicSpline<T>(x, y, 3, -0.5, -0.5),
        CubicHermite<T>(x, y, Self::sampled(x, [](double) { return -0.5; })),
        CubicHermite<T>(x, y)};
    for (const double s : {0.0, 0.3, 0.5, 1.0}) curves.push_back(CubicSmooth<T>(x, y, s));
    for (std::size_t i = 0; i < curves.size(); ++i) {
        for (const T t : Self::probes(x)) EXPECT_NEAR(curves[i](t), line(t), 16 * Self::eps) << i;
    }
}

TYPED_TEST(Cubics, SplinesInterpolateWithTwoContinuousDerivativesAndTheirEndConditions) {
    // Interpolation, continuity of the first and second derivatives at the inner nodes and the
    // two end conditions determine a cubic spline: checking them all checks the moment systems.
    using T = TypeParam;
    using Self = TestFixture;
    const auto x = Self::grid();
    std::mt19937 random(11);
    auto y =
        Self::sampled(x, [&](double) { return std::uniform_real_distribution(-1.0, 1.0)(random); });
    auto periodicY = y;
    periodicY[x.Size()] = periodicY[1];
    const std::vector<CubicSpline<T>> splines{
        CubicSpline<T>(x, y, 0),        CubicSpline<T>(x, y, 1, 0.5, -2),
        CubicSpline<T>(x, y, 2),        CubicSpline<T>(x, y, 2, 0.5, 3),
        CubicSpline<T>(x, y, 3, 1, -1), CubicSpline<T>(x, periodicY, 4)};
    const int n = x.Size();
    const T first = x[1];
    const T last = x[n];
    const double tolerance = 2000 * Self::eps;
    for (std::size_t i = 0; i < splines.size(); ++i) {
        const auto& s = splines[i];
        const auto& values = i == 5 ? periodicY : y;
        for (int k = 1; k <= n; ++k) EXPECT_NEAR(s(x[k]), values[k], 64 * Self::eps) << i;
        for (int k = 2; k < n; ++k) {
            // x(k) is evaluated on interval k - 1, the next float above it on interval k.
            const T right = std::nextafter(x[k], T{10});
            for (const char ider : {1, 2}) {
                EXPECT_NEAR(s(x[k], ider), s(right, ider), tolerance) << i << " " << k;
            }
        }
        const T second = std::nextafter(first, T{10});
        const T beforeLast = std::nextafter(last, T{-10});
        switch (i) {
            case 0:
                EXPECT_NEAR(s(first, 2), 0, tolerance);
                EXPECT_NEAR(s(last, 2), 0, tolerance);
                break;
            case 1:
                EXPECT_NEAR(s(first, 2), 0.5, tolerance);
                EXPECT_NEAR(s(last, 2), -2, tolerance);
                break;
            case 2:  // M(1) = M(2), M(n) = M(n-1)
                EXPECT_NEAR(s(first, 2), s(x[2], 2), tolerance);
                EXPECT_NEAR(s(last, 2), s(x[n - 1], 2), tolerance);
                break;
            case 3:
                EXPECT_NEAR(s(first, 2), 0.5 * s(x[2], 2), tolerance);
                EXPECT_NEAR(s(last, 2), 3 * s(x[n - 1], 2), tolerance);
                break;
            case 4:
                EXPECT_NEAR(s(first, 1), 1, tolerance);
                EXPECT_NEAR(s(last, 1), -1, tolerance);
                break;
            default:
                for (const char ider : {1, 2}) {
                    EXPECT_NEAR(s(second, ider), s(beforeLast, ider), tolerance) << int{ider};
                }
        }
    }
}

TYPED_TEST(Cubics, PeriodicSplineApproachesASine) {
    using T = TypeParam;
    using Self = TestFixture;
    constexpr int n = 41;
    typename Self::Vector x(n);
    x.SetEquallySpaced(0, 1);
    auto y = Self::sampled(x, [](double t) { return std::sin(2 * orvPi * t); });
    y[n] = y[1];
    const CubicSpline<T> s(x, y, 4);
    double error = 0;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0;
        error = std::max(error, std::abs(s(static_cast<T>(t)) - std::sin(2 * orvPi * t)));
    }
    // The interpolation error of a periodic spline is at most 5/384 h^4 max |f''''|.
    EXPECT_LT(error, 5.0 / 384 * std::pow(1.0 / (n - 1), 4) * std::pow(2 * orvPi, 4) + 1e-6);
}

TYPED_TEST(Cubics, SmoothCurveBlendsTheBrokenLineWithTheHermiteCurve) {
    using T = TypeParam;
    using Self = TestFixture;
    const auto x = Self::grid();
    const auto y = Self::sampled(x, [](double t) { return std::exp(-t) * std::cos(3 * t); });
    const CubicSmooth<T> brokenLine(x, y, 0);
    const CubicSmooth<T> half(x, y, 0.25);
    const CubicHermite<T> hermite(x, y);
    const TrappedFaults traps;
    for (int k = 1; k < x.Size(); ++k) {
        for (const double f : {0.2, 0.5, 0.9}) {
            const T t = static_cast<T>(x[k] + f * (double{x[k + 1]} - x[k]));
            const double straight =
                y[k] + (double{t} - x[k]) * (double{y[k + 1]} - y[k]) / (double{x[k + 1]} - x[k]);
            EXPECT_NEAR(brokenLine(t), straight, 8 * Self::eps);
            EXPECT_NEAR(half(t), 0.75 * straight + 0.25 * hermite(t), 16 * Self::eps);
        }
    }
    // A shape outside [0, 1], and NaN, count as 1.
    const CubicSmooth<T> one(x, y, 1.0);
    for (const double s : {2.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        const CubicSmooth<T> other(x, y, s);
        for (const T t : Self::probes(x)) EXPECT_EQ(other(t), one(t)) << s;
    }
    // Two points: the line between them, whatever the shape.
    const typename Self::Vector x2{1, 3};
    const typename Self::Vector y2{2, 6};
    for (const double s : {0.0, 0.5, 1.0})
        EXPECT_NEAR(CubicSmooth<T>(x2, y2, s)(2), 4, 4 * Self::eps);
}

TEST(Cubics, DoubleSmoothCurveOfShapeOneEndsInParabolasAndTheFloatOneDoesNot) {
    const OrvVectorDouble x{0, 1, 2, 3, 4, 5};
    const OrvVectorDouble y{1, 3, 2, 5, 4, 0};
    const OrvVector xf{0, 1, 2, 3, 4, 5};
    const OrvVector yf{1, 3, 2, 5, 4, 0};
    const OrvCubicDoubleSmooth smooth(x, y, 1.0);
    const OrvCubicSmooth single(xf, yf, 1.0);
    const OrvCubicDoubleHermite hermite(x, y);
    for (int i = 1; i < 50; ++i) {
        const double t = i / 10.0 + 0.05;
        const double expected = t > 1 && t < 4 ? smooth(t) : hermite(t);
        EXPECT_NEAR(single(static_cast<float>(t)), expected, 1e-5) << t;
    }
    // The end parabola through the points 1, 2 and 3.
    const double a = 1;
    const double b = 3.5;  // y = a + b t + c t^2 through (0, 1), (1, 3), (2, 2)
    const double c = -1.5;
    EXPECT_NEAR(smooth(0.5), a + b * 0.5 + c * 0.25, 1e-14);
    EXPECT_NEAR(smooth(0.5, 2), 2 * c, 1e-13);
}

TEST(Cubics, FloatCurvesSaturateInsteadOfOverflowing) {
    const TrappedFaults traps;
    const OrvVector x{1, 2, 3, 4};
    const OrvVector y{0, 3.3e38F, 3.3e38F, 0};
    const OrvCubicHermite hermite(x, y);
    EXPECT_EQ(hermite(2.5F), 3.4028235e38F);
    const OrvVector dips{0, -3.3e38F, -3.3e38F, 0};
    EXPECT_EQ(OrvCubicSmooth(x, dips, 1.0)(2.5F), -3.4028235e38F);
    // Slopes of 6.6e38 between neighbours do not fit a float.
    const OrvVector zigzag{3.3e38F, -3.3e38F, 3.3e38F, -3.3e38F};
    const OrvCubicSpline clamped(x, zigzag, 3, 0, 0);
    EXPECT_EQ(clamped(1), 3.3e38F);
    for (int i = 0; i <= 30; ++i) {
        const float t = 1 + static_cast<float>(i) / 10;
        for (const char ider : {0, 1, 2}) EXPECT_TRUE(std::isfinite(clamped(t, ider))) << t;
    }
    EXPECT_TRUE(std::isfinite(clamped.Integral()));
    // A NaN ordinate gives NaN near it, without a trap.
    const OrvVector gap{0, std::numeric_limits<float>::quiet_NaN(), 1, 2};
    EXPECT_TRUE(std::isnan(OrvCubicHermite(x, gap)(1.5F)));
}

TYPED_TEST(Cubics, EvaluationAtTheNodesAndErrors) {
    using T = TypeParam;
    using Self = TestFixture;
    using V = RealVector<T>;
    const std::string text = CubicTraits<T>::classText;
    const auto x = Self::grid();
    const auto y = Self::sampled(x, [](double t) { return t * t - 1; });
    const CubicSpline<T> s(x, y, 0);
    EXPECT_EQ(s(x[1]), y[1]);
    for (int k = 2; k <= x.Size(); ++k) EXPECT_NEAR(s(x[k]), y[k], 64 * Self::eps);

    const V x3{1, 2, 3};
    const V x4{1, 2, 3, 4};
    const V y4{1, 2, 3, 1};
    const CubicHermite<T> short3(x3, x3);
    EXPECT_NEAR(short3(T{2.5}), 2.5, 4 * Self::eps);
    const TrappedFaults traps;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const std::string tridiagonal = std::same_as<T, float>
                                        ? "class OrvFactoredTridiagonal\n"
                                        : "class OrvFactoredDoubleTridiagonalWithoutPivoting\n";
    expectFatal({
        {[&] { CubicSpline<T>(x3, x4, 0); }, text + "\nDimension check failure\n"},
        {[&] {
             CubicSpline<T>(V{0, 1, 1, 2}, y4, 0);
         },
         text + "Abscissas Data must be sorted"},
        {[&] {
             CubicSpline<T>(V{0, nan, 1, 2}, y4, 0);
         },
         text + "Abscissas Data must be sorted"},
        {[&] { s(T{-0.1}); }, text + " x out \nFunction: operator ()"},
        {[&] { s(T{5.1}); }, text + " x out \nFunction: operator ()"},
        {[&] { s(nan); }, text + " x out \nFunction: operator ()"},
        {[&] { s(nan, 1); }, text + " x out \nFunction: operator ()"},
        {[&] { Cubic<T>()(0); }, text + " x out \nFunction: operator ()"},
        {[&] { s(1, 3); }, text + " ider < 0 or ider > 2 \nFunction: operator ()"},
        {[&] { s(1, -1); }, text + " ider < 0 or ider > 2 \nFunction: operator ()"},
        {[&] { short3(2, 0); }, text + " wrong number of points in soperator ()"},
        {[&] { CubicSpline<T>(x3, x3, 3, 0, 0); }, text + "numPoints < 4"},
        {[&] { CubicSpline<T>(x4, y4, 1); }, text + "splineType"},
        {[&] { CubicSpline<T>(x4, y4, 0, 1, 1); }, text + "splineType"},
        {[&] { CubicSpline<T>(x4, x4, 4); }, text + "y[1] != y[n]"},
        {[&] { CubicSpline<T>(V(), V(), 4); }, text + "numPoints < 4"},
        {[&] { CubicSpline<T>(x4, x4, 0); },
         tridiagonal + "\nDimension check failure\n\nFunction: Constructor"},
        {[&] { CubicSpline<T>(x4, x4, 2, 1, 1); },
         tridiagonal + "\nDimension check failure\n\nFunction: Constructor"},
        {[&] { CubicHermite<T>(x4, y4, x3); },
         text + (std::same_as<T, float> ? "First derivative OrvVector != numPoints"
                                        : "First derivative OrvVectorDouble != numPoints")},
        {[&] { Cubic<T>(x4, y4)(2); }, text + " no coefficients \nFunction: operator ()"},
    });
    // The clamped and periodic splines work from 4 points.
    EXPECT_NEAR(CubicSpline<T>(x4, x4, 3, 1, 1)(T{2.5}), 2.5, 4 * Self::eps);
    EXPECT_NEAR(CubicSpline<T>(x4, y4, 4)(T{1}, 0), 1, 4 * Self::eps);
}

}  // namespace
}  // namespace numlib
