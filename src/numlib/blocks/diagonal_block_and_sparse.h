// A linear system of consecutive blocks of unknowns: each block row a square diagonal block in the
// form that suits it, plus a sparse coupling to all unknowns, solved by block Gauss-Seidel sweeps.
#pragma once

#include <memory>
#include <variant>

#include "numlib/band/band_gauss.h"
#include "numlib/band/band_matrix.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/symmetric_factorizations.h"
#include "numlib/sparse/sparse_gauss.h"
#include "numlib/sparse/sparse_matrix.h"
#include "numlib/structured/symmetric_matrix.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

template <class T>
struct DiagonalBlockAndSparseTraits;

template <>
struct DiagonalBlockAndSparseTraits<double> {
    static constexpr const char* classText = "OrvFactoredDoubleDiagonalBlockAndSparse class\n";
    static constexpr const char* caption = "\nOrvFactoredDoubleDiagonalBlockAndSparse No. %d";
    static constexpr const char* numberLabel = "double";
    static constexpr double tolAbs = 1e-10;
    static constexpr double tolRel = 1e-6;
};

template <>
struct DiagonalBlockAndSparseTraits<float> {
    static constexpr const char* classText = "OrvFactoredDiagonalBlockAndSparse class\n";
    static constexpr const char* caption = "\nOrvFactoredDiagonalBlockAndSparse No. %d";
    static constexpr const char* numberLabel = "float";
    static constexpr float tolAbs = 1e-8F;
    static constexpr float tolRel = 1e-4F;
};

/// Block k covers the unknowns after those of blocks 1 to k - 1, as many as its coupling has rows.
/// Its coupling holds the rest of its block row over all unknowns. Each insertion takes over the
/// caller's matrix; a diagonal block is factorized at its first solve and kept. The blocks must
/// cover every unknown. Blocks and unknowns count from 1.
///
/// `Solve` sweeps block after block, each with the newest values of the blocks before it, until a
/// sweep changes x by less than tolRel |x| + tolAbs (Euclidean norms), at most numVariables
/// sweeps. Between solves the object keeps the iterate before the last sweep, the next start.
template <std::floating_point T>
class DiagonalBlockAndSparse : public OrvObject, public Numbered<DiagonalBlockAndSparse<T>> {
public:
    using Traits = DiagonalBlockAndSparseTraits<T>;
    using Vector = RealVector<T>;
    using Sparse = SparseMatrix<T>;

    /// The form of a diagonal block, by the numbers that `PrintObject` shows.
    enum Kind { undefined, number, dense, band, sparse, lower, upper, symmetric };

    DiagonalBlockAndSparse() = default;
    /// As `Initialize`, under the one number that the object takes.
    DiagonalBlockAndSparse(int numVariables, int numBlocks) { setUp(numVariables, numBlocks); }
    DiagonalBlockAndSparse(const DiagonalBlockAndSparse&) = delete;
    DiagonalBlockAndSparse& operator=(const DiagonalBlockAndSparse&) = delete;
    ~DiagonalBlockAndSparse() override = default;

    /// Under a new number, with no block inserted; fewer unknowns than blocks is fatal.
    void Initialize(int numVariables, int numBlocks);
    /// The same under the object's number; the start vector goes too.
    friend void ChangeDimensions(int numVariables, int numBlocks, DiagonalBlockAndSparse* F) {
        F->setUp(numVariables, numBlocks);
    }
    void Release() { setUp(0, 0); }

    int numVariables() const { return numVariables_; }
    int numBlocks() const { return numBlocks_; }
    Kind kindOf(int k) const { return blocks_[k].kind; }
    /// Sweeps of the last solve; maxIterations + 1 when it did not converge.
    int iterations() const { return iterations_; }
    int maxIterations() const { return maxIterations_; }
    void setTolerances(double absolute, double relative) {
        tolAbs_ = static_cast<T>(absolute);
        tolRel_ = static_cast<T>(relative);
    }
    /// Exchanges x0, of numVariables elements, with the start of the next solve.
    void SetStartX(Vector* x0);

