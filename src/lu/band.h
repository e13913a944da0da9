// Band matrices: LU factorization with partial pivoting, solves, and a condition estimate.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "lu/reach.h"
#include "lu/system.h"

namespace lu {

/// A square matrix with `ml` diagonals below the main one and `mu` above, or its factors.
///
/// Each column of `values` holds `ml` rows of room for fill-in, which need not be cleared, and
/// then the band from top to bottom. Zeros at the band's edges, such as those around a
/// block-tridiagonal matrix, are found by the factorization and cost no arithmetic.
struct BandMatrix {
    std::vector<double> values;
    int n = 0;
    int ml = 0;
    int mu = 0;
    std::vector<int> pivots;   ///< Of the factors: the row, from 1, exchanged at each step.
    std::vector<Reach> reach;  ///< Of the factors: where their non-zeros end.

    /// Becomes the zero matrix of the given shape, in the memory already held if that suffices.
    void reset(int order, int subdiagonals, int superdiagonals);

    /// As `reset`, but leaves the elements to the caller. A large matrix is built faster when each
    /// column is cleared just before it is filled.
    void reshape(int order, int subdiagonals, int superdiagonals);

    /// The part of column j that lies in the band, from row j - mu to row j + ml.
    std::span<double> band(int j) {
        return {&(*this)(j - mu, j), static_cast<std::size_t>(ml + mu + 1)};
    }

    int leadingDimension() const { return 2 * ml + mu + 1; }

    /// Element (i, j), counted from 0, for j - mu <= i <= j + ml. Columns are contiguous.
    double& operator()(int i, int j) { return values[position(i, j)]; }
    const double& operator()(int i, int j) const { return values[position(i, j)]; }

private:
    std::size_t position(int i, int j) const {
        return static_cast<std::size_t>(j) * leadingDimension() + (ml + mu + i - j);
    }
};

/// Factors `a` in place, with the conventions of DGEFA; U grows to ml + mu superdiagonals.
/// Returns 0, or the number (from 1) of the last step whose pivot was exactly zero.
[[nodiscard]] int DGBFA(BandMatrix& a);

/// Overwrites `b` with the solution, given factors without a zero pivot.
void DGBSL(const BandMatrix& factors, std::span<double> b, System system = System::plain);

/// Factors `a` as DGBFA does and estimates the reciprocal of its condition number in the 1-norm:
/// 0 if it is singular or not finite. The first n values of `z` receive a vector of unit 1-norm
/// that a nearly singular matrix nearly annihilates.
[[nodiscard]] double DGBCO(BandMatrix& a, std::span<double> z);

}  // namespace lu
