// The general sparse matrix: each row a singly linked list of its stored elements in ascending
// column order. Indices count from 1.
#pragma once

#include <concepts>
#include <string>

#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_vector.h"
#include "numlib/containers/real_vector.h"
#include "numlib/sparse/sparse_rows.h"
#include "numlib/sparse/traits.h"

namespace numlib {

/// Elements exist from their first access until they are removed, so a stored element may hold 0.
/// Every failure is the library's fatal error.
template <std::floating_point T>
class SparseMatrix : public OrvObject, public Numbered<SparseMatrix<T>> {
    static constexpr bool isDouble = std::same_as<T, double>;
    static constexpr bool isFloat = std::same_as<T, float>;

public:
    using Element = T;
    using Node = SparseNode<T>;
    using Pool = SparseElementPool<T>;
    using Traits = SparseTraits<T>;
    using Vector = RealVector<T>;
    using Dense = DenseMatrix<T>;

    // Construction

    SparseMatrix() : SparseMatrix(0, 0) {}
    /// All rows empty.
    SparseMatrix(int rows, int columns);
    SparseMatrix(const SparseMatrix& A);
    /// Takes over the elements; the object keeps the source's number.
    SparseMatrix(SparseMatrix&& A) noexcept;
    /// Reads the text form.
    explicit SparseMatrix(const std::string& fileName);
    ~SparseMatrix() override;

    SparseMatrix& operator=(const SparseMatrix& A);
    SparseMatrix& operator=(SparseMatrix&& A) noexcept;
    /// One element for every non-zero element of D.
    SparseMatrix& operator=(const Dense& D);

    friend void ChangeDimensions(int rows, int columns, SparseMatrix* A) {
        A->reshape(rows, columns);
    }
    /// Frees the elements and the row table: 0 x 0 without a table.
    friend void Delete(SparseMatrix* A) { A->dropTable(); }
    /// Exchanges the rows and dimensions; the numbers stay.
    friend void Swap(SparseMatrix* A, SparseMatrix* B) { A->swap(*B); }

    // Shape

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }
    bool hasTable() const { return !rows_.empty(); }

    // Element access

    /// Inserts a zero element when (i, j) is not stored.
    T& operator()(int i, int j);
    void SetValue(int i, int j, double value);
    T GetValue(int i, int j) const;
    bool Existing(int i, int j) const;
    Vector GetRow(int i) const;
    Vector GetColumn(int j) const;
    /// Sets (i, i + k) in every row where that lies in the matrix; k > 0 above the diagonal.
    void SetDiagonal(int k, double value);
    /// The first element of row i, or null.
    Node* GetRowElements(int i) const;
    Node* GetRowFirstElement(int i) const requires std::same_as<T, float> {
        return GetRowElements(i);
    }
    int CountElements() const;
    /// The largest i - j and j - i over the stored elements, each at least 0.
    void GetBandWidths(int* lowerBand, int* upperBand);

    // Scanning in row order

    void BeginScanning() {
        scanRow_ = 1;
        scanElement_ = nullptr;
    }
    /// The address of the next element's value, with its position and value; see the docs for
    /// the end of a scan.
    T* Scanning(int* i, int* j, T* value);

    // Removal: an index outside the matrix, or an absent table, does nothing

    void RemoveElement(int i, int j) { removeElement(i, j, nullptr); }
    void CleanRow(int i) { cleanRow(i, nullptr); }
    void CleanColumn(int j) { cleanColumn(j, nullptr); }
    void CleanMatrix() { sparse_rows::clearAll(rows_, static_cast<Pool*>(nullptr)); }
    /// Removes the elements whose magnitude is below |eps|.
    void RemoveSmallElements(double eps) requires std::same_as<T, double> { removeSmall(eps); }
    void CleanSmallElements(float threshold) requires std::same_as<T, float> {
        removeSmall(threshold);
    }

    // The same, giving the elements to a pool; and insertion that takes from it

