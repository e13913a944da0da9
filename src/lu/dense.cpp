// The dense LU: an elimination in which every step reaches the matrix's edges.
#include "lu/dense.h"

#include <algorithm>
#include <array>

#include "lu/elimination.h"
#include "lu/substitution.h"
#include "records/floating_point.h"

namespace lu {
namespace {

Reach fullReach(int n) {
    return {.firstRow = 0, .lastRow = n - 1, .lastColumn = n - 1};
}

}  // namespace

int DGEFA(std::span<double> a, int leadingDimension, int n, std::span<int> pivots) {
    std::array<Reach, Elimination::width> reach;
    reach.fill(fullReach(n));
    Elimination elimination({a.data(), leadingDimension}, pivots, n, n);
    for (int first = 0; first < n; first += Elimination::width) {
        const auto steps = std::span(reach).first(std::min(Elimination::width, n - first));
        elimination.factorPanel(first, steps);
        elimination.updateRemainder(first, steps);
    }
    return elimination.status();
}

CLONED_PER_INSTRUCTION_SET
void DGESL(std::span<const double> a, int leadingDimension, int n, std::span<const int> pivots,
           std::span<double> b, System system) {
    const ConstMatrixView view{a.data(), leadingDimension};
    Factors{view, n, pivots, [n](int) { return fullReach(n); }}.solve(b.data(), system);
}

CLONED_PER_INSTRUCTION_SET
void solveRows(std::span<const double> a, int leadingDimension, int n, std::span<const int> pivots,
               PaddedMatrix& b) {
    const ConstMatrixView factors{a.data(), leadingDimension};
    const int rows = b.paddedRows();
    for (int k = 0; k < n; ++k) {
        if (const int pivot = pivots[k] - 1; pivot != k) {
            std::swap_ranges(b.column(k), b.column(k) + rows, b.column(pivot));
        }
        for (int i = k + 1; i < n; ++i) DAXPY(rows, factors(i, k), b.column(k), b.column(i));
    }
    for (int k = n - 1; k >= 0; --k) {
        DSCAL(rows, 1 / factors(k, k), b.column(k));
        for (int i = 0; i < k; ++i) DAXPY(rows, -factors(i, k), b.column(k), b.column(i));
    }
}

}  // namespace lu
