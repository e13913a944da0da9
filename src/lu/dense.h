// LU factorization of a dense matrix with partial pivoting, and solves with the factors.
#pragma once

#include <span>

#include "lu/padded_matrix.h"
#include "lu/system.h"

namespace lu {

/// Factors the matrix of order `n` stored by columns in `a`, in place.
///
/// The upper triangle receives U, and column k below the diagonal the negated multipliers of
/// step k. `pivots[k]` is the row, counted from 1, that step k exchanged with its own; an exchange
/// leaves the multipliers of earlier steps where they are.
///
/// Returns 0, or the number (from 1) of the last step whose pivot was exactly zero.
[[nodiscard]] int DGEFA(std::span<double> a, int leadingDimension, int n, std::span<int> pivots);

/// Overwrites `b` with the solution, given factors for which DGEFA returned 0.
void DGESL(std::span<const double> a, int leadingDimension, int n, std::span<const int> pivots,
           std::span<double> b, System system = System::plain);

/// The same for many right-hand sides at once, several times faster: they are the rows of `b`,
/// which has `n` columns.
void solveRows(std::span<const double> a, int leadingDimension, int n, std::span<const int> pivots,
               PaddedMatrix& b);

}  // namespace lu
