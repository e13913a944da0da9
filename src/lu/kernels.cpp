// The register-blocked matrix product.
#include "lu/kernels.h"

#include "records/floating_point.h"

namespace lu {
namespace {

/// C += A B' for a B small enough to stay in registers while the rows stream past.
template <int Columns, int Depth>
void addTile(MatrixView c, ConstMatrixView a, ConstMatrixView b, int rows) {
    double factors[Columns][Depth];
    for (int j = 0; j < Columns; ++j) {
        for (int p = 0; p < Depth; ++p) factors[j][p] = b(j, p);
    }
#pragma omp simd
    for (int i = 0; i < rows; ++i) {
        double row[Depth];
#pragma GCC unroll 8
        for (int p = 0; p < Depth; ++p) row[p] = a(i, p);
#pragma GCC unroll 8
        for (int j = 0; j < Columns; ++j) {
            double sum = c(i, j);
#pragma GCC unroll 8
            for (int p = 0; p < Depth; ++p) sum += row[p] * factors[j][p];
            c(i, j) = sum;
        }
    }
}

template <int Depth>
void addSlice(MatrixView c, ConstMatrixView a, ConstMatrixView b, int rows, int columns) {
    constexpr int width = 3;
    int j = 0;
    for (; j + width <= columns; j += width) {
        addTile<width, Depth>(c.from(0, j), a, b.from(j, 0), rows);
    }
    for (; j < columns; ++j) addTile<1, Depth>(c.from(0, j), a, b.from(j, 0), rows);
}

}  // namespace

CLONED_PER_INSTRUCTION_SET
void addProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    constexpr int depth = 8;
    int p = 0;
    for (; p + depth <= shape.depth; p += depth) {
        addSlice<depth>(c, a.from(0, p), b.from(0, p), shape.rows, shape.columns);
    }
    for (; p < shape.depth; ++p) {
        addSlice<1>(c, a.from(0, p), b.from(0, p), shape.rows, shape.columns);
    }
}

}  // namespace lu
