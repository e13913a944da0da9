// Resampling vectors along the smooth cubic curve through their elements.
#include <climits>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/containers/real_vector.h"
#include "numlib/core/constants.h"
#include "numlib/structured/cubic_spline.h"

namespace numlib {
namespace {

template <class Element>
void requireStretch(bool valid) {
    if (!valid) {
        fail(VectorTraits<Element>::classText, reason::dimensionCheck, kind::function, "Stretch");
    }
}

/// The values at m abscissas 1 = t(1) < t(2) < ... < t(m) = n, equally spaced from 1 to n, of a
/// curve through the n elements at 1, 2, ..., n; the first and last are the elements themselves.
/// The abscissas are summed in T, and kept within the curve's range however far that sum drifts.
template <class T, class Element, class Convert>
std::vector<Element> resampled(std::span<const Element> values, int m, double shape,
                               Convert convert) {
    const int n = std::ssize(values);
    RealVector<T> x(n);
    RealVector<T> y(n);
    for (int i = 1; i <= n; ++i) {
        x[i] = static_cast<T>(i);
        y[i] = static_cast<T>(values[i - 1]);
    }
    const CubicSmooth<T> curve(x, y, shape);
    std::vector<Element> result(m);
    result.front() = values.front();
    result.back() = values.back();
    const T step = narrowTo<T>(static_cast<double>(n - 1) / (m - 1));
    T t = 1;
    for (int j = 2; j < m; ++j) {
        t = std::min(static_cast<T>(t + step), static_cast<T>(n));
        result[j - 1] = convert(curve(t));
    }
    return result;
}

}  // namespace

template <std::floating_point T>
void RealVector<T>::Stretch(int m) {
    if (m == this->Size()) return;
    requireStretch<T>(m >= 2 && this->Size() >= 1);
    this->rebuild(
        resampled<T>(std::span<const T>(this->elements()), m, 0.5, [](T v) { return v; }));
}

template <std::floating_point T>
void RealVector<T>::Stretch(const RealVector& xOld, const RealVector& xNew, T s) {
    const int m = xNew.Size();
    requireStretch<T>(this->Size() == xOld.Size() && xOld.Size() >= 1 && m >= 1);
    if (xOld[1] != xNew[1] || xOld[xOld.Size()] != xNew[m]) {
        OrvFatalError("%s xOld and xNew exteme values must be equal\n %sStretch", Traits::classText,
                      kind::function);
    }
    const CubicSmooth<T> curve(xOld, *this, s);
    std::vector<T> result(m);
    result.front() = (*this)[1];
    result.back() = (*this)[this->Size()];
    for (int j = 2; j < m; ++j) result[j - 1] = curve(xNew[j]);
    this->rebuild(result);
}

template <class T>
void Stretch(const RealVector<T>& xOld, const RealVector<T>& yOld, const RealVector<T>& xNew,
             RealVector<T>* yNew, std::type_identity_t<T> s) {
    RealVector<T> values = yOld;
    values.Stretch(xOld, xNew, s);
    *yNew = values;
}

void OrvVectorInt::Stretch(int newSize) {
    if (newSize == Size()) return;
    requireStretch<int>(newSize >= 2 && Size() >= 1);
    // Truncated toward 0 within the range of an int, which a float rounds beyond at its ends.
    const auto truncated = [](float v) {
        return static_cast<int>(std::clamp(double{v}, double{INT_MIN}, double{INT_MAX}));
    };
    rebuild(resampled<float>(std::span<const int>(elements()), newSize, 0.0, truncated));
}

template void RealVector<double>::Stretch(int);
template void RealVector<double>::Stretch(const RealVector&, const RealVector&, double);
template void Stretch(const OrvVectorDouble&, const OrvVectorDouble&, const OrvVectorDouble&,
                      OrvVectorDouble*, double);
template void RealVector<float>::Stretch(int);
template void RealVector<float>::Stretch(const RealVector&, const RealVector&, float);
template void Stretch(const OrvVector&, const OrvVector&, const OrvVector&, OrvVector*, float);

}  // namespace numlib
