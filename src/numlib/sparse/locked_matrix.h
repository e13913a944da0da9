// The sparse matrix whose pattern is frozen once built: its elements lie row after row in
// compressed arrays, for products, scalings, selections and triangular solves over contiguous
// memory. Indices count from 1.
#pragma once

#include <string>
#include <vector>

#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// Values may be scaled or overwritten; elements come and go only by rebuilding the whole matrix.
class OrvMatrixDoubleSparseLockedByRows : public OrvObject,
                                          public Numbered<OrvMatrixDoubleSparseLockedByRows> {
public:
    using Locked = OrvMatrixDoubleSparseLockedByRows;
    using Sparse = OrvMatrixDoubleSparse;
    using Pool = OrvSparseElementPool;

    OrvMatrixDoubleSparseLockedByRows() = default;
    OrvMatrixDoubleSparseLockedByRows(const Locked& A);
    Locked& operator=(const Locked& A);
    explicit OrvMatrixDoubleSparseLockedByRows(const Sparse& S) { *this = S; }
    Locked& operator=(const Sparse& S);
    /// Reads (row, column, value) triples, which must come in strictly increasing order.
    explicit OrvMatrixDoubleSparseLockedByRows(const std::string& fileName);
    ~OrvMatrixDoubleSparseLockedByRows() override = default;

    /// A is rebuilt from S, negated in the second form, and S is left 0 x 0.
    friend void ReplaceOrvMatrixWithOrvMatrixLocked(Sparse* S, Locked* A);
    friend void ReplaceOrvMatrixWithMinusOrvMatrixLocked(Sparse* S, Locked* A);
    /// A holds the non-zero elements of D, and D is left 0 x 0.
    friend void ReplaceOrvMatrixWithOrvMatrixLocked(OrvMatrixDouble* D, Locked* A);
    friend void Swap(Locked* A, Locked* B);

    /// Overwrites the values in the order of S's scan; S must hold as many elements.
    void UpdateValues(const Sparse& S);
    /// Frees the arrays and leaves the matrix empty.
    void Deinitialize();

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }
    int numElements() const { return numElements_; }
    /// The entries of row i: offsets into values() and columns().
    int rowBegin(int i) const { return rowStart_[i]; }
    int rowEnd(int i) const { return rowStart_[i + 1]; }
    const std::vector<double>& values() const { return values_; }
    const std::vector<int>& columns() const { return columns_; }

    void GetRow(int i, OrvVectorDouble* v) const;
    void ChangeSign();
    void PrintObject() const override;
    void PrintStructure() const;

    // Products (y is resized; an operand may be the result)

    friend void Product(double c, const Locked& A, Locked* B);
    /// x holds x.Size() / numColumns right-hand sides interleaved.
    friend void Product(const Locked& A, const OrvVectorDouble& x, OrvVectorDouble* y);
    friend void Product(const Locked& A, const Locked& B, OrvMatrixDouble* C);
    friend void Product(const Locked& A, const OrvMatrixDouble& B, OrvMatrixDouble* C);
    friend void TProduct(const Locked& A, const OrvVectorDouble& x, OrvVectorDouble* y);
    /// r = b - A x.
    friend void ProductAndDifference(const OrvVectorDouble& b, const Locked& A,
                                     const OrvVectorDouble& x, OrvVectorDouble* r);
    /// The same, stopping after the first row whose residual is positive; returns that row or 0.
    friend int ProductAndDifferenceWithControl(const OrvVectorDouble& b, const Locked& A,
                                               const OrvVectorDouble& x, OrvVectorDouble* r);
    /// Row i of A B.
    friend void ProductForSelectedRow(const Locked& A, const OrvMatrixDouble& B, int i,
                                      OrvVectorDouble* y);
    /// The listed rows, restricted to the ascending columns listed.
    friend void ProductForSelectedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                                 const OrvVectorInt& columns,
                                                 const OrvVectorDouble& x, OrvVectorDouble* y);
    /// Every row of A, then the listed rows of B, restricted to the columns.
    friend void ProductForSelectedRowsAndColumns(const Locked& A, const Locked& B,
                                                 const OrvVectorInt& rows,
                                                 const OrvVectorInt& columns,
                                                 const OrvVectorDouble& x, OrvVectorDouble* y);
    friend void ProductForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                          const OrvVectorDouble& x, OrvVectorDouble* y);
    /// A^T x into the listed target columns only.
    friend void TProduct(const Locked& A, const OrvVectorInt& columns, const OrvVectorDouble& x,
                         OrvVectorDouble* y);
    friend void Division(Locked* A, double c);
    /// Row i divided by d(i).
    friend void Division(Locked* A, const OrvVectorDouble& d);

    // Statistics

    void GetRowsNorm2(OrvVectorDouble* v) const;
    void GetColumnsNorm2(OrvVectorDouble* v) const;
    void GetRowsNorm2X(const OrvVectorDouble& x, OrvVectorDouble* v) const;
    /// The mean of |a(i,j) x(j)| over each row.
    void GetRowsWeieghtedX(const OrvVectorDouble& x, OrvVectorDouble* v) const;
    void GetRowsSum(OrvVectorDouble* v) const;
    void GetColumnsSum(OrvVectorDouble* v) const;
    void CountElementsInRows(OrvVectorInt* r) const;
    void CountElementsInColumns(OrvVectorInt* c) const;
    void CountElementsInRowsAndColumns(OrvVectorInt* r, OrvVectorInt* c) const;
    void FindColumnSingletons(OrvVectorInt* r, OrvVectorInt* c, OrvVectorInt* singletons) const;
    /// Also the singleton rows with several such elements, and those of 2 and 3 elements.
    void FindColumnSingletons(OrvVectorInt* r, OrvVectorInt* c, OrvVectorInt* singletons,
                              OrvVectorInt* several, OrvVectorInt* two, OrvVectorInt* three) const;

    // Copies of selections

    friend void CopyMatrixForSelectedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                                    const OrvVectorInt& columns, Locked* C);
    friend void CopyMatrixForSelectedRowsAndColumns(const Locked& A, const Locked& B,
                                                    const OrvVectorInt& rows,
                                                    const OrvVectorInt& columns, Locked* C);
    friend void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                             Locked* C);
    /// The square matrix of the listed columns, renumbered 1..numRows.
    friend void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                             OrvMatrixDouble* D);
    friend void CopyMatrixForSelectedColumns(const Locked& A, const OrvVectorInt& columns,
                                             Pool* pool, Sparse* S);
    /// D(k, l) = a(rows(k), columns(l)).
    friend void CopyMatrixForOrderedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                                   const OrvVectorInt& columns, OrvMatrixDouble* D);
    friend void CopyMatrixForOrderedRowsAndColumns(const Locked& A, const OrvVectorInt& rows,
                                                   const OrvVectorInt& columns, Pool* pool,
                                                   Sparse* S);

    // Triangular solves: the diagonal is the last entry of a row (left) or the first (right)

    void SolveLeft(OrvVectorDouble* bx) const;
    void SolveLeft(const OrvVectorDouble& b, OrvVectorDouble* x) const;
    void SolveRight(OrvVectorDouble* bx) const;
    void SolveRight(const OrvVectorDouble& b, OrvVectorDouble* x) const;

    // Linear-programming set-up and orderings

    /// C = [E 0; D -I]; every row of D must hold an element.
    friend void CopyMatrixForLinProMat(const Sparse& E, const Sparse& D, Locked* C);
    friend void CopyMatrixForLinProMat(const Locked& A, const Locked& D, Locked* C);
    /// C = [A 0; U 0; D -I], U holding 1 in column v(k) of its row k.
    friend void CopyMatrixForLinProMat(const OrvVectorInt& v, const Locked& A, const Locked& D,
                                       Locked* C);
    /// Pairs rows with pivot columns; 0, or a row left without candidates.
    int OrderingLinearProgramming(OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const;
    /// A distinct column for each row, the largest |x(j) a(i,j)|; 0, or the first row without.
    int SelectPivotColumns(const OrvVectorDouble& x, OrvVectorInt* order) const;
    void OrderingByRows(OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const;

private:
    /// Sizes the arrays for a new shape; contents are left as they are.
    void Initialize(int rows, int columns, int elements);
    /// rowStart from rowCount.
    void recomputeStarts();
    /// Appends an element to the row being built; rows are built in order.
    void fromRows(int rows, int columns, const std::vector<std::vector<std::pair<int, double>>>&);
    void requireSquareSolve(const OrvVectorDouble& x) const;
    /// Gives the marker numColumns + 1 everywhere and mark c to each listed column c.
    void markColumns(const OrvVectorInt& columns, bool renumber) const;

    std::vector<double> values_;
    std::vector<int> columns_;
    std::vector<int> rowCount_{0};
    std::vector<int> rowStart_{0, 0};
    int numRows_ = 0;
    int numColumns_ = 0;
    int numElements_ = 0;
    mutable OrvVectorInt marker_;
};

}  // namespace numlib
