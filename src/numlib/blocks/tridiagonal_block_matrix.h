// The square matrix of equal blocks that is zero outside the three block diagonals, each row
// stored as one run from its first to its last admissible column.
#pragma once

#include "numlib/blocks/row_runs.h"
#include "numlib/blocks/traits.h"

namespace numlib {

/// Block row k of `blockSize` rows may hold values in block columns k - 1, k and k + 1. Rows and
/// columns count from 1. A matrix of one block stores that block alone; one of no rows is empty.
template <std::floating_point T>
class TridiagonalBlockMatrix : public OrvObject, public Numbered<TridiagonalBlockMatrix<T>> {
public:
    using Traits = BlockShapeTraits<T>;

    TridiagonalBlockMatrix() = default;
    TridiagonalBlockMatrix(int numRows, int blockSize) { Initialize(numRows, blockSize); }
    TridiagonalBlockMatrix(const TridiagonalBlockMatrix&) = default;
    TridiagonalBlockMatrix(TridiagonalBlockMatrix&& source) noexcept;
    /// Keeps the object's number; an empty source empties the matrix.
    TridiagonalBlockMatrix& operator=(const TridiagonalBlockMatrix&) = default;
    TridiagonalBlockMatrix& operator=(TridiagonalBlockMatrix&& source) noexcept;
    ~TridiagonalBlockMatrix() override = default;

    /// All values 0; `blockSize` must divide numRows.
    void Initialize(int numRows, int blockSize);

    int numRows() const { return runs_.numRows(); }
    int numColumns() const { return runs_.numRows(); }
    int size() const { return runs_.size(); }
    int blockSize() const { return blockSize_; }
    int numBlocks() const { return blockSize_ > 0 ? numRows() / blockSize_ : 0; }

    T& operator()(int row, int column) {
        requireElement(Traits::tridiagonalBlockText, runs_, row, column);
        return runs_(row, column);
    }
    T operator()(int row, int column) const {
        requireElement(Traits::tridiagonalBlockText, runs_, row, column);
        return runs_(row, column);
    }
    void SetToZero() { runs_.fill(0); }
    OrvVectorInt GetFirstColumns() const { return runs_.firstColumns(); }
    void GetFirstColumns(OrvVectorInt* v) const { *v = runs_.firstColumns(); }
    OrvVectorInt GetLastColumns() const { return runs_.lastColumns(); }
    void GetLastColumns(OrvVectorInt* v) const { *v = runs_.lastColumns(); }

    void PrintObject() const override;
    /// A character per column: "*" on the diagonal, "x" elsewhere in the row's run, "." outside.
    void PrintStructure() const;

    /// The storage, for the classes that take it over.
    RowRuns<T>& runs() { return runs_; }
    const RowRuns<T>& runs() const { return runs_; }
    void swap(TridiagonalBlockMatrix& other);

private:
    RowRuns<T> runs_{Traits::tridiagonalBlockText};
    int blockSize_ = 0;
};

using OrvMatrixDoubleTridiagonalBlock = TridiagonalBlockMatrix<double>;

/// The runs of block row k: block columns k - 1 to k + 1, within the matrix.
std::pair<std::vector<int>, std::vector<int>> tridiagonalBlockRuns(int numRows, int blockSize);

template <class T>
void Delete(TridiagonalBlockMatrix<T>* A) {
    TridiagonalBlockMatrix<T> empty;
    A->swap(empty);
}

/// y = A x and y = A^T x; y may be x. A matrix without rows leaves y as it is.
template <class T>
void Product(const TridiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    multiplyByRuns(A, false, x, y, BlockShapeTraits<T>::tridiagonalBlockText, "Product");
}
template <class T>
void TProduct(const TridiagonalBlockMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    multiplyByRuns(A, true, x, y, BlockShapeTraits<T>::tridiagonalBlockText, "Product");
}

}  // namespace numlib
