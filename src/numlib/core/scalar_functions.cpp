// Integer powers, the cube root and rational extrapolation.
#include "numlib/core/scalar_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numlib/core/constants.h"
#include "numlib/core/errors.h"

namespace numlib {

double OrvPowInt(double x, int n) {
    if (x == 0.0 && n <= 0) OrvFatalError("\n\nError!!!\nOrvPowInt x^n with x == 0. and n <= 0");
    // Extended precision keeps the reciprocal, taken first so that a tiny result cannot overflow
    // on the way, as accurate as one taken last.
    long double square = n < 0 ? 1.0L / x : x;
    long double power = 1.0L;
    for (std::int64_t bits = std::abs(std::int64_t{n}); bits > 0; bits /= 2) {
        if (bits % 2 == 1) power *= square;
        if (bits > 1) square *= square;
    }
    return static_cast<double>(power);
}

double OrvCubeRoot(double x) {
    return std::cbrt(x);
}

template <std::floating_point T>
bool BulSto0(int n, const T* x, const T* y, T* t, T* d) {
    for (int k = n - 1; k >= 1; --k) {
        if (x[k] != 0) continue;
        std::fill_n(t, n, T{y[k]});
        std::fill_n(d, n - 1, T{0});
        return false;
    }
    std::vector<T> previousColumn(std::max(n, 0));
    for (int k = 0; k < n; ++k) t[k] = y[k];
    for (int column = 1; column < n; ++column) {
        for (int k = n - 1; k >= column; --k) {
            const double change = static_cast<double>(t[k]) - t[k - 1];
            const double span = static_cast<double>(t[k]) - previousColumn[k - 1];
            const double divisor =
                span != 0.0 ? (1.0 - change / span) * x[k - column] / x[k] - 1.0 : 0.0;
            previousColumn[k] = t[k];
            if (divisor != 0.0) t[k] = static_cast<T>(t[k] + clampTo<T>(change / divisor));
        }
    }
    for (int i = 0; i + 1 < n; ++i) d[i] = t[i + 1] - t[i];
    return true;
}

template bool BulSto0(int, const float*, const float*, float*, float*);
template bool BulSto0(int, const double*, const double*, double*, double*);

}  // namespace numlib
