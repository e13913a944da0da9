// Blocked Gaussian elimination. A panel is factored in a copy, where exchanges move whole rows as
// the product needs; each step's multipliers go back to the matrix before any later exchange.
#include "lu/elimination.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "records/floating_point.h"

namespace lu {
namespace {

constexpr int width = Elimination::width;

/// The first row of largest magnitude in a column that is zero above `diagonal`.
int pivotRow(const double* column, int rows, int diagonal) {
    // Magnitudes are ordered as their bit patterns are, and integer comparisons vectorise.
    const auto magnitude = [column](std::int64_t i) {
        return std::bit_cast<std::int64_t>(column[i]) & std::numeric_limits<std::int64_t>::max();
    };
    std::int64_t largest = 0;
    for (int i = 0; i < rows; ++i) largest = std::max(largest, magnitude(i));
    if (magnitude(diagonal) == largest) return diagonal;

    std::int64_t first = rows;
    for (std::int64_t i = 0; i < rows; ++i) {
        const std::int64_t candidate = magnitude(i) == largest ? i : rows;
        first = std::min(first, candidate);
    }
    return first;
}

/// Divides a column by minus its pivot, through the reciprocal unless that would overflow.
void formMultipliers(double* column, int rows, double pivot) {
    if (std::abs(pivot) >= std::numeric_limits<double>::min()) {
        DSCAL(rows, -1 / pivot, column);
    } else if (pivot != 0) {
        for (int i = 0; i < rows; ++i) column[i] /= -pivot;
    }
}

/// Copies the panel that starts at `corner`, with zeros wherever its columns do not reach.
void loadPanel(ConstMatrixView a, int corner, std::span<const Reach> reach, MatrixView panel,
               int rows) {
    for (int p = 0; p < std::ssize(reach); ++p) {
        const int top = std::max(corner, reach[p].firstRow);
        std::fill_n(panel.at(0, p), rows, 0.0);
        std::copy_n(a.at(top, corner + p), reach[p].lastRow + 1 - top, panel.at(top - corner, p));
    }
}

/// Forward substitution with the panel's triangle on each of `count` transposed columns.
void eliminateWithinPivotRows(ConstMatrixView panel, MatrixView pivotRows, int count) {
#pragma omp simd
    for (int j = 0; j < count; ++j) {
        double u[width];
#pragma GCC unroll 8
        for (int p = 0; p < width; ++p) {
            u[p] = pivotRows(j, p);
#pragma GCC unroll 8
            for (int q = 0; q < p; ++q) u[p] += panel(p, q) * u[q];
            pivotRows(j, p) = u[p];
        }
    }
}

}  // namespace

Elimination::Elimination(MatrixView a, std::span<int> pivots, int below, int beside)
    : a_(a), pivots_(pivots), panel_(width + below, width), pivotRows_(beside, width) {}

CLONED_PER_INSTRUCTION_SET
void Elimination::factorPanel(int first, std::span<const Reach> reach) {
    const int steps = std::ssize(reach);
    const int heldRows = reach.back().lastRow + 1 - first;
    const int rows = paddedSize(heldRows);
    const MatrixView panel = panel_.view();
    loadPanel(a_, first, reach, panel, rows);

    for (int p = 0; p < steps; ++p) {
        const int k = first + p;
        double* column = panel.at(0, p);
        // Not the padding, where an infinite element of U leaves NaN (zero times infinity).
        const int row = pivotRow(column, heldRows, p);
        pivots_[k] = first + row + 1;
        if (row != p) {
            for (int q = 0; q < steps; ++q) std::swap(panel(p, q), panel(row, q));
        }

        // Row p of U moves out to the matrix, so that whole columns can be operated on.
        const double pivot = a_(k, k) = std::exchange(column[p], 0.0);
        if (pivot == 0) status_ = k + 1;
        formMultipliers(column, rows, pivot);
        for (int q = p + 1; q < steps; ++q) {
            if (k < reach[q].firstRow) continue;
            const double u = a_(k, first + q) = panel(p, q);
            DAXPY(rows, u, column, panel.at(0, q));
            panel(p, q) = 0;
        }
        std::copy_n(column + p + 1, reach[p].lastRow - k, a_.at(k, k) + 1);
    }
}

CLONED_PER_INSTRUCTION_SET
void Elimination::updateRemainder(int first, std::span<const Reach> reach) {
    const int next = first + std::ssize(reach);
    const int columns = reach.back().lastColumn + 1 - next;
    if (columns <= 0) return;
    const MatrixView right = a_.from(0, next);
    const auto length = [&](int p) { return std::max(0, reach[p].lastColumn + 1 - next); };

    for (int p = 0; p < width; ++p) {
        const int k = first + p;
        const int row = pivots_[k] - 1;
        const int count = length(p);
        double* u = pivotRows_.column(p);
        if (row == k) {
            for (int j = 0; j < count; ++j) u[j] = right(k, j);
        } else {
            for (int j = 0; j < count; ++j) u[j] = std::exchange(right(row, j), right(k, j));
        }
        std::fill(u + count, u + paddedSize(columns), 0.0);
    }
    eliminateWithinPivotRows(panel_.view(), pivotRows_.view(), paddedSize(columns));
    for (int p = 0; p < width; ++p) {
        const int count = length(p);
        for (int j = 0; j < count; ++j) right(first + p, j) = pivotRows_(j, p);
    }
    addProduct(right.from(next, 0), panel_.view().from(width, 0), pivotRows_.view(),
               {.rows = reach.back().lastRow + 1 - next, .columns = columns, .depth = width});
}

}  // namespace lu
