// The register-blocked matrix product.
#include "lu/kernels.h"

#include <array>

#include "lu/blas.h"
#include "records/floating_point.h"

namespace lu {
namespace {

/// C += Sign A B, where `b(p, j)` gives the elements of B. Loops of fixed length are unrolled.
template <int Sign, class RightFactor>
struct TiledProduct {
    static constexpr int tileDepth = 8;
    static constexpr int tileWidth = 3;

    MatrixView c;
    ConstMatrixView a;
    RightFactor b;
    ProductShape shape;

    void run() const {
        int top = 0;
        for (; top + tileDepth <= shape.depth; top += tileDepth) slice<tileDepth>(top);
        for (; top < shape.depth; ++top) slice<1>(top);
    }

    /// The terms of `Depth` rows of B from `top` on, in tiles that narrow at the right edge.
    template <int Depth, int Width = tileWidth>
    void slice(int top, int left = 0) const {
        for (; left + Width <= shape.columns; left += Width) tile<Depth, Width>(top, left);
        if constexpr (Width > 1) slice<Depth, Width - 1>(top, left);
    }

    /// The terms of a tile of B small enough to stay in registers while the rows stream past.
    template <int Depth, int Width>
    void tile(int top, int left) const {
        double factors[Width][Depth];
        for (int j = 0; j < Width; ++j) {
            for (int p = 0; p < Depth; ++p) factors[j][p] = b(top + p, left + j);
        }
        const ConstMatrixView source = a.from(0, top);
        const MatrixView target = c.from(0, left);
        const int rows = shape.rows;
#pragma omp simd
        for (int i = 0; i < rows; ++i) {
            double row[Depth];
#pragma GCC unroll 8
            for (int p = 0; p < Depth; ++p) row[p] = source(i, p);
#pragma GCC unroll 8
            for (int j = 0; j < Width; ++j) {
                double sum = target(i, j);
#pragma GCC unroll 8
                for (int p = 0; p < Depth; ++p) sum += Sign * (row[p] * factors[j][p]);
                target(i, j) = sum;
            }
        }
    }
};

CLONED_PER_INSTRUCTION_SET
void subtractByTiles(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    TiledProduct<-1, ConstMatrixView>{c, a, b, shape}.run();
}

void subtractByBlas(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    const double minusOne = -1;
    const double one = 1;
    const auto [lda, ldb, ldc] = std::array{static_cast<int>(a.stride), static_cast<int>(b.stride),
                                            static_cast<int>(c.stride)};
    const records::MaskedFloatingPointFaults masked;
    dgemm_("N", "N", &shape.rows, &shape.columns, &shape.depth, &minusOne, a.origin, &lda, b.origin,
           &ldb, &one, c.origin, &ldc);
}

}  // namespace

CLONED_PER_INSTRUCTION_SET
void addProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    const auto transposed = [b](int p, int j) { return b(j, p); };
    TiledProduct<1, decltype(transposed)>{c, a, transposed, shape}.run();
}

void subtractProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    // From this depth on the BLAS's packed kernel outruns the tiles, whose rank-8 updates read
    // and write C once per eight terms.
    constexpr int smallestBlasDepth = 32;
    (shape.depth < smallestBlasDepth ? subtractByTiles : subtractByBlas)(c, a, b, shape);
}

}  // namespace lu
