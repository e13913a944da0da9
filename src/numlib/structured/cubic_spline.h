// Piecewise cubic curves through a table of points: the interpolating spline, the Hermite curve
// and a blend of the broken line with the Hermite curve.
#pragma once

#include <concepts>

#include "numlib/containers/real_vector.h"
#include "numlib/core/constants.h"
#include "numlib/structured/cubic_spline_traits.h"

namespace numlib {

template <std::floating_point T>
class FactoredTridiagonal;

/// The points (x(k), y(k)), k = 1 .. n, with strictly increasing abscissas, and one cubic per
/// interval: on [x(k), x(k+1)], with h = t - x(k), the curve is y(k) + b(k) h + c(k) h^2 + d(k)
/// h^3. The coefficients are computed in double and stored as T; a float curve saturates at the
/// float range instead of overflowing.
template <std::floating_point T>
class Cubic {
public:
    using Traits = CubicTraits<T>;
    using Vector = RealVector<T>;

    Cubic() = default;
    /// Only stores and checks the points: such a curve has no coefficients to evaluate.
    Cubic(const Vector& x, const Vector& y) { SetPoints(x, y); }

    /// The value at t, which must lie in [x(1), x(n)]. An inner abscissa x(k) is taken as the
    /// right end of interval k - 1.
    T operator()(T t) const;
    /// ider 0: the value; 1: the first derivative; 2: the second. Needs more than 3 points.
    T operator()(T t, char ider) const;
    /// Over [x(1), x(n)]; 0 for fewer than 2 points.
    T Integral() const;

protected:
    /// Takes the points, and drops the coefficients of the previous ones.
    void SetPoints(const Vector& x, const Vector& y);
    /// b(k) from the parabola through the points k - 1, k, k + 1; the slopes of the first and
    /// last interval at the ends.
    void EstimateDerivatives();
    /// The cubics of the intervals first .. last that have the node derivatives b.
    void HermiteCoefficients(int first, int last);
    void HermiteCoefficients() { HermiteCoefficients(1, numPoints_ - 1); }

    /// h(k) = x(k+1) - x(k) and s(k) = (y(k+1) - y(k)) / h(k), in double.
    double width(int k) const { return double{x_[k + 1]} - x_[k]; }
    double slope(int k) const { return (double{y_[k + 1]} - y_[k]) / width(k); }
    /// The same as the float curves round them, before they are averaged.
    double roundedWidth(int k) const { return narrowTo<T>(width(k)); }
    double roundedSlope(int k) const { return narrowTo<T>(slope(k)); }

    int numPoints_ = 0;
    Vector x_;
    Vector y_;
    Vector d_;
    Vector c_;
    Vector b_;  ///< n - 1 values for the spline; the n node derivatives for the other curves

private:
    /// The interval of t, after the checks of `operator()`.
    int intervalOf(T t) const;
};

/// The cubic spline (continuous second derivative) by the second derivatives M(k) at the nodes.
/// splineType 0: natural (M = 0 at both ends); 1: given M at the ends; 2: given ratios M(1) / M(2)
/// and M(n) / M(n-1); 3: given first derivatives at the ends; 4: periodic, y(1) = y(n). Types 0 to
/// 2 need at least 5 points, 3 and 4 at least 4.
template <std::floating_point T>
class CubicSpline : public Cubic<T> {
public:
    using Vector = RealVector<T>;

    /// Types 0, 2 (both ratios 1) and 4.
    CubicSpline(const Vector& x, const Vector& y, int splineType) { Reset(x, y, splineType); }
    /// Types 1, 2 and 3, with the values at the start and at the end.
    CubicSpline(const Vector& x, const Vector& y, int splineType, T atStart, T atEnd) {
        Reset(x, y, splineType, atStart, atEnd);
    }

    void Reset(const Vector& x, const Vector& y, int splineType);
    void Reset(const Vector& x, const Vector& y, int splineType, T atStart, T atEnd);
    void Rebuild(const Vector& x, const Vector& y, int splineType) { Reset(x, y, splineType); }
    void Rebuild(const Vector& x, const Vector& y, int splineType, T atStart, T atEnd) {
        Reset(x, y, splineType, atStart, atEnd);
    }

private:
    [[noreturn]] static void failType();
    void ComputeSpline();
    /// The second derivatives at the nodes.
    OrvVectorDouble moments() const;
    /// The tridiagonal system of the unknown second derivatives from M(first) on.
    void momentSystem(int first, OrvVectorDouble* lower, OrvVectorDouble* diagonal,
                      OrvVectorDouble* rhs) const;
    /// Turns the solution g of the tridiagonal part into that of the periodic system.
    void addPeriodicCorners(FactoredTridiagonal<double>* tridiagonal, OrvVectorDouble* g) const;

    int splineType_ = 0;
    T slopeAtStart_ = 0;
    T slopeAtEnd_ = 0;
    T curvatureAtStart_ = 0;
    T curvatureAtEnd_ = 0;
    T ratioAtStart_ = 0;
    T ratioAtEnd_ = 0;
};

/// The piecewise cubic Hermite curve, with given node derivatives or with those of
/// EstimateDerivatives.
template <std::floating_point T>
class CubicHermite : public Cubic<T> {
public:
    using Vector = RealVector<T>;

    CubicHermite(const Vector& x, const Vector& y, const Vector& dy) { Reset(x, y, dy); }
    CubicHermite(const Vector& x, const Vector& y) { Reset(x, y); }

    void Reset(const Vector& x, const Vector& y, const Vector& dy);
    void Rebuild(const Vector& x, const Vector& y, const Vector& dy) { Reset(x, y, dy); }
    void Reset(const Vector& x, const Vector& y);
};

/// (1 - s) times the broken line through the points plus s times the Hermite curve with estimated
/// derivatives, for a shape s in [0, 1]; any other s, NaN included, counts as 1. In double, the
/// curve of shape 1 is the parabola through the three end points on the first and the last
/// interval.
template <std::floating_point T>
class CubicSmooth : public Cubic<T> {
public:
    using Vector = RealVector<T>;

    CubicSmooth(const Vector& x, const Vector& y) { Reset(x, y); }
    CubicSmooth(const Vector& x, const Vector& y, double s) { Reset(x, y, s); }
    CubicSmooth(const CubicSmooth&) = default;
    /// Copies the curve; the shape is only used while the coefficients are computed.
    CubicSmooth& operator=(const CubicSmooth& other) {
        Cubic<T>::operator=(other);
        return *this;
    }
    ~CubicSmooth() = default;

    void Reset(const Vector& x, const Vector& y) { Reset(x, y, 0.5); }
    void Reset(const Vector& x, const Vector& y, double s);

private:
    void SmoothCoefficients();

    T sigma_ = 0.5F;
};

using OrvCubicDouble = Cubic<double>;
using OrvCubicDoubleSpline = CubicSpline<double>;
using OrvCubicDoubleHermite = CubicHermite<double>;
using OrvCubicDoubleSmooth = CubicSmooth<double>;
using OrvCubic = Cubic<float>;
using OrvCubicSpline = CubicSpline<float>;
using OrvCubicHermite = CubicHermite<float>;
using OrvCubicSmooth = CubicSmooth<float>;

}  // namespace numlib
