// Integer powers, the cube root and rational extrapolation.
#pragma once

#include <concepts>

namespace numlib {

/// x to the power n; x = 0 with n <= 0 is fatal.
double OrvPowInt(double x, int n);

double OrvCubeRoot(double x);

/// Rational extrapolation to abscissa 0 of the n points (x[i], y[i]). t[i] receives the estimate
/// from the first i + 1 points, and d the n - 1 differences t[i + 1] - t[i]. Returns false if one
/// of x[1] .. x[n - 1] is 0: every t is then that point's value, and every d is 0.
template <std::floating_point T>
bool BulSto0(int n, const T* x, const T* y, T* t, T* d);

}  // namespace numlib
