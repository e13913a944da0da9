// The register-blocked matrix product.
#include "lu/kernels.h"

#include <array>

#include "lu/blas.h"
#include "records/floating_point.h"

namespace lu {
namespace {

/// The terms of `Depth` rows of the right factor from `top` on, by `product.tile<Depth, Width>`
/// in tiles that narrow at the right edge.
template <int Depth, int Width, class Product>
void forEachSliceTile(const Product& product, ProductShape shape, int top, int left = 0) {
    for (; left + Width <= shape.columns; left += Width) {
        product.template tile<Depth, Width>(top, left);
    }
    if constexpr (Width > 1) forEachSliceTile<Depth, Width - 1>(product, shape, top, left);
}

/// All terms of the product: `TileDepth` rows of the right factor at a time, then one by one.
template <int TileDepth, int Width, class Product>
void forEachTile(const Product& product, ProductShape shape) {
    int top = 0;
    for (; top + TileDepth <= shape.depth; top += TileDepth) {
        forEachSliceTile<TileDepth, Width>(product, shape, top);
    }
    for (; top < shape.depth; ++top) forEachSliceTile<1, Width>(product, shape, top);
}

/// C += Sign A B, where `b(p, j)` gives the elements of B. Loops of fixed length are unrolled.
template <int Sign, class RightFactor>
struct TiledProduct {
    static constexpr int tileDepth = 8;
    static constexpr int tileWidth = 3;

    MatrixView c;
    ConstMatrixView a;
    RightFactor b;
    ProductShape shape;

    void run() const { forEachTile<tileDepth, tileWidth>(*this, shape); }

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

/// C += A B', where B is columns by depth, with each element of C summed in registers over
/// `tileDepth` terms at a time: its terms are added one by one in the order of the depth, as in
/// TiledProduct, but blocks of rows and columns of C stay in registers while A and B stream past.
struct AccumulatedProduct {
    static constexpr int tileDepth = 8;
    static constexpr int lanes = 4;
    /// `Count` doubles in a vector register, at any address. (An alias template would lose the
    /// attribute.)
    template <int Count>
    struct Lanes {
        // NOLINTNEXTLINE(modernize-use-using)
        typedef double type
            __attribute__((vector_size(Count * sizeof(double)), aligned(8), may_alias));
    };

    MatrixView c;
    ConstMatrixView a;
    ConstMatrixView b;
    ProductShape shape;

    void run() const { forEachTile<tileDepth, 4>(*this, shape); }

    /// The terms of `Depth` columns of B from `top` on in columns `left` to `left` + Width - 1.
    template <int Depth, int Width>
    void tile(int top, int left) const {
        int i = 0;
        for (; i + 3 * lanes <= shape.rows; i += 3 * lanes) block<Depth, Width, 3>(top, left, i);
        if (i + 2 * lanes <= shape.rows) {
            block<Depth, Width, 2>(top, left, i);
            i += 2 * lanes;
        }
        if (i + lanes <= shape.rows) {
            block<Depth, Width, 1>(top, left, i);
            i += lanes;
        }
        if (i + lanes / 2 <= shape.rows) {
            block<Depth, Width, 1, lanes / 2>(top, left, i);
            i += lanes / 2;
        }
        for (; i < shape.rows; ++i) {
            for (int j = 0; j < Width; ++j) {
                double sum = c(i, left + j);
                for (int p = 0; p < Depth; ++p) sum += a(i, top + p) * b(left + j, top + p);
                c(i, left + j) = sum;
            }
        }
    }

    /// Rows i to i + Height Count - 1 of columns left to left + Width - 1 of C.
    template <int Depth, int Width, int Height, int Count = lanes>
    void block(int top, int left, int i) const {
        using Rows = typename Lanes<Count>::type;
        Rows sum[Height][Width];
        for (int j = 0; j < Width; ++j) {
            for (int r = 0; r < Height; ++r) {
                sum[r][j] = *reinterpret_cast<const Rows*>(c.at(i + r * Count, left + j));
            }
        }
        for (int p = 0; p < Depth; ++p) {
            Rows column[Height];
            for (int r = 0; r < Height; ++r) {
                column[r] = *reinterpret_cast<const Rows*>(a.at(i + r * Count, top + p));
            }
            for (int j = 0; j < Width; ++j) {
                const double factor = b(left + j, top + p);
                for (int r = 0; r < Height; ++r) sum[r][j] += column[r] * factor;
            }
        }
        for (int j = 0; j < Width; ++j) {
            for (int r = 0; r < Height; ++r) {
                *reinterpret_cast<Rows*>(c.at(i + r * Count, left + j)) = sum[r][j];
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
    AccumulatedProduct{c, a, b, shape}.run();
}

void subtractProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape) {
    // From this depth on the BLAS's packed kernel outruns the tiles, whose rank-8 updates read
    // and write C once per eight terms.
    constexpr int smallestBlasDepth = 32;
    (shape.depth < smallestBlasDepth ? subtractByTiles : subtractByBlas)(c, a, b, shape);
}

}  // namespace lu
