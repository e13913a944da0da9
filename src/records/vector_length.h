// What vectorised loops share: array sizes without a scalar remainder, and sums.
#pragma once

#include <concepts>

namespace records {

/// Doubles in the widest vector register.
inline constexpr int vectorLength = 8;

/// `count`, which must not be negative, rounded up to whole vectors.
template <std::integral Count>
constexpr Count paddedSize(Count count) {
    return (count + vectorLength - 1) & ~Count{vectorLength - 1};
}

/// term(0) + ... + term(n - 1), in eight partial sums that stay in vector registers.
template <class Term>
double sumOf(int n, const Term& term) {
    constexpr int lanes = vectorLength;
    double s[lanes] = {};
    int i = 0;
    for (; i + lanes <= n; i += lanes) {
#pragma omp simd
        for (int lane = 0; lane < lanes; ++lane) s[lane] += term(i + lane);
    }
    double rest = 0;
    for (; i < n; ++i) rest += term(i);
    return rest + (((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7])));
}

}  // namespace records
