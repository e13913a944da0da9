// The first half of every condition estimate: a right-hand side that a triangle amplifies.
#pragma once

#include <cmath>
#include <vector>

#include "numlib/containers/real_vector.h"

namespace numlib {

/// Solves U^T z = e, choosing each e[k] from +1 and -1 so that z[k], and the components it leads
/// to, come out large. `upper`(k, j) gives U for k <= j; its diagonal holds no zero.
template <class T, class Triangle>
RealVector<T> growingSolution(int n, Triangle upper) {
    RealVector<T> solution(n);
    const std::span<T> z = solution.elements();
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
        z[k] = static_cast<T>(growth(plus) < growth(minus) ? minus : plus);
        for (int j = k + 1; j < n; ++j) sums[j] += double{z[k]} * upper(k, j);
    }
    return solution;
}

}  // namespace numlib