    // First insertions, which also take S over as the block's coupling and give back the one held
    // before. A block keeps its kind, except that a sparse block turns band or sparse by its band
    // widths: sparse once one of them exceeds 99.

    void Insert(int k, double d, Sparse* S);
    void Insert(int k, DenseMatrix<T>* A, Sparse* S) { insert(k, A, S); }
    void Insert(int k, TriangularMatrix<T, Triangle::lower>* L, Sparse* S) { insert(k, L, S); }
    void Insert(int k, TriangularMatrix<T, Triangle::upper>* R, Sparse* S) { insert(k, R, S); }
    void Insert(int k, SymmetricMatrix<T>* M, Sparse* S) { insert(k, M, S); }
    /// A copy of B, which must not be factored; B is left empty.
    void Insert(int k, BandGauss<T>* B, Sparse* S) { insert(k, B, S); }
    void Insert(int k, BandMatrix<T>* B, Sparse* S) { insert(k, B, S); }
    void Insert(int k, Sparse* A, Sparse* S) { insert(k, A, S); }

    // Replacements of the diagonal block of a block inserted with that kind, of the same order.

    void Insert(int k, double d);
    void Insert(int k, DenseMatrix<T>* A) { insert(k, A, nullptr); }
    void Insert(int k, TriangularMatrix<T, Triangle::lower>* L) { insert(k, L, nullptr); }
    void Insert(int k, TriangularMatrix<T, Triangle::upper>* R) { insert(k, R, nullptr); }
    void Insert(int k, SymmetricMatrix<T>* M) { insert(k, M, nullptr); }
    void Insert(int k, BandGauss<T>* B) { insert(k, B, nullptr); }
    void Insert(int k, BandMatrix<T>* B) { insert(k, B, nullptr); }
    void Insert(int k, Sparse* A) { insert(k, A, nullptr); }

    /// bx holds b and receives the solution.
    friend void Solve(DiagonalBlockAndSparse* F, Vector* bx) { F->solve(bx); }

    void PrintObject() const override;

private:
    using Store = std::variant<std::monostate, T, FactoredGauss<T>, BandGauss<T>, SparseGauss<T>,
                               TriangularMatrix<T, Triangle::lower>,
                               TriangularMatrix<T, Triangle::upper>, FactoredSymmetric<T>>;
    struct Block {
        Kind kind = undefined;
        Store store;
        Sparse coupling;
        int order() const { return coupling.numRows(); }
    };

    void setUp(int numVariables, int numBlocks);
    [[noreturn]] void outOfRange() const;
    /// The block k, refusing an index outside 1..numBlocks.
    Block& block(int k);
    /// Refuses a coupling without numVariables columns and `order` rows, at least one.
    void requireCoupling(int order, const Sparse& S) const;
    /// Refuses a block of another kind than `kind`, which may also be undefined at a first
    /// insertion; `kind` sparse stands for both band and sparse.
    void requireKind(const Block& b, Kind kind, bool first) const;
    /// Checks what a first insertion (S given) or a replacement (S null) of a block of `order`
    /// rows and `kind` needs.
    Block& admit(int k, int order, Kind kind, const Sparse* S);
    template <class Matrix>
    void insert(int k, Matrix* A, Sparse* S);
    void solveBlock(Block& b, Vector* q);
    void solve(Vector* bx);

    std::unique_ptr<Block[]> blocks_;  ///< from entry 1
    int numBlocks_ = 0;
    int numVariables_ = 0;
    int iterations_ = 0;
    int maxIterations_ = 0;
    T tolAbs_ = Traits::tolAbs;
    T tolRel_ = Traits::tolRel;
    Vector x_;  ///< the start of the next solve
    Vector p_, q_, product_;
};

using OrvFactoredDoubleDiagonalBlockAndSparse = DiagonalBlockAndSparse<double>;
using OrvFactoredDiagonalBlockAndSparse = DiagonalBlockAndSparse<float>;

}  // namespace numlib
