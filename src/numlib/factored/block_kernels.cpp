// Triangular solves by tiles. Loops of fixed length are unrolled so that a tile stays in registers.
#include "numlib/factored/block_kernels.h"

#include <array>

#include "lu/kernels.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

using Input = Block<const double>;
using TileRow = std::array<double, tileSize>;

/// solveUnitLower for a triangle of one tile.
CLONED_PER_INSTRUCTION_SET void solveUnitLowerTile(Input lower, Block<double> b) {
    for (int left = 0; left < b.columns; left += tileSize) {
        double x[tileSize][tileSize];
#pragma GCC unroll 8
        for (int i = 0; i < tileSize; ++i) {
#pragma omp simd
            for (int j = 0; j < tileSize; ++j) x[i][j] = b(i, left + j);
#pragma GCC unroll 8
            for (int k = 0; k < i; ++k) {
#pragma omp simd
                for (int j = 0; j < tileSize; ++j) x[i][j] -= lower(i, k) * x[k][j];
            }
#pragma omp simd
            for (int j = 0; j < tileSize; ++j) b(i, left + j) = x[i][j];
        }
    }
}

/// b - a x for a strip `a` of tileSize rows.
TileRow stripResidual(Input a, const double* x, const double* b) {
    double lanes[tileSize][tileSize] = {};
    for (int left = 0; left < a.columns; left += tileSize) {
#pragma GCC unroll 8
        for (int i = 0; i < tileSize; ++i) {
#pragma omp simd
            for (int j = 0; j < tileSize; ++j) lanes[i][j] += a(i, left + j) * x[left + j];
        }
    }
    TileRow residual;
#pragma GCC unroll 8
    for (int i = 0; i < tileSize; ++i) {
        const double* s = lanes[i];
        residual[i] = b[i] - (((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7])));
    }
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
