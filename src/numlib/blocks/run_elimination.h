// Gauss elimination in place on row runs, with row exchanges inside a block: what the
// block-diagonal and block-tridiagonal factorizations share.
#pragma once

#include <span>
#include <vector>

#include "numlib/blocks/row_runs.h"
#include "numlib/core/object.h"

namespace numlib {

/// The factors overwrite the runs: the multipliers below the diagonal, U on and above it. Row i
/// was exchanged with row pivots[i] at step i (entry 0 unused); an exchange moves whole runs, so
/// it takes place between rows of one block only.
template <std::floating_point T>
struct RunFactors {
    RowRuns<T>& runs;
    std::vector<int>& pivots;

    /// The largest sum of magnitudes of a row.
    double largestRowSum() const;
    /// Replaces a zero pivot by 1, with the warning "Singular matrix for pivot i, i"; returns
    /// whether it was zero.
    bool replaceZeroPivot(int i);
    /// Turns the rows i + 1 ... last(i) into multipliers and remainders.
    void eliminateBelow(int i);

    /// x := A^-1 x.
    void solve(std::span<T> x) const;
    /// x := A^-T x. A zero pivot prints `owner` and gives 0; with `floatRange` every value stored
    /// is held within the range of a float.
    void transposeSolve(std::span<T> x, const OrvObject& owner, bool floatRange) const;
    /// The estimate with a right-hand side of +1 and -1 chosen step by step, times `normInf`;
    /// `printNorms` notes the norms in the print file. The largest value for a singular matrix.
    /// Needs at least one row.
    double conditionEstimate(double normInf, bool printNorms) const;
    /// The product of the pivots, negated once per exchange.
    double determinant() const;
};

}  // namespace numlib
