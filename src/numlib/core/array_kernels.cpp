// The element loops under every container, on 0-based arrays of n floats or doubles.
#include "numlib/core/array_kernels.h"

#include <cmath>

#include "numlib/core/constants.h"
#include "numlib/core/errors.h"

namespace numlib {
namespace {

/// Below this magnitude, squares that still count in a sum would be subnormal.
constexpr double smallestUnscaled = 0x1p-485;  // sqrt(smallest normal double / epsilon)

template <class T>
double sumOfProducts(int n, const T* a, const T* b) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += static_cast<double>(a[i]) * b[i];
    return sum;
}

/// The largest magnitude, or the first NaN.
template <class T>
double largestMagnitude(int n, const T* x) {
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(x[i])) return x[i];
        largest = std::max<double>(largest, std::abs(x[i]));
    }
    return largest;
}

template <class T>
double scaledNorm(int n, const T* x, double scale) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double ratio = x[i] / scale;
        sum += ratio * ratio;
    }
    return scale * std::sqrt(sum);
}

}  // namespace

template <std::floating_point T>
void OrvArraySum(int n, const T* a, const T* b, T* c) {
    for (int i = 0; i < n; ++i) c[i] = a[i] + b[i];
}

template <std::floating_point T>
void OrvArrayDifference(int n, const T* a, const T* b, T* c) {
    for (int i = 0; i < n; ++i) c[i] = a[i] - b[i];
}

template <std::floating_point T>
void OrvArrayProduct(int n, double s, const T* a, T* b) {
    for (int i = 0; i < n; ++i) b[i] = static_cast<T>(s * a[i]);
}

template <std::floating_point T>
void OrvArrayDivision(int n, const T* a, double s, T* b) {
    if (s == 0.0) OrvFatalError("Division with 0.");
    for (int i = 0; i < n; ++i) b[i] = static_cast<T>(a[i] / s);
}

template <std::floating_point T>
double OrvArrayDot(int n, const T* a, const T* b) {
    return clampTo<T>(sumOfProducts(n, a, b));
}

template <std::floating_point T>
double SqrtSumSqr(int n, const T* x) {
    if (n < 1) fail("", reason::indexOutOfRange, kind::function, "SqrtSumSqr");
    const double largest = largestMagnitude(n, x);
    if (largest == 0.0 || std::isnan(largest)) return largest;
    if (std::isinf(largest)) return clampTo<T>(largest);
    const bool squaresAreSafe =
        largest > smallestUnscaled && largest < std::sqrt(libraryInfinity / n);
    return clampTo<T>(squaresAreSafe ? std::sqrt(sumOfProducts(n, x, x))
                                     : scaledNorm(n, x, largest));
}

template void OrvArraySum(int, const float*, const float*, float*);
template void OrvArraySum(int, const double*, const double*, double*);
template void OrvArrayDifference(int, const float*, const float*, float*);
template void OrvArrayDifference(int, const double*, const double*, double*);
template void OrvArrayProduct(int, double, const float*, float*);
template void OrvArrayProduct(int, double, const double*, double*);
template void OrvArrayDivision(int, const float*, double, float*);
template void OrvArrayDivision(int, const double*, double, double*);
template double OrvArrayDot(int, const float*, const float*);
template double OrvArrayDot(int, const double*, const double*);
template double SqrtSumSqr(int, const float*);
template double SqrtSumSqr(int, const double*);

}  // namespace numlib
