// The first half of every condition estimate: a right-hand side that a triangle amplifies.
#pragma once

#include <cmath>
#include <numeric>
#include <vector>

namespace numlib {

/// Solves U^T z = e, choosing each e[k] from +1 and -1 so that z[k], and the components it leads
/// to, come out large. `upper`(k, j) gives U for k <= j; its diagonal holds no zero. z is kept in
/// double whatever the element type of U, since it grows with the condition of U.
template <class Triangle>
std::vector<double> growingSolution(int n, Triangle upper) {
    std::vector<double> z(n);
    std::vector<double> sums(n);  // sums[j]: of upper(k, j) z[k] over the k done so far
    for (int k = 0; k < n; ++k) {
        const auto growth = [&](double candidate) {
            double total = std::abs(candidate);
            for (int j = k + 1; j < n; ++j) {
                total += std::abs((sums[j] + candidate * upper(k, j)) / upper(j, j));
            }
            return total;
        };
        const double plus = (1 - sums[k]) / upper(k, k);
        const double minus = (-1 - sums[k]) / upper(k, k);
        z[k] = growth(plus) < growth(minus) ? minus : plus;
        for (int j = k + 1; j < n; ++j) sums[j] += z[k] * upper(k, j);
    }
    return z;
}

/// The sum of the magnitudes.
inline double sumOfMagnitudes(const std::vector<double>& x) {
    return std::accumulate(x.begin(), x.end(), 0.0,
                           [](double sum, double value) { return sum + std::abs(value); });
}

}  // namespace numlib
