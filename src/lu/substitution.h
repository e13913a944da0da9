// Forward and back substitution, shared by the dense and the band LU.
#pragma once

#include <span>
#include <utility>

#include "lu/kernels.h"
#include "lu/reach.h"
#include "lu/system.h"

namespace lu {

/// LU factors of order `n`, of which `reachOf(k)` gives the Reach of step k.
template <class ReachOf>
struct Factors {
    ConstMatrixView a;
    int n;
    std::span<const int> pivots;
    ReachOf reachOf;

    /// Applies the exchange and the multipliers of step k.
    void eliminate(int k, double* b) const {
        const double value = std::exchange(b[pivots[k] - 1], b[k]);
        b[k] = value;
        DAXPY(reachOf(k).lastRow - k, value, a.at(k, k) + 1, b + k + 1);
    }

    /// The transpose of `eliminate`.
    void eliminateTransposed(int k, double* b) const {
        b[k] += DDOT(reachOf(k).lastRow - k, a.at(k, k) + 1, b + k + 1);
        std::swap(b[k], b[pivots[k] - 1]);
    }

    /// Takes the known b[k] out of the equations above it.
    void substitute(int k, double* b) const {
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
