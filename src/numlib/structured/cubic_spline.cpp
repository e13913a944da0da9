// Piecewise cubic curves: the points, evaluation, and the three ways to the coefficients.
#include "numlib/structured/cubic_spline.h"

#include <algorithm>
#include <cmath>

#include "numlib/core/constants.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/tridiagonal.h"

namespace numlib {

// The points and the evaluation

template <std::floating_point T>
void Cubic<T>::SetPoints(const Vector& x, const Vector& y) {
    const char* const classText = Traits::classText;
    if (x.Size() != y.Size()) OrvFatalError("%s%s", classText, reason::dimensionCheck);
    for (int k = 1; k <= x.Size(); ++k) {
        // Tested before any ordered comparison, which would trap on a NaN.
        if (std::isnan(x[k]) || (k > 1 && !(x[k - 1] < x[k]))) {
            OrvFatalError("%sAbscissas Data must be sorted", classText);
        }
    }
    numPoints_ = x.Size();
    x_ = x;
    y_ = y;
    for (Vector* coefficients : {&d_, &c_, &b_}) Delete(coefficients);
}

template <std::floating_point T>
int Cubic<T>::intervalOf(T t) const {
    const char* const classText = Traits::classText;
    if (numPoints_ < 1 || std::isnan(t) || t < x_[1] || t > x_[numPoints_]) {
        OrvFatalError("%s x out %soperator ()", classText, kind::function);
    }
    if (numPoints_ > 1 && c_.Size() < numPoints_ - 1) {
        OrvFatalError("%s no coefficients %soperator ()", classText, kind::function);
    }
    // The first interval whose right end is not below t.
    const auto abscissas = x_.elements();
    return static_cast<int>(std::lower_bound(abscissas.begin() + 1, abscissas.end(), t) -
                            abscissas.begin());
}

template <std::floating_point T>
T Cubic<T>::operator()(T t) const {
    const int k = intervalOf(t);
    if (numPoints_ == 1) return y_[1];
    const double h = double{t} - x_[k];
    return narrowTo<T>(y_[k] + h * (b_[k] + h * (c_[k] + h * double{d_[k]})));
}

template <std::floating_point T>
T Cubic<T>::operator()(T t, char ider) const {
    const char* const classText = Traits::classText;
    if (numPoints_ <= 3) OrvFatalError("%s wrong number of points in soperator ()", classText);
    const int k = intervalOf(t);
    const double h = double{t} - x_[k];
    switch (static_cast<unsigned char>(ider)) {
        case 0: return (*this)(t);
        case 1: return narrowTo<T>(b_[k] + h * (2 * double{c_[k]} + 3 * double{d_[k]} * h));
        case 2: return narrowTo<T>(2 * double{c_[k]} + 6 * double{d_[k]} * h);
        default: OrvFatalError("%s ider < 0 or ider > 2 %soperator ()", classText, kind::function);
    }
}

template <std::floating_point T>
T Cubic<T>::Integral() const {
    if (numPoints_ < 2) return 0;
    if (c_.Size() < numPoints_ - 1) {
        OrvFatalError("%s no coefficients %sIntegral", Traits::classText, kind::function);
    }
    double sum = 0;
    for (int k = 1; k < numPoints_; ++k) {
        const double h = width(k);
        sum += h * (y_[k] + h * (b_[k] * 0.5 +
                                 h * (c_[k] * 0.3333333333333333 + h * double{d_[k]} * 0.25)));
    }
    return narrowTo<T>(sum);
}

// Node derivatives and Hermite cubics

template <std::floating_point T>
void Cubic<T>::EstimateDerivatives() {
    const int n = numPoints_;
    ChangeDimensions(n, &b_);
    if (n < 2) return;
    b_[1] = narrowTo<T>(slope(1));
    for (int k = 2; k < n; ++k) {
        const double before = roundedWidth(k - 1);
        const double after = roundedWidth(k);
        b_[k] = narrowTo<T>((after * roundedSlope(k - 1) + before * roundedSlope(k)) /
                            (before + after));
    }
    b_[n] = narrowTo<T>(slope(n - 1));
}

template <std::floating_point T>
void Cubic<T>::HermiteCoefficients(int first, int last) {
    const int intervals = std::max(numPoints_ - 1, 0);
    if (d_.Size() != intervals) ChangeDimensions(intervals, &d_);
    if (c_.Size() != intervals) ChangeDimensions(intervals, &c_);
    for (int k = first; k <= last; ++k) {
        const double h = width(k);
        const double s = slope(k);
        const double d = (double{b_[k + 1]} + b_[k] - 2 * s) / (h * h);
        d_[k] = narrowTo<T>(d);
        c_[k] = narrowTo<T>((s - b_[k]) / h - h * d);
    }
}

// The spline

template <std::floating_point T>
void CubicSpline<T>::failType() {
    OrvFatalError("%ssplineType", CubicTraits<T>::classText);
}

template <std::floating_point T>
void CubicSpline<T>::Reset(const Vector& x, const Vector& y, int splineType) {
    this->SetPoints(x, y);
    const int n = this->numPoints_;
    switch (splineType) {
        case 0:
            splineType_ = 1;
            curvatureAtStart_ = curvatureAtEnd_ = 0;
            break;
        case 2:
            splineType_ = 2;
            ratioAtStart_ = ratioAtEnd_ = 1;
            break;
        case 4:
            splineType_ = 4;
            if (n >= 1 && this->y_[1] != this->y_[n]) {
                OrvFatalError("%sy[1] != y[n]", CubicTraits<T>::classText);
            }
            break;
        default: failType();
    }
    ComputeSpline();
}

template <std::floating_point T>
void CubicSpline<T>::Reset(const Vector& x, const Vector& y, int splineType, T atStart, T atEnd) {
    this->SetPoints(x, y);
    switch (splineType) {
        case 1:
            curvatureAtStart_ = atStart;
            curvatureAtEnd_ = atEnd;
            break;
        case 2:
            ratioAtStart_ = atStart;
            ratioAtEnd_ = atEnd;
            break;
        case 3:
            slopeAtStart_ = atStart;
            slopeAtEnd_ = atEnd;
            break;
        default: failType();
    }
    splineType_ = splineType;
    ComputeSpline();
}

template <std::floating_point T>
void CubicSpline<T>::ComputeSpline() {
    const int n = this->numPoints_;
    if (n < 4) OrvFatalError("%snumPoints < 4", CubicTraits<T>::classText);
    const OrvVectorDouble M = moments();
    ChangeDimensions(n - 1, &this->d_);
    ChangeDimensions(n - 1, &this->c_);
    ChangeDimensions(n - 1, &this->b_);
    for (int k = 1; k < n; ++k) {
        const double h = this->width(k);
        this->d_[k] = narrowTo<T>((M[k + 1] - M[k]) / (h * 6));
        this->c_[k] = narrowTo<T>(M[k] * 0.5);
        this->b_[k] =
            narrowTo<T>(this->slope(k) - h * (2 * M[k] + M[k + 1]) * CubicTraits<T>::sixth);
    }
}

template <std::floating_point T>
OrvVectorDouble CubicSpline<T>::moments() const {
    const int n = this->numPoints_;
    const bool givenEnds = splineType_ == 1 || splineType_ == 2;
    // The unknowns are M(first) .. M(first + rows - 1).
    const int first = givenEnds ? 2 : 1;
    const int rows = givenEnds ? n - 2 : splineType_ == 3 ? n : n - 1;
    // The system is solved in double; one too small for the factorization is refused as the
    // factorization of the curve's own type refuses it.
    if (rows < 3) {
        fail(TridiagonalTraits<T>::classText, reason::dimensionCheck, kind::function,
             "Constructor");
    }
    OrvVectorDouble lower(rows - 1);
    OrvVectorDouble diagonal(rows);
    OrvVectorDouble unknowns(rows);
    momentSystem(first, &lower, &diagonal, &unknowns);
    OrvVectorDouble upper = lower;
    OrvFactoredDoubleTridiagonalWithoutPivoting tridiagonal(&lower, &diagonal, &upper);
    Solve(&tridiagonal, &unknowns);
    if (splineType_ == 4) addPeriodicCorners(&tridiagonal, &unknowns);

    OrvVectorDouble M(n);
    for (int r = 1; r <= rows; ++r) M[first + r - 1] = unknowns[r];
    switch (splineType_) {
        case 1:
            M[1] = curvatureAtStart_;
            M[n] = curvatureAtEnd_;
            break;
        case 2:
            M[1] = ratioAtStart_ * M[2];
            M[n] = ratioAtEnd_ * M[n - 1];
            break;
        case 4: M[n] = M[1]; break;
        default: break;
    }
    return M;
}

template <std::floating_point T>
void CubicSpline<T>::momentSystem(int first, OrvVectorDouble* lower, OrvVectorDouble* diagonal,
                                  OrvVectorDouble* rhs) const {
    const int n = this->numPoints_;
    const int rows = diagonal->Size();
    const auto h = [this](int k) { return this->width(k); };
    const auto delta = [this](int k) { return 6 * this->slope(k); };  // 6 (y(k+1) - y(k)) / h(k)
    // Row r is the equation of node k, which couples M(k) and M(k+1) by h(k).
    for (int r = 1; r <= rows; ++r) {
        const int k = first + r - 1;
        if (r < rows) (*lower)[r] = h(k);
        if (k > 1 && k < n) {
            (*diagonal)[r] = 2 * (h(k - 1) + h(k));
            (*rhs)[r] = delta(k) - delta(k - 1);
        }
    }
    switch (splineType_) {
        case 1:
            (*rhs)[1] -= h(1) * curvatureAtStart_;
            (*rhs)[rows] -= h(n - 1) * curvatureAtEnd_;
            break;
        case 2:
            (*diagonal)[1] += h(1) * ratioAtStart_;
            (*diagonal)[rows] += h(n - 1) * ratioAtEnd_;
            break;
        case 3:
            (*diagonal)[1] = 2 * h(1);
            (*rhs)[1] = delta(1) - 6.0 * slopeAtStart_;
            (*diagonal)[n] = 2 * h(n - 1);
            (*rhs)[n] = 6.0 * slopeAtEnd_ - delta(n - 1);
            break;
        default:  // periodic: node 1 follows node n - 1
            (*diagonal)[1] = 2 * (h(1) + h(n - 1));
            (*rhs)[1] = delta(1) - delta(n - 1);
            break;
    }
}

template <std::floating_point T>
void CubicSpline<T>::addPeriodicCorners(OrvFactoredDoubleTridiagonal* tridiagonal,
                                        OrvVectorDouble* g) const {
    // The corners h(n-1) at (1, m) and (m, 1) are U V, with U (m x 2) holding h(n-1) at (1, 2)
    // and (m, 1) and V (2 x m) holding 1 at (1, 1) and (2, m). By Sherman, Morrison and
    // Woodbury, M = g - Z f with g = T^-1 rhs, Z = T^-1 U and (-I - V Z) f = -V g.
    const int m = g->Size();
    OrvMatrixDouble Z(m, 2);
    Z(m, 1) = Z(1, 2) = this->width(this->numPoints_ - 1);
    Solve(tridiagonal, &Z);
    OrvFactoredDoubleGauss S(2, 2, {-1 - Z(1, 1), -Z(1, 2), -Z(m, 1), -1 - Z(m, 2)});
    const OrvVectorDouble corners{-(*g)[1], -(*g)[m]};
    OrvVectorDouble f;
    Solve(&S, corners, &f);
    for (int r = 1; r <= m; ++r) (*g)[r] -= Z(r, 1) * f[1] + Z(r, 2) * f[2];
}

// The Hermite curve

template <std::floating_point T>
void CubicHermite<T>::Reset(const Vector& x, const Vector& y, const Vector& dy) {
    this->SetPoints(x, y);
    if (dy.Size() != this->numPoints_) {
        OrvFatalError(CubicTraits<T>::derivativeSizeFormat, CubicTraits<T>::classText);
    }
    this->b_ = dy;
    this->HermiteCoefficients();
}

template <std::floating_point T>
void CubicHermite<T>::Reset(const Vector& x, const Vector& y) {
    this->SetPoints(x, y);
    this->EstimateDerivatives();
    this->HermiteCoefficients();
}

// The blend

template <std::floating_point T>
void CubicSmooth<T>::Reset(const Vector& x, const Vector& y, double s) {
    sigma_ = static_cast<T>(std::isnan(s) || s < 0 || s > 1 ? 1 : s);
    this->SetPoints(x, y);
    SmoothCoefficients();
}

template <std::floating_point T>
void CubicSmooth<T>::SmoothCoefficients() {
    const int n = this->numPoints_;
    this->EstimateDerivatives();
    auto& x = this->x_;
    auto& y = this->y_;
    auto& b = this->b_;
    auto& c = this->c_;
    auto& d = this->d_;
    if (CubicTraits<T>::parabolicEnds && sigma_ >= 1 && n >= 3) {
        // The parabolas meet their neighbours with equal slopes, since b(2) and b(n-1) are the
        // slopes of the same parabolas there.
        this->HermiteCoefficients(2, n - 2);
        // On interval k, the parabola through the points k, k + 1 and far.
        const auto parabola = [&](int k, int far) {
            const double h = this->width(k);
            const double rise = double{y[k + 1]} - y[k];
            const double chord = (double{y[far]} - y[k]) / (double{x[far]} - x[k]);
            const double curvature = (rise - h * chord) / (h * (x[k] + h - x[far]));
            c[k] = narrowTo<T>(curvature);
            d[k] = 0;
            b[k] = narrowTo<T>(rise / h - h * curvature);
        };
        parabola(1, 3);
        parabola(n - 1, n - 2);
        return;
    }
    this->HermiteCoefficients();
    const double sigma = sigma_;
    for (int k = 1; k < n; ++k) {
        d[k] = narrowTo<T>(sigma * d[k]);
        c[k] = narrowTo<T>(sigma * c[k]);
        b[k] = narrowTo<T>((1 - sigma) * this->roundedSlope(k) + sigma * b[k]);
    }
}

template class Cubic<double>;
template class CubicSpline<double>;
template class CubicHermite<double>;
template class CubicSmooth<double>;
template class Cubic<float>;
template class CubicSpline<float>;
template class CubicHermite<float>;
template class CubicSmooth<float>;

}  // namespace numlib
