// Gauss elimination of a block-diagonal matrix in place, with row exchanges inside each block.
#pragma once

#include <span>
#include <vector>

#include "numlib/blocks/diagonal_block_matrix.h"
#include "numlib/factored/factored.h"

namespace numlib {

/// A square block-diagonal matrix of square blocks, filled by element or taken from an
/// `OrvMatrixDoubleDiagonalBlock`, and factorized at the first solve. Rows exchange only with rows
/// of their block, and only when the diagonal holds less than 0.05 times the length of the rest of
/// the row of its sum of magnitudes. A zero pivot becomes 1, with a warning.
///
/// `matrixStatus`: 0 no matrix, 1 a matrix that may be written, 2 factors (access refused).
template <std::floating_point T>
class DiagonalBlockGauss : public OrvObject, public Numbered<DiagonalBlockGauss<T>> {
public:
    using Traits = BlockShapeTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    DiagonalBlockGauss() = default;
    DiagonalBlockGauss(int numRows, int blockSize) { Initialize(numRows, blockSize); }
    explicit DiagonalBlockGauss(const OrvVectorInt& blockSizes) { Initialize(blockSizes); }
    DiagonalBlockGauss(const DiagonalBlockGauss&) = delete;
    DiagonalBlockGauss& operator=(const DiagonalBlockGauss&) = delete;
    ~DiagonalBlockGauss() override = default;

    /// Blocks of `blockSize`, which must divide numRows, or of the given sizes; all values 0.
    void Initialize(int numRows, int blockSize);
    void Initialize(const OrvVectorInt& blockSizes);
    /// A copy of A, whose blocks must be square.
    DiagonalBlockGauss& operator=(const DiagonalBlockMatrix<T>& A);
    /// Takes the storage of A, whose blocks must be square; A is left empty.
    void take(DiagonalBlockMatrix<T>* A);

    int matrixStatus() const { return status_; }
    int numRows() const { return runs_.numRows(); }
    int numColumns() const { return runs_.numRows(); }
    int size() const { return runs_.size(); }
    /// 0 when the sizes were given one by one.
    int blockSize() const { return blockSize_; }
    int numBlocks() const { return static_cast<int>(sizes_.size()); }
    const std::vector<int>& blockSizes() const { return sizes_; }

    /// Only while the matrix may be written.
    T& operator()(int row, int column);
    /// All values 0, ready to be filled again.
    void SetToZero();
    /// No matrix.
    void clear();

    /// Does nothing once factorized.
    void Factorization();
    /// The substitutions with the factors, factorizing first if need be.
    void Solution(Vector* bx) { solve(Orientation::plain, bx->elements()); }
    void TransposeSolution(Vector* bx) { solve(Orientation::transposed, bx->elements()); }
    /// 1 before the factorization; the largest value for a singular matrix.
    double ConditionNumberEvaluation();
    /// 1 before the factorization.
    double DeterminantEvaluation();

    OrvVectorInt GetFirstColumns() const { return runs_.firstColumns(); }
    void GetFirstColumns(OrvVectorInt* v) const { *v = runs_.firstColumns(); }
    OrvVectorInt GetLastColumns() const { return runs_.lastColumns(); }
    void GetLastColumns(OrvVectorInt* v) const { *v = runs_.lastColumns(); }

    void PrintObject() const override;
    void PrintStructure() const;

    /// Behind the free functions below.
    void solve(Orientation orientation, std::span<T> x);

private:
    void layOut(const std::vector<int>& sizes, int blockSize);
    int choosePivot(int j) const;

    RowRuns<T> runs_{Traits::diagonalGaussText};
    std::vector<int> sizes_;
    std::vector<int> pivots_;    ///< from 1
    std::vector<int> blockEnd_;  ///< the last row of each row's block, from 1
    int blockSize_ = 0;
    int status_ = 0;
    double normInf_ = 0;
};

using OrvFactoredDoubleDiagonalBlockGauss = DiagonalBlockGauss<double>;

template <class T>
void Solve(DiagonalBlockGauss<T>* F, RealVector<T>* bx) {
    F->solve(Orientation::plain, bx->elements());
}

template <class T>
void TransposeSolve(DiagonalBlockGauss<T>* F, RealVector<T>* bx) {
    F->solve(Orientation::transposed, bx->elements());
}

template <class T>
void Solve(DiagonalBlockGauss<T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    Solve(F, x);
}

template <class T>
void TransposeSolve(DiagonalBlockGauss<T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    TransposeSolve(F, x);
}

/// Column by column.
template <class T>
void Solve(DiagonalBlockGauss<T>* F, DenseMatrix<T>* BX);
template <class T>
void TransposeSolve(DiagonalBlockGauss<T>* F, DenseMatrix<T>* BX);

template <class T>
void Solve(DiagonalBlockGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    Solve(F, X);
}

template <class T>
void TransposeSolve(DiagonalBlockGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    TransposeSolve(F, X);
}

/// X = F^-1 A, for an A whose row blocks are those of F; X takes A's layout and may be A.
template <class T>
void Solve(DiagonalBlockGauss<T>* F, const DiagonalBlockMatrix<T>& A, DiagonalBlockMatrix<T>* X);

template <class T>
void TakeMatrix(DiagonalBlockMatrix<T>* A, DiagonalBlockGauss<T>* F) {
    F->take(A);
}

template <class T>
void ReplaceOrvMatrixWithOrvFactored(DiagonalBlockMatrix<T>* A, DiagonalBlockGauss<T>* F) {
    F->take(A);
}

/// Leaves no matrix.
template <class T>
void Delete(DiagonalBlockGauss<T>* F) {
    F->clear();
}

}  // namespace numlib
