// Forward and back substitution, shared by the dense and the band LU.
#pragma once

#include <span>
#include <utility>

#include "lu/kernels.h"
#include "lu/reach.h"
#include "lu/system.h"

namespace lu {

// Forced inline: g++ takes a function that only prefetches for one without effect, and drops it.
[[gnu::always_inline]] inline void prefetch(const double* first, const double* last) {
    constexpr int cacheLine = 64 / sizeof(double);
    for (std::ptrdiff_t i = 0; i <= last - first; i += cacheLine) __builtin_prefetch(first + i);
}

/// LU factors of order `n`, of which `reachOf(k)` gives the Reach of step k.
template <class ReachOf>
struct Factors {
    ConstMatrixView a;
    int n;
    std::span<const int> pivots;
    ReachOf reachOf;

    /// How many steps before its use a column is asked for, in factors too large for the cache.
    static constexpr int lookAhead = 8;
    static constexpr int largeOrder = 500;

    /// A sweep reads only a short piece of each column, which defeats the hardware's prefetching.
    [[gnu::always_inline]] void prefetchMultipliers(int k) const {
        if (n > largeOrder && 0 <= k && k < n) prefetch(a.at(k, k), a.at(reachOf(k).lastRow, k));
    }

    [[gnu::always_inline]] void prefetchUpperColumn(int k) const {
        if (n > largeOrder && 0 <= k && k < n) prefetch(a.at(reachOf(k).firstRow, k), a.at(k, k));
    }

    /// Applies the exchange and the multipliers of step k.
    void eliminate(int k, double* b) const {
        prefetchMultipliers(k + lookAhead);
        const double value = std::exchange(b[pivots[k] - 1], b[k]);
        b[k] = value;
        DAXPY(reachOf(k).lastRow - k, value, a.at(k, k) + 1, b + k + 1);
    }

    /// The transpose of `eliminate`.
    void eliminateTransposed(int k, double* b) const {
        prefetchMultipliers(k - lookAhead);
        b[k] += DDOT(reachOf(k).lastRow - k, a.at(k, k) + 1, b + k + 1);
        std::swap(b[k], b[pivots[k] - 1]);
    }

    /// Takes the known b[k] out of the equations above it.
    void substitute(int k, double* b) const {
        prefetchUpperColumn(k - lookAhead);
        const int top = reachOf(k).firstRow;
        DAXPY(k - top, -b[k], a.at(top, k), b + top);
    }

    void solve(double* b, System system) const {
        if (system == System::plain) {
            for (int k = 0; k < n; ++k) eliminate(k, b);
            for (int k = n - 1; k >= 0; --k) {
                b[k] /= a(k, k);
                substitute(k, b);
            }
        } else {
            for (int k = 0; k < n; ++k) {
                const int top = reachOf(k).firstRow;
                b[k] = (b[k] - DDOT(k - top, a.at(top, k), b + top)) / a(k, k);
            }
            for (int k = n - 1; k >= 0; --k) eliminateTransposed(k, b);
        }
    }
};

template <class ReachOf>
Factors(ConstMatrixView, int, std::span<const int>, ReachOf) -> Factors<ReachOf>;

}  // namespace lu
