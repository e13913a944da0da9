// What the patterns of existing coefficients and of existing blocks share: for each row the
// ascending columns that exist, a scan over them, and the analysis that lists the rows of every
// column and groups the columns that share no row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/core/object.h"

namespace numlib {

/// Rows and columns count from 1; no values are kept. A pattern without rows or columns is 0 x 0
/// and has no table. Rows are read as equations and columns as variables: after
/// `FindDependence`, columns of one group share no row, so a finite-difference Jacobian needs one
/// evaluation per group.
///
/// The analysis describes the pattern it was made from: adding or removing an element drops it,
/// recording an element that exists keeps it.
class ExistencePattern : public OrvObject {
public:
    /// Counts of the last analysis. The rows and columns named are the first with that count.
    struct Statistics {
        int numElements = 0;
        int maxElementsInRow = 0;
        int rowMaxElements = 1;
        int minElementsInRow = 0;
        int rowMinElements = 1;
        int maxElementsInColumn = 0;
        int columnMaxElements = 1;
        int minElementsInColumn = 0;
        int columnMinElements = 1;
        int elementsOnDiagonal = 0;
        int zerosOnDiagonal = 0;  ///< min(rows, columns) less the existing diagonal elements
        int elementsAboveDiagonal = 0;
        int elementsBelowDiagonal = 0;
        std::int64_t elementsInFullMatrix = 0;
    };

    int numRows() const { return static_cast<int>(rows_.size()); }
    int numColumns() const { return numColumns_; }
    bool hasTable() const { return !rows_.empty(); }

    // Elements

    /// Records (i, j).
    void operator()(int i, int j);
    bool Existing(int i, int j) const;
    /// Indices outside the pattern do nothing.
    void RemoveElement(int i, int j);
    void RemoveRow(int i);
    void RemoveColumn(int j);
    /// The dimensions stay.
    void RemoveAllElements();
    /// The columns of row i, ascending; valid until the pattern next changes.
    std::span<const int> GetStartingElementInRow(int i) const;
    int CountElements() const;
    OrvVectorInt NumElementsInRows() const;
    /// From the analysis when it is held.
    OrvVectorInt NumElementsInColumns() const;

    /// Every element in row order, then one false with i = j = 0; the next call starts again.
    /// Removing elements, or replacing the pattern, starts the scan again.
    void BeginScanning() { restartScan(); }
    bool Scanning(int* i, int* j);

    // Analysis

    /// The rows of every column and the groups of columns; nothing when it is held already.
    void FindDependence();
    /// The counts alone.
    void StructureAnalysis();
    void CleanAnalysis();
    bool analysisDone() const { return analysisDone_; }
    const Statistics& statistics() const { return statistics_; }
    int numGroups() const { return static_cast<int>(groupStarts_.size()) - 1; }
    /// The columns of group g, ascending, and their count.
    std::span<const int> variablesOfGroup(int g) const;
    int numVariablesInGroup(int g) const { return static_cast<int>(variablesOfGroup(g).size()); }
    /// Every column, group after group.
    std::span<const int> variablesInGroupOrder() const { return groupOrder_; }
    /// The rows that hold column j, ascending, and their count.
    std::span<const int> equationsOfVariable(int j) const;
    int numEquationsOfVariable(int j) const;

    /// Elements after symbolic Gauss elimination without exchanges; the pattern stays. Square only.
    int GaussFillingUp() const;
    /// Adds the fill-in of that elimination. Square only.
    void MatrixAfterGaussFactorization();
    /// Greedy orderings: the column of fewest remaining rows first, its rows before it, the
    /// fullest row first. An empty row keeps position 0.
    void ReorderingByColumns(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const;

protected:
    struct Texts {
        const char* classText;
        const char* afterGaussLabel;  ///< of the refusal of MatrixAfterGaussFactorization
    };
    using Rows = std::vector<std::vector<int>>;

    explicit ExistencePattern(Texts texts) : texts_(texts) {}
    /// The elements; the analysis is not copied.
    ExistencePattern(const ExistencePattern& other) : OrvObject(other), texts_(other.texts_) {
        copyElements(other);
    }
    ExistencePattern& operator=(const ExistencePattern& other);
    ~ExistencePattern() override = default;

    /// No elements, no analysis; a dimension below 1 gives 0 x 0.
    void setDimensions(int rows, int columns);
    void copyElements(const ExistencePattern& other);
    /// Takes the rows; the columns must lie within the dimensions.
    void takeRows(Rows rows, int columns);
    void exchange(ExistencePattern& other);
    void restartScan() {
        scanRow_ = 1;
        scanColumn_ = 0;
    }
    void requireSquare(const char* label) const;
    /// Largest row - column and column - row, each at least 0.
    void bandWidths(int* lower, int* upper) const;
    /// A line per row of "*" for a diagonal element, "x" for another, "." where none is, and the
    /// legend.
    void printMap() const;
    /// The groups with their columns and rows, then both listings, with the words of the class.
    struct ListingTexts {
        const char* matricesInGroup;  ///< null for none
        const char* columnAbsent;
        const char* column;
        const char* rowCount;
        const char* rowsLabel;
        const char* row;
        const char* columnsLabel;
        const char* columnAgain;
        const char* rowsLabelAgain;
    };
    void printListings(const ListingTexts& words, const std::vector<int>& variablesInGroup) const;
    /// Orders the items of `lists` (each a list of cross items) greedily; see ReorderingByColumns.
    static void greedyOrder(const Rows& lists, const Rows& crossLists, std::vector<int>* order,
                            std::vector<int>* crossOrder);
    /// The rows of every column, ascending, from 1.
    Rows columnLists() const;

    const Texts texts_;
    Rows rows_;  ///< rows_[i - 1]: the columns of row i, ascending
    int numColumns_ = 0;
    Statistics statistics_;
    int lowerBand_ = 0;
    int upperBand_ = 0;

private:
    void requireIndices(int i, int j, const char* why, const char* where, const char* label) const;
    /// The counts of steps 1 to 3 of the analysis.
    void count();

    int scanRow_ = 1;  ///< 0 once the scan has ended
    int scanColumn_ = 0;
    bool analysisDone_ = false;
    std::vector<int> equationCounts_;  ///< from 1; also after StructureAnalysis
    std::vector<int> equationStarts_;  ///< column j's rows start at equationStarts_[j]
    std::vector<int> equationRows_;
    std::vector<int> groupOrder_;
    std::vector<int> groupStarts_{0};  ///< group g's columns start at groupStarts_[g - 1]
};

/// The elements of row i within the columns `from` ... `to`.
std::span<const int> columnsWithin(std::span<const int> row, int from, int to);

}  // namespace numlib
