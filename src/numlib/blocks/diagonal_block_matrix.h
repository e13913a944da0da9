// The matrix that is zero outside a chain of blocks along its diagonal: each row stores only the
// columns of its own block.
#pragma once

#include <string>
#include <vector>

#include "numlib/blocks/row_runs.h"
#include "numlib/blocks/traits.h"
#include "numlib/containers/dense_matrix.h"

namespace numlib {

/// Three layouts: square blocks of one size, square blocks of given sizes, and rectangular blocks
/// of one shape. Rows, columns and blocks count from 1; an element outside the blocks does not
/// exist and reads as zero in the products. A layout of no rows is the empty matrix; a block of
/// fewer than one row or column is refused.
template <std::floating_point T>
class DiagonalBlockMatrix : public OrvObject, public Numbered<DiagonalBlockMatrix<T>> {
public:
    using Traits = BlockShapeTraits<T>;
    using Vector = RealVector<T>;

    DiagonalBlockMatrix() = default;
    DiagonalBlockMatrix(int numRows, int blockSize) { Initialize(numRows, blockSize); }
    explicit DiagonalBlockMatrix(const OrvVectorInt& blockSizes) { Initialize(blockSizes); }
    DiagonalBlockMatrix(int numRows, int numColumns, int blockRows, int blockColumns) {
        Initialize(numRows, numColumns, blockRows, blockColumns);
    }
    /// Copies keep the source's layout, rectangular blocks included.
    DiagonalBlockMatrix(const DiagonalBlockMatrix&) = default;
    DiagonalBlockMatrix(DiagonalBlockMatrix&& source) noexcept;
    DiagonalBlockMatrix& operator=(const DiagonalBlockMatrix&) = default;
    DiagonalBlockMatrix& operator=(DiagonalBlockMatrix&& source) noexcept;
    ~DiagonalBlockMatrix() override = default;

    // The same layout as now only clears the values.

    /// Square blocks of `blockSize`, which must divide numRows.
    void Initialize(int numRows, int blockSize);
    /// Square blocks of the given sizes.
    void Initialize(const OrvVectorInt& blockSizes);
    /// Blocks of blockRows x blockColumns, as many by rows as by columns.
    void Initialize(int numRows, int numColumns, int blockRows, int blockColumns);

    int numRows() const { return runs_.numRows(); }
    int numColumns() const { return numColumns_; }
    /// Values plus one; 0 when empty.
    int size() const { return runs_.size(); }
    /// The shape of the blocks of the equal layouts; blockRows is 0 for given sizes.
    int blockRows() const { return blockRows_; }
    int blockColumns() const { return blockColumns_; }
    int numBlocks() const { return static_cast<int>(rowSizes_.size()); }
    bool isSquare() const { return !rectangular_; }
    /// The rows and the columns of each block, from block 1 at offset 0.
    const std::vector<int>& blockRowSizes() const { return rowSizes_; }
    const std::vector<int>& blockColumnSizes() const { return columnSizes_; }
    bool hasLayoutOf(const DiagonalBlockMatrix& other) const {
        return rowSizes_ == other.rowSizes_ && columnSizes_ == other.columnSizes_;
    }

    T& operator()(int row, int column);
    T operator()(int row, int column) const;
    void SetToZero() { runs_.fill(0); }
    OrvVectorInt GetFirstColumns() const { return runs_.firstColumns(); }
    void GetFirstColumns(OrvVectorInt* v) const { *v = runs_.firstColumns(); }
    OrvVectorInt GetLastColumns() const { return runs_.lastColumns(); }
    void GetLastColumns(OrvVectorInt* v) const { *v = runs_.lastColumns(); }

    void PrintObject() const override;
    /// A character per column: "*" on the diagonal, "x" elsewhere in a block, "." outside.
    void PrintStructure() const;

    /// The storage, for the classes that take it over.
    RowRuns<T>& runs() { return runs_; }
    const RowRuns<T>& runs() const { return runs_; }
    void swap(DiagonalBlockMatrix& other);

private:
    void layOut(std::vector<int> rowSizes, std::vector<int> columnSizes, int blockRows,
                int blockColumns, bool rectangular);

    RowRuns<T> runs_{Traits::diagonalBlockText};
    std::vector<int> rowSizes_;
    std::vector<int> columnSizes_;
    int numColumns_ = 0;
    int blockRows_ = 0;
    int blockColumns_ = 0;
    bool rectangular_ = false;
};

using OrvMatrixDoubleDiagonalBlock = DiagonalBlockMatrix<double>;

template <class T>
void Delete(DiagonalBlockMatrix<T>* A) {
    DiagonalBlockMatrix<T> empty;
    A->swap(empty);
}

/// A = c A; B = c A.
template <class T>
void Product(double c, DiagonalBlockMatrix<T>* A);
template <class T>
void Product(double c, const DiagonalBlockMatrix<T>& A, DiagonalBlockMatrix<T>* B);

/// y = A x and y = A^T x; y may be x. A matrix without rows leaves y as it is.
template <class T>
void Product(const DiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);
template <class T>
void TProduct(const DiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);

/// C = A B, for square blocks of the same sizes in A and B ("Wrong number of rows" otherwise). C
/// may be A or B.
template <class T>
void Product(const DiagonalBlockMatrix<T>& A, const DiagonalBlockMatrix<T>& B,
             DiagonalBlockMatrix<T>* C);

/// y = D x for the block-diagonal D whose blocks stand one after the other in a binary file: an
/// int32 count, then each block as a dense matrix's binary file holds it. One block at a time is
/// in memory.
template <class T>
void DiagonalProduct(const std::string& fileName, const RealVector<T>& x, RealVector<T>* y);

}  // namespace numlib
