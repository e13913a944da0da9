// The triangular solves of the Gauss factorization, on blocks of whole tiles. At the sizes of
// kinetic schemes they beat the BLAS.
#pragma once

#include "numlib/factored/block.h"

namespace numlib {

constexpr int tileSize = 8;

/// Where to cut an extent of several tiles in two.
constexpr int firstHalf(int extent) {
    return extent / (2 * tileSize) * tileSize;
}

/// c -= a b
void subtractProduct(Block<const double> a, Block<const double> b, Block<double> c);

/// b = L^-1 b for the unit lower triangle L of `lower`. The extents are multiples of tileSize.
void solveUnitLower(Block<const double> lower, Block<double> b);

/// Forward substitution with the unit lower triangle of `lu`, whose order is a multiple of
/// tileSize.
void substituteForwardByTiles(Block<const double> lu, double* x);

/// Back substitution with the upper triangle of `lu`, whose order is a multiple of tileSize and
/// whose diagonal holds no zero.
void substituteBackByTiles(Block<const double> lu, double* x);

}  // namespace numlib
