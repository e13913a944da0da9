// The square matrix made of dense blocks, of which only those that exist are stored.
#pragma once

#include <utility>
#include <vector>

#include "numlib/blocks/block_rows.h"
#include "numlib/blocks/traits.h"
#include "numlib/containers/dense_matrix.h"

namespace numlib {

/// numVariables rows and columns in numDiagonalMatrices block rows and block columns. Block row i
/// covers the variables after those of block rows 1 ... i - 1, as many as the rows of the block
/// last inserted into it (0 until then); a block (i, j) is meant to be size(i) x size(j).
/// Indices count from 1. Without a table (no block rows, or after `DeleteSubMatrices`) there are
/// no blocks and none can be inserted until `ChangeDimensions`.
template <std::floating_point T>
class BlockMatrix : public OrvObject, public Numbered<BlockMatrix<T>> {
public:
    using Traits = BlockMatrixTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    BlockMatrix() = default;
    /// Fatal when there are fewer variables than block rows.
    BlockMatrix(int numVariables, int numDiagonalMatrices) {
        layOut(numVariables, numDiagonalMatrices);
    }
    BlockMatrix(const BlockMatrix& B);
    BlockMatrix(BlockMatrix&&) noexcept = default;
    /// Copies every block; the object keeps its number.
    BlockMatrix& operator=(const BlockMatrix& B);
    BlockMatrix& operator=(BlockMatrix&&) noexcept = default;
    ~BlockMatrix() override = default;

    /// No blocks, and a new object number.
    void Initialize(int numVariables, int numDiagonalMatrices) {
        layOut(numVariables, numDiagonalMatrices);
        this->drawNumber();
    }
    /// No blocks; the number stays.
    void ChangeDimensions(int numVariables, int numDiagonalMatrices) {
        layOut(numVariables, numDiagonalMatrices);
    }

    int numVariables() const { return numVariables_; }
    int numDiagonalMatrices() const { return numDiagonalMatrices_; }
    /// The rows of block row i, 0 until a block is inserted into it.
    int blockSize(int i) const {
        if (i < 1 || i >= std::ssize(sizes_)) {
            fail(Traits::classText, reason::indexOutOfRange, kind::function, "blockSize");
        }
        return sizes_[i];
    }
    /// The stored blocks, for the factorizations that copy them.
    const BlockRows<T>& blocks() const { return blocks_; }

    /// Takes the storage of M, which is left empty, as block (i, j); size(i) becomes its rows.
    Matrix* Insert(int i, int j, Matrix* M);
    /// Null when absent.
    Matrix* GetSubMatrix(int i, int j);
    const Matrix* GetSubMatrix(int i, int j) const;
    int Existing(int i, int j) const { return GetSubMatrix(i, j) != nullptr ? 1 : 0; }
    /// Indices outside the block rows do nothing.
    void RemoveSubMatrix(int i, int j);
    /// Every block and the table.
    void DeleteSubMatrices();
    int CountElements() const { return blocks_.blockCount(); }
    bool hasTable() const { return blocks_.count() > 0; }

    /// Element (row, column) of the whole matrix; it must lie within an existing block.
    T& operator()(int row, int column) { return *element(row, column); }
    T operator()(int row, int column) const {
        return *const_cast<BlockMatrix*>(this)->element(row, column);
    }

    /// A character per block: "x" for a diagonal block, "*" for another, "." where none is;
    /// then every block.
    void PrintObject() const override;

    // Behind the free functions below.

    void multiply(bool transposed, const Vector& x, Vector* y) const;
    void scale(double c);

private:
    void layOut(int numVariables, int numDiagonalMatrices);
    void requireIndices(int i, int j) const;
    /// The variables before block row i, for i = 1 ... n + 1.
    int offsetBefore(int i) const;
    /// The block row holding variable v and its place within it; 0 when none does.
    std::pair<int, int> locate(int v) const;
    T* element(int row, int column);
    /// Fatal unless the sizes add up to numVariables and every block is size(i) x size(j).
    void requireFittingBlocks() const;

    BlockRows<T> blocks_;
    std::vector<int> sizes_;         ///< from 1
    mutable std::vector<int> ends_;  ///< ends_[i]: the variables of block rows 1 ... i
    mutable bool endsValid_ = false;
    int numVariables_ = 0;
    int numDiagonalMatrices_ = 0;
};

using OrvMatrixDoubleBlock = BlockMatrix<double>;
using OrvMatrixBlock = BlockMatrix<float>;

/// y = A x and y = A^T x, block by block; y may be x.
template <class T>
void Product(const BlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    A.multiply(false, x, y);
}
template <class T>
void TProduct(const BlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    A.multiply(true, x, y);
}

/// A = c A.
template <class T>
void Product(double c, BlockMatrix<T>* A) {
    A->scale(c);
}

}  // namespace numlib