    void RemoveElement(int i, int j, Pool* pool) requires std::same_as<T, double> {
        removeElement(i, j, pool);
    }
    void CleanRow(int i, Pool* pool) requires std::same_as<T, double> { cleanRow(i, pool); }
    void CleanColumn(int j, Pool* pool) requires std::same_as<T, double> { cleanColumn(j, pool); }
    void CleanMatrix(Pool* pool) requires std::same_as<T, double> {
        sparse_rows::clearAll(rows_, pool);
    }
    void InsertStoredElement(int i, int j, double value,
                             Pool* pool) requires std::same_as<T, double> {
        insertFromPool(i, j, value, pool);
    }
    void RemoveElementToPool(int i, int j, Pool* pool) requires std::same_as<T, float> {
        removeElement(i, j, pool);
    }
    void RemoveRowToPool(int i, Pool* pool) requires std::same_as<T, float> { cleanRow(i, pool); }
    void RemoveColumnToPool(int j, Pool* pool) requires std::same_as<T, float> {
        cleanColumn(j, pool);
    }
    void RemoveAllToPool(Pool* pool) requires std::same_as<T, float> {
        sparse_rows::clearAll(rows_, pool);
    }
    void SetValueFromPool(int i, int j, float value, Pool* pool) requires std::same_as<T, float> {
        insertFromPool(i, j, value, pool);
    }

    // Arithmetic

    SparseMatrix& operator+=(const SparseMatrix& B) { return accumulate(B, 1, "+="); }
    SparseMatrix& operator-=(const SparseMatrix& B) { return accumulate(B, -1, "-="); }

    // Restructuring, by relinking elements

    void AppendRow() requires std::same_as<T, double> { appendRows(1); }
    void AppendRows(int k) requires std::same_as<T, double> { appendRows(k); }
    void AddRow() requires std::same_as<T, float> { appendRows(1); }
    void AddRows(int k) requires std::same_as<T, float> { appendRows(k); }
    /// An index outside the matrix leaves it unchanged.
    void DeleteRow(int i);
    void DeleteLastRows(int k);
    void DeleteColumn(int j);
    /// Takes over B's rows below this matrix's; B is left 0 x 0 without a table.
    void Append(SparseMatrix* B);
    /// Takes over B's columns right of this matrix's; B is left 0 x 0 without a table.
    void Merge(SparseMatrix* B);
    /// Moves the columns after k into B.
    void SplitByColumns(SparseMatrix* B, int k);
    /// Moves the rows after k into B.
    void SplitByRows(SparseMatrix* B, int k);
    void SwapRows(int i, int k);
    void SwapColumns(int j, int k);
    void SwapElements(int i1, int j1, int i2, int j2);

    // Analysis

    void GetNonEmptyRows(OrvVectorInt* v) const;
    void CountElementsInRows(OrvVectorInt* v) const;
    void CountElementsInColumns(OrvVectorInt* v) const;
    void CountElementsInRowsAndColumns(OrvVectorInt* rowCounts, OrvVectorInt* columnCounts) const;
    /// The counts, and the rows that hold an element of a column with one element.
    void FindColumnSingletons(OrvVectorInt* rowCounts, OrvVectorInt* columnCounts,
                              OrvVectorInt* rows) const requires std::same_as<T, double> {
        findColumnSingletons(rowCounts, columnCounts, rows);
    }
    void FindRowsWithColumnSingletons(OrvVectorInt* rowCounts, OrvVectorInt* columnCounts,
                                      OrvVectorInt* rows) const requires std::same_as<T, float> {
        findColumnSingletons(rowCounts, columnCounts, rows);
    }
    int CountElementsBelowBand(int lowerBand) const;
    int CountElementsAboveBand(int upperBand) const;
    void CountElementsOutsideBand(int lowerBand, int upperBand, int* below,
                                  int* above) const requires std::same_as<T, double> {
        countOutsideBand(lowerBand, upperBand, below, above);
    }
    void CountElementsOutOfBand(int lowerBand, int upperBand, int* below,
                                int* above) const requires std::same_as<T, float> {
        countOutsideBand(lowerBand, upperBand, below, above);
    }
    void CountElementsOutsideBands(int* below, int* above, OrvVectorInt* belowBand,
                                   OrvVectorInt* aboveBand) const requires std::same_as<T, double> {
        bandProfile(below, above, belowBand, aboveBand);
    }
    void GetOutOfBandProfile(int* below, int* above, OrvVectorInt* belowBand,
                             OrvVectorInt* aboveBand) const requires std::same_as<T, float> {
        bandProfile(below, above, belowBand, aboveBand);
    }

