// Gauss elimination of a block-diagonal matrix in place, with row exchanges inside each block.
#pragma once

#include <vector>

#include "numlib/blocks/diagonal_block_matrix.h"
#include "numlib/blocks/run_gauss.h"

namespace numlib {

/// A square block-diagonal matrix of square blocks, filled by element or taken from an
/// `OrvMatrixDoubleDiagonalBlock`, and factorized at the first solve. Rows exchange only with rows
/// of their block, and only when the diagonal holds less than 0.05 times the length of the rest of
/// the row of its sum of magnitudes. A zero pivot becomes 1, with a warning. The transposed solve
/// holds its values within the range of a float.
///
/// `matrixStatus`: 0 no matrix, 1 a matrix that may be written, 2 factors (access refused).
template <std::floating_point T>
class DiagonalBlockGauss : public RunGauss<DiagonalBlockGauss<T>, T> {
    using Base = RunGauss<DiagonalBlockGauss<T>, T>;
    friend Base;

public:
    using Traits = BlockShapeTraits<T>;
    using Vector = RealVector<T>;
    static constexpr RunGaussTexts texts{Traits::diagonalGaussText,
                                         Traits::diagonalGaussName,
                                         Traits::diagonalGaussStructureName,
                                         "Solve",
                                         true,
                                         false};

    DiagonalBlockGauss() = default;
    DiagonalBlockGauss(int numRows, int blockSize) { Initialize(numRows, blockSize); }
    explicit DiagonalBlockGauss(const OrvVectorInt& blockSizes) { Initialize(blockSizes); }

    /// Blocks of `blockSize`, at least 1, which must divide numRows, or of the given sizes, at
    /// least one size and each at least 1; all values 0. No rows make an empty matrix.
    void Initialize(int numRows, int blockSize);
    void Initialize(const OrvVectorInt& blockSizes);
    /// A copy of A, whose blocks must be square.
    DiagonalBlockGauss& operator=(const DiagonalBlockMatrix<T>& A);
    /// Takes the storage of A, whose blocks must be square; A is left empty.
    void take(DiagonalBlockMatrix<T>* A);

    int matrixStatus() const { return this->status_; }
    /// 0 when the sizes were given one by one.
    int blockSize() const { return blockSize_; }
    int numBlocks() const { return static_cast<int>(sizes_.size()); }
    const std::vector<int>& blockSizes() const { return sizes_; }

    /// Only with a matrix; does nothing once factorized.
    void Factorization();
    /// The substitutions with the factors, factorizing first if need be.
    void Solution(Vector* bx) { this->solve(Orientation::plain, bx->elements()); }
    void TransposeSolution(Vector* bx) { this->solve(Orientation::transposed, bx->elements()); }
    /// 1 before the factorization; 0 without rows; the largest value for a singular matrix.
    double ConditionNumberEvaluation() { return this->conditionEstimate(); }
    /// 1 before the factorization.
    double DeterminantEvaluation() { return this->determinant(); }

private:
    void layOut(const std::vector<int>& sizes, int blockSize);
    int choosePivot(int j) const;

    std::vector<int> sizes_;
    int blockSize_ = 0;
};

using OrvFactoredDoubleDiagonalBlockGauss = DiagonalBlockGauss<double>;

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

}  // namespace numlib
