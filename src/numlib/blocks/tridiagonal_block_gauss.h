// Gauss elimination of a block-tridiagonal matrix in place, with row exchanges confined to each
// diagonal block so that every row keeps its stored run and nothing fills in.
#pragma once

#include "numlib/blocks/run_gauss.h"
#include "numlib/blocks/tridiagonal_block_matrix.h"

namespace numlib {

/// Filled by element or from an `OrvMatrixDoubleTridiagonalBlock`, and factorized at the first
/// solve. A row exchanges with a later row of its block only when its diagonal holds less than
/// 0.05 times the length of the rest of the row of its sum of magnitudes, and the other row's
/// share is larger. A zero pivot becomes 1, with a warning; the solves go on with it, while
/// `Determinant` gives 0 and `ConditionNumber` the largest value.
///
/// The state is 0 without a matrix, 1 with a matrix that may be written, 2 with the factors.
template <std::floating_point T>
class TridiagonalBlockGauss : public RunGauss<TridiagonalBlockGauss<T>, T> {
    using Base = RunGauss<TridiagonalBlockGauss<T>, T>;
    friend Base;

public:
    using Traits = BlockShapeTraits<T>;
    static constexpr RunGaussTexts texts{Traits::tridiagonalGaussText,
                                         Traits::tridiagonalGaussName,
                                         Traits::tridiagonalGaussStructureName,
                                         "TransposeSolve",
                                         false,
                                         true};

    TridiagonalBlockGauss() = default;
    TridiagonalBlockGauss(int numRows, int blockSize) { Initialize(numRows, blockSize); }

    /// All values 0; `blockSize` must divide numRows.
    void Initialize(int numRows, int blockSize);
    /// A copy of A.
    TridiagonalBlockGauss& operator=(const TridiagonalBlockMatrix<T>& A);
    /// Takes the storage of A, which is left empty.
    void take(TridiagonalBlockMatrix<T>* A);

    int state() const { return this->status_; }
    int blockSize() const { return blockSize_; }
    int numBlocks() const { return blockSize_ > 0 ? this->numRows() / blockSize_ : 0; }

    /// 1 before the factorization; 0 without rows.
    double ConditionNumber() {
        return this->singular_ ? libraryInfinity : this->conditionEstimate();
    }
    double Determinant() { return this->singular_ ? 0 : this->determinant(); }

    /// F = c F + I, or rows scaled by kind; refused once factorized.
    void scale(double c);
    void scaleRowsByKind(double a, double b, const OrvVectorInt& rowKind);

private:
    int choosePivot(int i) const;
    void requireMatrix() const;

    int blockSize_ = 0;
};

using OrvFactoredDoubleTridiagonalBlockGauss = TridiagonalBlockGauss<double>;

template <class T>
void ReplaceOrvMatrixWithOrvFactored(TridiagonalBlockMatrix<T>* A, TridiagonalBlockGauss<T>* F) {
    F->take(A);
}

/// F = c F + I.
template <class T>
void Product(double c, TridiagonalBlockGauss<T>* F) {
    F->scale(c);
}

/// Rows of kind 1 become a times the row plus 1 on the diagonal; the others b times the row.
template <class T>
void Product(double a, double b, const OrvVectorInt& rowKind, TridiagonalBlockGauss<T>* F) {
    F->scaleRowsByKind(a, b, rowKind);
}

}  // namespace numlib
