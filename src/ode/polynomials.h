// The little polynomial algebra from which the methods' coefficients come.
#pragma once

#include "ode/state.h"

namespace ode {

/// Multiplies `p`, whose degree is `degree`, by a + b x.
constexpr void multiplyByLinear(Coefficients& p, int degree, double a, double b) {
    p[degree + 1] = b * p[degree];
    for (int i = degree; i > 0; --i) p[i] = a * p[i] + b * p[i - 1];
    p[0] *= a;
}

/// The integral of |x|^power p(x) over the last step, from -1 to 0.
constexpr double stepIntegral(const Coefficients& p, int degree, int power) {
    double sum = 0;
    for (int i = 0; i <= degree; ++i) sum += (i % 2 == 0 ? p[i] : -p[i]) / (i + 1 + power);
    return sum;
}

}  // namespace ode