    /// The largest sum of magnitudes over the rows.
    double NormI() const;
    /// The largest signed row sum, at least 0.
    T MaxRowSum() const requires std::same_as<T, float>;
    void GetRowsNorm2(Vector* v) const;
    void GetRowsSumAbs(Vector* v) const requires std::same_as<T, double> { rowsSumAbs(v); }
    void GetRowsNorm1(Vector* v) const requires std::same_as<T, float> { rowsSumAbs(v); }
    void GetRowsSum(Vector* v) const;
    void GetColumnsSum(Vector* v) const requires std::same_as<T, double>;
    void GetColumnsNorm2(Vector* v) const requires std::same_as<T, double>;
    /// The root mean square of x over each row's pattern.
    void GetRowsNorm2X(const Vector& x, Vector* v) const;

    // Nearly parallel rows: pairs i < j whose cosine passes the threshold

    void FindParallelRows(OrvVectorInt* first, OrvVectorInt* second,
                          double minAbsCosine) const requires std::same_as<T, double>;
    void FindParallelRowsSameDirection(OrvVectorInt* first, OrvVectorInt* second,
                                       double minCosine) const requires std::same_as<T, double>;
    void FindParallelRowsOppositeDirection(OrvVectorInt* first, OrvVectorInt* second,
                                           double maxCosine) const requires std::same_as<T, double>;
    void FindCorrelatedRows(OrvVectorInt* first, OrvVectorInt* second,
                            double threshold) const requires std::same_as<T, float>;
    void FindPositivelyCorrelatedRows(OrvVectorInt* first, OrvVectorInt* second,
                                      double threshold) const requires std::same_as<T, float>;
    void FindNegativelyCorrelatedRows(OrvVectorInt* first, OrvVectorInt* second,
                                      double threshold) const requires std::same_as<T, float>;
    /// Makes groups of nearly parallel rows orthogonal to one member each, and b alike.
    void RemoveParallelRows(Vector* b, double minAbsCosine) requires std::same_as<T, double>;
    /// One free column per row, the largest |a(i,j) w(j)|; 0, or the first row left without one.
    int FindPivotColumns(const Vector& w,
                         OrvVectorInt* pivot) const requires std::same_as<T, double>;

    // Triangular solves: bx holds b and receives x

    void SolveRight(Vector* bx) const;
    void SolveLeft(Vector* bx) const;
    void SolveLeftUnit(Vector* bx) const requires std::same_as<T, double> { solveLeftUnit(bx); }
    void SolveUnitLeft(Vector* bx) const requires std::same_as<T, float> { solveLeftUnit(bx); }
    void TransposeSolveRight(Vector* bx) const;
    void TransposeSolveLeft(Vector* bx) const;
    void TransposeSolveRightUnit(Vector* bx) const requires std::same_as<T, double> {
        transposeRightUnit(bx);
    }
    void TransposeSolveLeftUnit(Vector* bx) const requires std::same_as<T, double> {
        transposeLeftUnit(bx);
    }
    void TransposeSolveUnitRight(Vector* bx) const requires std::same_as<T, float> {
        transposeRightUnit(bx);
    }
    void TransposeSolveUnitLeft(Vector* bx) const requires std::same_as<T, float> {
        transposeLeftUnit(bx);
    }
    /// Condition estimates of triangular patterns; singular ones give the traits' large value.
    T ConditionNumberRight() const;
    T ConditionNumberLeft() const;

    // Orderings for Gauss elimination (position vectors unless stated)

