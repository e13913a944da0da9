// Gauss elimination of a system given as four blocks, through the Schur complement of the first.
#pragma once

#include <variant>

#include "numlib/band/band_gauss.h"
#include "numlib/blocks/diagonal_block_gauss.h"
#include "numlib/blocks/tridiagonal_block_gauss.h"
#include "numlib/factored/gauss.h"
#include "numlib/sparse/sparse_gauss.h"

namespace numlib {

/// The system [A B; C D] (x1, x2) = (b1, b2), with A of N1 rows held by one of the caller's
/// factorizations and D of N2 rows: x2 = S^-1 (b2 - C A^-1 b1) with S = D - C A^-1 B, then
/// x1 = A^-1 (b1 - B x2). The blocks stay the caller's: the first solve after `Initialize`
/// factorizes A through its own solve, overwrites D with S and factorizes a copy of S; later
/// solves reuse both. To solve with new blocks, refill them and call `Initialize` again.
///
/// The layouts, by the kinds of A, B, C and D (code 4 kind(A) + 2 [C sparse] + [B sparse] for
/// the first twelve):
///   0-3   A dense (any `Factored`), B and C dense or sparse, D dense;
///   4-7   A band Gauss, the same;  8-11  A block-tridiagonal Gauss, the same;
///   12    A sparse Gauss, B and C sparse, D dense;
///   13-15 A block-diagonal Gauss of m blocks p x p, B and C block-diagonal of m blocks p x q and
///         q x p, D block-diagonal of m blocks q x q (13), block-tridiagonal of blocks of q (14)
///         or band of at least q - 1 each side (15). S is then formed with q solves of A.
/// Every size is checked at `Initialize`, before D can be written.
template <std::floating_point T>
class FourBlocksGauss : public OrvObject, public Numbered<FourBlocksGauss<T>> {
public:
    using Traits = FourBlocksTraits<T>;
    using Vector = RealVector<T>;
    using Dense = DenseMatrix<T>;
    using Sparse = SparseMatrix<T>;
    using DiagonalBlocks = DiagonalBlockMatrix<T>;
    using TridiagonalBlocks = TridiagonalBlockMatrix<T>;
    using Band = BandMatrix<T>;

    /// The layout of a combination of blocks, -1 for none.
    template <class A, class B, class C, class D>
    static constexpr int layoutOf() {
        constexpr int first = std::derived_from<A, Factored<T>>           ? 0
                              : std::same_as<A, BandGauss<T>>             ? 1
                              : std::same_as<A, TridiagonalBlockGauss<T>> ? 2
                              : std::same_as<A, SparseGauss<T>>           ? 3
                              : std::same_as<A, DiagonalBlockGauss<T>>    ? 4
                                                                          : -1;
        constexpr bool denseOrSparseB = std::same_as<B, Dense> || std::same_as<B, Sparse>;
        constexpr bool denseOrSparseC = std::same_as<C, Dense> || std::same_as<C, Sparse>;
        if constexpr (first >= 0 && first <= 2 && denseOrSparseB && denseOrSparseC &&
                      std::same_as<D, Dense>) {
            return 4 * first + 2 * int{std::same_as<C, Sparse>} + int{std::same_as<B, Sparse>};
        } else if constexpr (first == 3 && std::same_as<B, Sparse> && std::same_as<C, Sparse> &&
                             std::same_as<D, Dense>) {
            return 12;
        } else if constexpr (first == 4 && std::same_as<B, DiagonalBlocks> &&
                             std::same_as<C, DiagonalBlocks>) {
            return std::same_as<D, DiagonalBlocks>      ? 13
                   : std::same_as<D, TridiagonalBlocks> ? 14
                   : std::same_as<D, Band>              ? 15
                                                        : -1;
        } else {
            return -1;
        }
    }

    FourBlocksGauss() = default;
    template <class A, class B, class C, class D>
    requires(layoutOf<A, B, C, D>() >= 0) FourBlocksGauss(A* a, B* b, C* c, D* d) {
        Initialize(a, b, c, d);
    }
    FourBlocksGauss(const FourBlocksGauss&) = delete;
    FourBlocksGauss& operator=(const FourBlocksGauss&) = delete;
    ~FourBlocksGauss() override = default;

    /// Arms the object with the caller's blocks; the next solve forms S anew.
    template <class A, class B, class C, class D>
    requires(layoutOf<A, B, C, D>() >= 0) void Initialize(A* a, B* b, C* c, D* d) {
        FirstBlock first;
        if constexpr (std::derived_from<A, Factored<T>>) {
            first = static_cast<Factored<T>*>(a);
        } else {
            first = a;
        }
        arm(layoutOf<A, B, C, D>(), first, b, c, d);
    }

    int layoutCode() const { return layoutCode_; }
    int numVariables() const { return n1_ + n2_; }
    /// Whether S has been formed since `Initialize`.
    int schurFactorized() const { return schurFactorized_; }

    /// Takes the next object number.
    void Renumber(int) { this->drawNumber(); }

    void PrintObject() const override;

    /// Behind the free Solve.
    void solve(Vector* bx);

private:
    using FirstBlock = std::variant<Factored<T>*, BandGauss<T>*, TridiagonalBlockGauss<T>*,
                                    SparseGauss<T>*, DiagonalBlockGauss<T>*>;
    using Coupling = std::variant<Dense*, Sparse*, DiagonalBlocks*>;
    using Fourth = std::variant<Dense*, DiagonalBlocks*, TridiagonalBlocks*, Band*>;

    /// Fatal, before anything is kept, unless the blocks' sizes fit together.
    void arm(int layout, FirstBlock a, Coupling b, Coupling c, Fourth d);
    void solveFirst(Vector* x, bool transposed);
    void multiply(const Coupling& M, const Vector& x, Vector* y, bool transposed) const;
    /// D := D - C A^-1 B.
    void formSchurComplement();
    void formByRows();
    void formByColumns();
    void formByBlocks();
    void factorizeSchurComplement();
    void solveSchurComplement(Vector* x);

    FirstBlock a_;
    Coupling b_;
    Coupling c_;
    Fourth d_;
    int layoutCode_ = -1;
    int schurFactorized_ = 0;
    int n1_ = 0;
    int n2_ = 0;
    int numBlocks_ = 0;
    int blockRowsOfB_ = 0;  ///< p: the rows of each block of A and B
    int blockRowsOfC_ = 0;  ///< q: the rows of each block of C and D, the columns of B's
    FactoredGauss<T> gaussS_;
    DiagonalBlockGauss<T> diagonalBlocksS_;
    TridiagonalBlockGauss<T> tridiagonalBlocksS_;
    BandGauss<T> bandS_;
};

using OrvFactoredDoubleFourBlocksGauss = FourBlocksGauss<double>;

/// bx = (b1, b2) becomes (x1, x2).
template <class T>
void Solve(FourBlocksGauss<T>* F, RealVector<T>* bx) {
    F->solve(bx);
}

}  // namespace numlib
