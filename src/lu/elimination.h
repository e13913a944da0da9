// Gaussian elimination a panel of columns at a time, shared by the dense and the band LU.
#pragma once

#include <span>

#include "lu/kernels.h"
#include "lu/padded_matrix.h"
#include "lu/reach.h"

namespace lu {

/// The caller alternates `factorPanel` and `updateRemainder` from left to right. Both take the
/// reach of the panel's steps, `width` of them except at the end, and touch nothing beyond it.
class Elimination {
public:
    static constexpr int width = 8;

    /// No step has more than `below` multipliers, nor more than `beside` elements of U to the
    /// right of its pivot.
    Elimination(MatrixView a, std::span<int> pivots, int below, int beside);

    /// Takes the steps from `first` on within their own columns. Reads the reach's rows only.
    void factorPanel(int first, std::span<const Reach> reach);

    /// Applies those steps to the columns on their right, as one matrix product.
    void updateRemainder(int first, std::span<const Reach> reach);

    /// Once `updateRemainder` has run: row `first` + p of U, from the column right of the panel
    /// on, as far as that step reaches.
    const double* rowOfU(int p) const { return pivotRows_.column(p); }

    /// 0, or the number (from 1) of the last step so far whose pivot was zero.
    int status() const { return status_; }

private:
    MatrixView a_;
    std::span<int> pivots_;
    PaddedMatrix panel_;      ///< The panel's multipliers, with all its row exchanges applied.
    PaddedMatrix pivotRows_;  ///< The panel's rows of U right of the panel, transposed.
    int status_ = 0;
};

}  // namespace lu
