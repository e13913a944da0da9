// Which coefficients of a matrix exist, without their values: the structure that the structured
// and sparse solvers take from their user, with its analysis.
#pragma once

#include <string>

#include "numlib/blocks/existence_pattern.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// Beyond the shared pattern: editing by diagonals, swaps, band counts, first and last places,
/// the fill-in of Gauss, LQ and QR factorizations, transposition, both greedy orderings and
/// pattern files.
///
/// Pattern file (text): " %d %d\n" with the rows and columns, then "\n%d %d" per element in row
/// order. A reader refuses dimensions that the file's size cannot stand for before it allocates.
class OrvMatrixCoefficientsExistence : public ExistencePattern,
                                       public Numbered<OrvMatrixCoefficientsExistence> {
public:
    static constexpr const char* classText = "OrvMatrixCoefficientsExistence class\n";

    OrvMatrixCoefficientsExistence() : ExistencePattern(texts) {}
    /// A dimension below 1 gives 0 x 0.
    OrvMatrixCoefficientsExistence(int rows, int columns) : OrvMatrixCoefficientsExistence() {
        setDimensions(rows, columns);
    }
    OrvMatrixCoefficientsExistence(const OrvMatrixCoefficientsExistence&) = default;
    /// The stored elements of a sparse matrix.
    template <std::floating_point T>
    explicit OrvMatrixCoefficientsExistence(const SparseMatrix<T>& A)
        : OrvMatrixCoefficientsExistence() {
        *this = A;
    }
    /// A pattern file.
    explicit OrvMatrixCoefficientsExistence(const std::string& fileName);
    /// A sparse matrix's text file: its dimensions, then (row, column, value) triples whose
    /// values are read and dropped; the second argument chooses the precision of the file.
    OrvMatrixCoefficientsExistence(const std::string& fileName, float);
    OrvMatrixCoefficientsExistence(const std::string& fileName, double);
    ~OrvMatrixCoefficientsExistence() override = default;

    /// The object keeps its number.
    OrvMatrixCoefficientsExistence& operator=(const OrvMatrixCoefficientsExistence& other) {
        ExistencePattern::operator=(other);
        return *this;
    }
    template <std::floating_point T>
    OrvMatrixCoefficientsExistence& operator=(const SparseMatrix<T>& A);

    /// Empty, of that size, with a new number.
    void Initialize(int rows, int columns) {
        setDimensions(rows, columns);
        drawNumber();
    }
    /// Takes B's dimensions and elements.
    void Copy(const OrvMatrixCoefficientsExistence& B) { copyElements(B); }
    /// (i, i + k) for every row where that lies in the pattern; k > 0 above the diagonal.
    void InsertDiagonal(int k);

    // These change the pattern and keep a held analysis as it was.

    void SwapRows(int i, int k);
    /// In every row that holds one of the two, it moves to the other.
    void SwapColumns(int j, int k);
    /// When one of the two exists, it moves to the other place.
    void SwapElements(int i1, int j1, int i2, int j2);

    // Counts and places; vectors are resized and zero-filled first.

    /// 1 for each row that holds an element.
    void GetNonEmptyRows(OrvVectorInt* v) const;
    void GetNumElementsInRows(OrvVectorInt* v) const { *v = NumElementsInRows(); }
    void GetNumElementsInColumns(OrvVectorInt* v) const { *v = NumElementsInColumns(); }
    void GetNumElementsInRowsAndColumns(OrvVectorInt* r, OrvVectorInt* c) const {
        *r = NumElementsInRows();
        *c = NumElementsInColumns();
    }
    /// The first and last column of each row, the first and last row of each column; 0 and 0
    /// where there is none.
    void GetFirstAndLastInRows(OrvVectorInt* first, OrvVectorInt* last) const;
    void GetFirstAndLastInColumns(OrvVectorInt* first, OrvVectorInt* last) const;
    /// Also kept as `lowerBand()` and `upperBand()`.
    void GetBandWidths(int* lowerBand, int* upperBand);
    int lowerBand() const { return lowerBand_; }
    int upperBand() const { return upperBand_; }
    /// Elements with column < row - k, and with column > row + k.
    int CountElementsBelowBand(int k) const;
    int CountElementsAboveBand(int k) const;
    void CountElementsOutsideBand(int lower, int upper, int* below, int* above) const;
    /// Elements under and over the diagonal, and for k = 1 ... rows - 2 those outside the band
    /// of half-width k on each side.
    void CountElementsOutsideBands(int* below, int* above, OrvVectorInt* belowBand,
                                   OrvVectorInt* aboveBand) const;

    // Fill-in and orderings

    /// Adds the diagonal and the fill-in of an LQ factorization by rows; rows <= columns.
    void MatrixAfterLQFactorization();
    /// The same for QR by columns; rows >= columns.
    void MatrixAfterQRFactorization();
    /// As ReorderingByColumns with rows and columns exchanged: a column in no row keeps 0.
    void ReorderingByRows(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const;

    // Reports to the print file

    void PrintStructureAnalysis();
    void PrintAnalysis();
    void PrintObject() const override;

    void Save(const std::string& fileName) const;
    void Load(const std::string& fileName);

    [[noreturn]] static void NotYetImplemented();

    // Behind the free functions below.

    void transpose();
    void exchangeWith(OrvMatrixCoefficientsExistence* other) { exchange(*other); }
    void reshape(int rows, int columns) { setDimensions(rows, columns); }

private:
    static constexpr Texts texts{classText, "MatrixAfterGaussFactorization"};

    void requireSwappable(bool valid, const char* label) const;
    void printStatistics(const char* meanLine);
    /// Dimensions and elements of a pattern file.
    void read(const std::string& fileName, const char* where, const char* label);
};

/// Empty, 0 x 0.
inline void Delete(OrvMatrixCoefficientsExistence* A) {
    A->reshape(0, 0);
}
/// Empty, of the new size; the number stays.
inline void ChangeDimensions(int rows, int columns, OrvMatrixCoefficientsExistence* A) {
    A->reshape(rows, columns);
}
/// Exchanges the elements and dimensions; the numbers stay.
inline void Swap(OrvMatrixCoefficientsExistence* A, OrvMatrixCoefficientsExistence* B) {
    A->exchangeWith(B);
}
inline void Transpose(OrvMatrixCoefficientsExistence* A) {
    A->transpose();
}

template <std::floating_point T>
OrvMatrixCoefficientsExistence& OrvMatrixCoefficientsExistence::operator=(
    const SparseMatrix<T>& A) {
    Rows rows(A.hasTable() ? A.numRows() : 0);
    for (int i = 1; i <= std::ssize(rows); ++i) {
        for (const auto* node = A.GetRowElements(i); node != nullptr; node = node->next) {
            rows[i - 1].push_back(node->column);
        }
    }
    takeRows(std::move(rows), A.numColumns());
    return *this;
}

}  // namespace numlib