    void OrderingGauss(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const;
    /// The same permutation for rows and columns; the matrix must be square.
    void OrderingGaussDiagonal(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition)
        const requires std::same_as<T, double> {
        orderingSymmetric(rowPosition, columnPosition);
    }
    void OrderingGaussSymmetric(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition)
        const requires std::same_as<T, float> {
        orderingSymmetric(rowPosition, columnPosition);
    }
    /// Order vectors: rows one at a time with their remaining columns.
    void OrderingByRows(OrvVectorInt* rowOrder,
                        OrvVectorInt* columnOrder) const requires std::same_as<T, double>;
    /// The elements of L (below the diagonal) and U that elimination in this order would hold.
    std::int64_t GaussFillingUp() const;
    /// D(rowPosition(i), columnPosition(j)) = a(i,j); D may be this matrix.
    void CopyToOrderedOrvMatrixDoubleSparse(
        SparseMatrix* D, OrvVectorInt* rowPosition,
        OrvVectorInt* columnPosition) const requires std::same_as<T, double> {
        copyOrdered(D, rowPosition, columnPosition, false);
    }
    /// The order vectors come back: row k of D is row rowOrder(k) of this matrix.
    void CopyToOrderedOrvMatrixDouble(Dense* D, OrvVectorInt* rowOrder, OrvVectorInt* columnOrder)
        const requires std::same_as<T, double> {
        copyOrdered(D, rowOrder, columnOrder, false);
    }
    void CopyToDiagonalOrderedOrvMatrixDoubleSparse(
        SparseMatrix* D, OrvVectorInt* rowPosition,
        OrvVectorInt* columnPosition) const requires std::same_as<T, double> {
        copyOrdered(D, rowPosition, columnPosition, true);
    }
    void CopyToDiagonalOrderedOrvMatrixDouble(
        Dense* D, OrvVectorInt* rowOrder,
        OrvVectorInt* columnOrder) const requires std::same_as<T, double> {
        copyOrdered(D, rowOrder, columnOrder, true);
    }
    void CopyToOrderedOrvMatrixSparse(
        SparseMatrix* B, OrvVectorInt* rowOrder,
        OrvVectorInt* columnOrder) const requires std::same_as<T, float> {
        copyOrdered(B, rowOrder, columnOrder, false);
    }
    void CopyToOrderedOrvMatrix(Dense* D, OrvVectorInt* rowOrder,
                                OrvVectorInt* columnOrder) const requires std::same_as<T, float> {
        copyOrdered(D, rowOrder, columnOrder, false);
    }
    void CopyToSymmetricOrderedOrvMatrixSparse(
        SparseMatrix* B, OrvVectorInt* rowOrder,
        OrvVectorInt* columnOrder) const requires std::same_as<T, float> {
        copyOrdered(B, rowOrder, columnOrder, true);
    }
    void CopyToSymmetricOrderedOrvMatrix(
        Dense* D, OrvVectorInt* rowOrder,
        OrvVectorInt* columnOrder) const requires std::same_as<T, float> {
        copyOrdered(D, rowOrder, columnOrder, true);
    }
    /// Chooses a square basis among the columns and splits the matrix into it and the rest.
    void OrderingLinearProgramming(SparseMatrix* B, SparseMatrix* N, OrvVectorInt* rowOrder,
                                   OrvVectorInt* columnOrder) const requires std::same_as<T, float>;

    // Printing and files

    void PrintObject() const override;
    void PrintStructure() const;
    void PrintElementsPositions() const requires std::same_as<T, double> { printPositions(); }
    void PrintPattern() const requires std::same_as<T, float> { printPositions(); }
    void Save(const std::string& fileName) const;
    void Save(char, const std::string& fileName) const;
    void Load(const std::string& fileName) { readText(fileName, kind::function, "Load"); }
    void Load(char, const std::string& fileName);

    // For the classes built on these rows

    /// The row table, slot 0 unused; empty when absent.
    RowTable<T>& rows() { return rows_; }
    const RowTable<T>& rows() const { return rows_; }
    /// Gives up the rows and dimensions to the caller, leaving 0 x 0 without a table.
    RowTable<T> releaseRows();
    /// Takes over a table of rows + 1 slots; the old elements are freed.
    void adoptRows(RowTable<T>&& rows, int columns);
    /// Empties the matrix and gives it these dimensions, keeping the table when the rows stay.
    void reshape(int rows, int columns);
    /// Adds value to (i, j), inserting it; unchecked.
    void accumulateAt(int i, int j, double value) {
        Node* node = sparse_rows::findOrInsert(rows_[i], j, static_cast<Pool*>(nullptr),
                                               Traits::classText, "InsertElement");
        node->value = static_cast<T>(node->value + value);
    }

private:
    void dropTable();
    void swap(SparseMatrix& other);
    void copyRowsOf(const SparseMatrix& A);
    void requireInside(int i, int j, const char* where, const char* label) const;
    Node* element(int i, int j, const char* where, const char* label);
    void insertFromPool(int i, int j, double value, Pool* pool);
    void removeElement(int i, int j, Pool* pool);
    void cleanRow(int i, Pool* pool);
    void cleanColumn(int j, Pool* pool);
    void removeSmall(double eps);
    SparseMatrix& accumulate(const SparseMatrix& B, double sign, const char* label);
    void appendRows(int k);
    void findColumnSingletons(OrvVectorInt* rowCounts, OrvVectorInt* columnCounts,
                              OrvVectorInt* rows) const;
    void countOutsideBand(int lowerBand, int upperBand, int* below, int* above) const;
    void bandProfile(int* below, int* above, OrvVectorInt* belowBand,
                     OrvVectorInt* aboveBand) const;
    void rowsSumAbs(Vector* v) const;
    void findPairs(OrvVectorInt* first, OrvVectorInt* second, double threshold, int test) const;
    void solveLeftUnit(Vector* bx) const;
    void transposeRightUnit(Vector* bx) const;
    void transposeLeftUnit(Vector* bx) const;
    void requireSolveSize(const Vector& bx, const char* label) const;
    void orderingSymmetric(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const;
    void copyOrdered(SparseMatrix* D, OrvVectorInt* rowPosition, OrvVectorInt* columnPosition,
                     bool symmetric) const;
    void copyOrdered(Dense* D, OrvVectorInt* rowOrder, OrvVectorInt* columnOrder,
                     bool symmetric) const;
    void printPositions() const;
    void readText(const std::string& fileName, const char* where, const char* label);

    int numRows_ = 0;
    int numColumns_ = 0;
    RowTable<T> rows_;
    int scanRow_ = 1;
    Node* scanElement_ = nullptr;
    int lowerBand_ = 0;  ///< as the float twin's last GetBandWidths found them
    int upperBand_ = 0;
};

using OrvMatrixDoubleSparse = SparseMatrix<double>;
using OrvMatrixSparse = SparseMatrix<float>;

// Arithmetic. A result may be one of the operands, or both.

template <class T>
SparseMatrix<T> operator+(const SparseMatrix<T>& A, const SparseMatrix<T>& B);
template <class T>
SparseMatrix<T> operator-(const SparseMatrix<T>& A, const SparseMatrix<T>& B);
/// Every stored value times c; the pattern stays, also for c = 0.
template <class T>
void Product(double c, SparseMatrix<T>* A);
inline void Product(float c, SparseMatrix<float>* A) {
    Product(static_cast<double>(c), A);
}

/// y = A x.
template <class T>
void Product(const SparseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);
template <class T>
void Product(const SparseMatrix<T>& A, RealVector<T>* x) {
    Product(A, *x, x);
}
template <class T>
RealVector<T> operator*(const SparseMatrix<T>& A, const RealVector<T>& x);
/// y = A^T x.
template <class T>
void TProduct(const SparseMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);
template <class T>
void TProduct(const SparseMatrix<T>& A, RealVector<T>* x) {
    TProduct(A, *x, x);
}
template <class T>
RealVector<T> TProduct(const SparseMatrix<T>& A, const RealVector<T>& x);
template <class T>
RealVector<T> operator%(const SparseMatrix<T>& A, const RealVector<T>& x) {
    return TProduct(A, x);
}

/// C = A B, C = A^T B and C = A B^T, sparse; cancelled values stay stored as zeros.
template <class T>
void Product(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C);
template <class T>
void TProduct(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C);
template <class T>
void ProductT(const SparseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C);
/// Dense and mixed products; a sparse result of a dense factor stores every touched position.
template <class T>
void Product(const SparseMatrix<T>& A, const SparseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void Product(const DenseMatrix<T>& A, const SparseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void Product(const SparseMatrix<T>& A, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void Product(const DenseMatrix<T>& A, const SparseMatrix<T>& B, SparseMatrix<T>* C);
template <class T>
void Product(const SparseMatrix<T>& A, const DenseMatrix<T>& B, SparseMatrix<T>* C);

/// A becomes A^T by relinking its elements.
template <class T>
void Transpose(SparseMatrix<T>* A);

/// Moves the listed rows of A, ascending, behind B's rows; sorts the list in place. The list must
/// strictly increase within 1..A.numRows once sorted.
template <class T>
void MoveRowsFromFirstMatrixAndAppendToSecond(OrvVectorInt* rows, SparseMatrix<T>* A,
                                              SparseMatrix<T>* B);
inline void MoveRowsFromFirstMatrixAndAppendToSecond(OrvVectorInt& rows, SparseMatrix<float>* A,
                                                     SparseMatrix<float>* B) {
    MoveRowsFromFirstMatrixAndAppendToSecond(&rows, A, B);
}

template <class T>
void Load(SparseMatrix<T>* A, const std::string& fileName) {
    A->Load(fileName);
}
template <class T>
void Load(SparseMatrix<T>* A, char marker, const std::string& fileName) {
    A->Load(marker, fileName);
}

}  // namespace numlib
