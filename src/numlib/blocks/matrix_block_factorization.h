// Block Gauss elimination of a square system of dense blocks, without exchanges between block rows.
#pragma once

#include <memory>

#include "numlib/blocks/block_rows.h"
#include "numlib/blocks/traits.h"
#include "numlib/containers/int_vector.h"

namespace numlib {

template <class T>
T elementOf(const Factored<T>*);

/// A system of N unknowns in n block rows and block columns, of which only some blocks are
/// present. Each diagonal block is factorized by `Diagonal` (Gauss or LQ), the blocks below it
/// become multipliers, and the blocks right of it in the rows below are updated, new ones being
/// created where the update fills an absent place. Block rows and columns count from 1; block row
/// i covers the unknowns after those of rows 1 ... i - 1, as many as the rows of its blocks.
///
/// The state is 0 while blocks may be inserted, 2 once `Solve` has factorized, 1 once
/// `SolveAndDestroy` has consumed every block.
template <class Diagonal>
class MatrixBlockFactorization : public OrvObject,
                                 public Numbered<MatrixBlockFactorization<Diagonal>> {
public:
    using T = decltype(elementOf(static_cast<Diagonal*>(nullptr)));
    using Traits = MatrixBlockTraits<Diagonal>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    MatrixBlockFactorization() = default;
    /// Fatal when there are fewer unknowns than block rows.
    MatrixBlockFactorization(int numVariables, int numDiagonalMatrices) {
        setUp(numVariables, numDiagonalMatrices);
    }
    MatrixBlockFactorization(const MatrixBlockFactorization&) = delete;
    MatrixBlockFactorization& operator=(const MatrixBlockFactorization&) = delete;
    ~MatrixBlockFactorization() override = default;

    /// Drops every block and factorization and starts afresh; the double twins keep their
    /// number, the float ones take the next.
    void Initialize(int numVariables, int numDiagonalMatrices) {
        if constexpr (Traits::initializeRenumbers) this->drawNumber();
        setUp(numVariables, numDiagonalMatrices);
    }
    /// The same under the object's number.
    void ChangeDimensions(int numVariables, int numDiagonalMatrices) {
        setUp(numVariables, numDiagonalMatrices);
    }
    /// Copies of the blocks of A.
    template <MatrixOfBlocks<T> M>
    MatrixBlockFactorization& operator=(const M& A) {
        assign(A.numVariables(), A.blocks(), 1.0, false);
        return *this;
    }
    /// I + c J, with an identity block where J has no diagonal block.
    template <MatrixOfBlocks<T> M>
    void SetIdentityPlus(double c, const M& J) requires std::same_as<T, double> {
        assign(J.numVariables(), J.blocks(), c, true);
    }

    int numVariables() const { return numVariables_; }
    int numDiagonalMatrices() const { return blocks_.count(); }
    int state() const { return state_; }
    /// The rows of block row i.
    int blockSize(int i) const { return sizes_[i]; }

    /// Takes the storage of A, which is left empty, as block (i, j).
    void Insert(int i, int j, Matrix* A);
    /// Null when absent.
    Matrix* operator()(int i, int j);
    Matrix* GetSubMatrix(int i, int j) { return (*this)(i, j); }
    int Existing(int i, int j);
    int CountSubMatrices() const { return blocks_.blockCount(); }
    int CountElements() const { return CountSubMatrices(); }
    /// Indices outside the system do nothing.
    void RemoveSubMatrix(int i, int j) requires std::same_as<T, float> {
        const int n = numDiagonalMatrices();
        if (i >= 1 && i <= n && j >= 1 && j <= n) blocks_.remove(i, j);
    }
    /// Every block and factorization; blocks may be inserted again.
    void DeleteSubMatrices() requires std::same_as<T, float> {
        setUp(numVariables_, numDiagonalMatrices());
    }

    /// N sum(kappa_i / rows_i) over the diagonal factorizations once factorized, saturating at
    /// the largest value; before, a warning and 1.
    double ConditionNumber();
    /// The diagonals of the triangular factors of every block, in block order.
    template <class D = Diagonal>
    requires std::derived_from<D, FactoredQRLQBase<T>>
    void GetFactorDiagonal(Vector* diagonal) {
        Delete(diagonal);
        Vector part;
        for (int i = 1; i <= numDiagonalMatrices(); ++i) {
            if (diagonals_[i].numRows() == 0) continue;
            diagonals_[i].GetFactorDiagonal(&part);
            diagonal->Append(part);
        }
    }

    // Behind the free functions below.

    void solve(Vector* bx);
    void solveAndDestroy(Vector* bx);
    /// Row k of block row i, for the global rows r in order: times a, plus 1 on the diagonal where
    /// kinds(r) is 1, times b elsewhere.
    void scaleRowsByKind(double a, double b, const OrvVectorInt& kinds);

    void PrintObject() const override;

private:
    void setUp(int numVariables, int numDiagonalMatrices);
    void assign(int numVariables, const BlockRows<T>& source, double c, bool addIdentity);
    void requireIndices(int i, int j) const;
    /// The sub-vectors of bx by block rows; fatal when the sizes do not make up N.
    std::vector<Vector> split(const Vector& bx, const char* label) const;
    void join(const std::vector<Vector>& parts, Vector* bx) const;
    /// Moves block (i, i) into factorization i.
    void takeDiagonal(int i);
    /// Turns block (j, i) into its transposed multiplier and updates block row j.
    Matrix& eliminate(int i, int j);
    void substituteBack(std::vector<Vector>& parts, bool destroy);
    void printPattern() const;

    BlockRows<T> blocks_;
    std::unique_ptr<Diagonal[]> diagonals_;  ///< entry i factorizes block (i, i), from 1
    std::vector<int> sizes_;                 ///< from 1
    int numVariables_ = 0;
    int state_ = 0;
};

using OrvFactoredDoubleMatrixBlock = MatrixBlockFactorization<FactoredGauss<double>>;
using OrvFactoredDoubleLQMatrixBlock = MatrixBlockFactorization<FactoredLQ<double>>;
using OrvFactoredMatrixBlock = MatrixBlockFactorization<FactoredGauss<float>>;
using OrvFactoredLQMatrixBlock = MatrixBlockFactorization<FactoredLQ<float>>;

/// bx := A^-1 bx. The first call factorizes and keeps the factors for later ones.
template <class Diagonal>
void Solve(MatrixBlockFactorization<Diagonal>* F,
           typename MatrixBlockFactorization<Diagonal>::Vector* bx) {
    F->solve(bx);
}

/// bx := A^-1 bx, freeing each block once it has served.
template <class Diagonal>
void SolveAndDestroy(MatrixBlockFactorization<Diagonal>* F,
                     typename MatrixBlockFactorization<Diagonal>::Vector* bx) {
    F->solveAndDestroy(bx);
}

template <class Diagonal>
void ScaleRowsByKind(
    double a, double b, const OrvVectorInt& kinds,
    MatrixBlockFactorization<Diagonal>* G) requires std::same_as<Diagonal, FactoredGauss<double>> {
    G->scaleRowsByKind(a, b, kinds);
}

}  // namespace numlib
