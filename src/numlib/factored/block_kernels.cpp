// Triangular solves by tiles. Loops of fixed length are unrolled so that a tile stays in registers.
#include "numlib/factored/block_kernels.h"

#include <array>

#include "lu/kernels.h"
#include "records/floating_point.h"
#include "records/quad_sums.h"

namespace numlib {
namespace {

using Input = Block<const double>;
using TileRow = std::array<double, tileSize>;

using records::Quad;
using records::quadAt;

/// solveUnitLower for a triangle of one tile, four columns of b at a time: each column of b is
/// independent, and a tile of four columns stays in registers.
CLONED_PER_INSTRUCTION_SET void solveUnitLowerTile(Input lower, Block<double> b) {
    for (int left = 0; left < b.columns; left += 4) {
        Quad x[tileSize];
#pragma GCC unroll 8
        for (int i = 0; i < tileSize; ++i) {
            x[i] = quadAt(&b(i, left));
#pragma GCC unroll 8
            for (int k = 0; k < i; ++k) x[i] -= lower(i, k) * x[k];
            quadAt(&b(i, left)) = x[i];
        }
    }
}

/// b - a x for four rows `a` of a strip. Each row sums in eight lanes, one per column of a tile,
/// which then add up as ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)). Four rows at a time
/// keep all sums in registers.
[[gnu::always_inline]] inline void subtractFourRows(Input a, const double* x, const double* b,
                                                    double* residual) {
    Quad low[4] = {};
    Quad high[4] = {};
    for (int left = 0; left < a.columns; left += tileSize) {
        const Quad xLow = quadAt(x + left);
        const Quad xHigh = quadAt(x + left + 4);
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            low[i] += quadAt(&a(i, left)) * xLow;
            high[i] += quadAt(&a(i, left + 4)) * xHigh;
        }
    }
    Quad sums;
    records::sumLanesOfFourRows(low, high, sums);
    quadAt(residual) = quadAt(b) - sums;
}

/// b - a x for a strip `a` of tileSize rows.
[[gnu::always_inline]] inline TileRow stripResidual(Input a, const double* x, const double* b) {
    TileRow residual;
    subtractFourRows(a, x, b, residual.data());
    subtractFourRows(a.part(4, 0, 4, a.columns), x, b + 4, residual.data() + 4);
    return residual;
}

}  // namespace

void subtractProduct(Input a, Input b, Block<double> c) {
    // Read by columns, the blocks are the transposes, and c^T -= b^T a^T.
    lu::subtractProduct({c.first, c.stride}, {b.first, b.stride}, {a.first, a.stride},
                        {.rows = c.columns, .columns = c.rows, .depth = a.columns});
}

void solveUnitLower(Input lower, Block<double> b) {
    if (lower.rows == tileSize) return solveUnitLowerTile(lower, b);
    const int head = firstHalf(lower.rows);
    const int tail = lower.rows - head;
    const Block<double> top = b.part(0, 0, head, b.columns);
    const Block<double> bottom = b.part(head, 0, tail, b.columns);
    solveUnitLower(lower.part(0, 0, head, head), top);
    subtractProduct(lower.part(head, 0, tail, head), top, bottom);
    solveUnitLower(lower.part(head, head, tail, tail), bottom);
}

CLONED_PER_INSTRUCTION_SET void substituteForwardByTiles(Input lu, double* x) {
    for (int top = 0; top < lu.rows; top += tileSize) {
        TileRow r = stripResidual(lu.part(top, 0, tileSize, top), x, x + top);
#pragma GCC unroll 8
        for (int i = 0; i < tileSize; ++i) {
#pragma GCC unroll 8
            for (int k = 0; k < i; ++k) r[i] -= lu(top + i, top + k) * r[k];
            x[top + i] = r[i];
        }
    }
}

CLONED_PER_INSTRUCTION_SET void substituteBackByTiles(Input lu, double* x) {
    for (int end = lu.rows; end > 0; end -= tileSize) {
        const int top = end - tileSize;
        TileRow r = stripResidual(lu.part(top, end, tileSize, lu.rows - end), x + end, x + top);
#pragma GCC unroll 8
        for (int i = tileSize - 1; i >= 0; --i) {
#pragma GCC unroll 8
            for (int k = tileSize - 1; k > i; --k) r[i] -= lu(top + i, top + k) * r[k];
            r[i] *= 1 / lu(top + i, top + i);  // the division need not wait for r[i]
            x[top + i] = r[i];
        }
    }
}

}  // namespace numlib
