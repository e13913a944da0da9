// The two eliminations that turn a square matrix into the factors of P A = L U.
#pragma once

#include <span>

#include "numlib/factored/block.h"

namespace numlib {

/// A square matrix on its way to its factors: U on and above the diagonal, the multipliers of the
/// unit lower triangle L below it. A singular matrix leaves zeros on the diagonal.
template <typename T>
struct Elimination {
    Block<T> a;
    std::span<int> pivots;  ///< result: the row exchanged with row k at step k, k itself for none
    std::span<T> scales;    ///< scratch, one per row
};

/// Gauss elimination with scaled partial pivoting. A row displaces the diagonal row only when its
/// scaled candidate is more than 1/0.9 times larger; among equal candidates the upper one wins.
template <typename T>
void gaussElimination(Elimination<T> work);

/// Crout's column-by-column elimination; the largest scaled candidate is the pivot.
template <typename T>
void croutElimination(Elimination<T> work);

}  // namespace numlib
