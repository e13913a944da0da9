// Which coefficients of a matrix exist, without their values.
#include "numlib/blocks/coefficient_pattern.h"

#include <algorithm>

#include "numlib/containers/container_file.h"
#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"
#include "numlib/sparse/sparse_file_limits.h"

namespace numlib {

OrvMatrixCoefficientsExistence::OrvMatrixCoefficientsExistence(const std::string& fileName)
    : OrvMatrixCoefficientsExistence() {
    read(fileName, kind::constructor, "FILE");
}

OrvMatrixCoefficientsExistence::OrvMatrixCoefficientsExistence(const std::string& fileName, float)
    : OrvMatrixCoefficientsExistence(fileName, 0.0) {}

OrvMatrixCoefficientsExistence::OrvMatrixCoefficientsExistence(const std::string& fileName, double)
    : OrvMatrixCoefficientsExistence() {
    const std::string unreadable =
        fileMessage(classText, reason::cannotRead, fileName, kind::constructor, "FILE");
    readSparseTextFile(
        fileName, classText, kind::constructor, "FILE",
        [&](int rows, int columns) {
            refuseAbsurdSparseRows(columns, fileName, unreadable);
            setDimensions(rows, columns);
        },
        [&](int i, int j, double) { (*this)(i, j); });
}

void OrvMatrixCoefficientsExistence::read(const std::string& fileName, const char* where,
                                          const char* label) {
    const std::string unreadable =
        fileMessage(classText, reason::cannotRead, fileName, where, label);
    ContainerReader reader(
        fileName, Encoding::text,
        {fileMessage(classText, reason::cannotOpen, fileName, where, label), unreadable});
    const auto header = [&] {
        if (reader.atEnd()) OrvFatalError("%s EOF", classText);
        return reader.read<int>();
    };
    const int rows = header();
    const int columns = header();
    refuseAbsurdSparseRows(rows, fileName, unreadable);
    refuseAbsurdSparseRows(columns, fileName, unreadable);
    // Read apart, so that a fault in the file leaves this pattern as it was.
    Rows loaded(rows >= 1 && columns >= 1 ? rows : 0);
    const int width = loaded.empty() ? 0 : columns;
    while (!reader.atEnd()) {
        const int i = reader.read<int>();
        const int j = reader.read<int>();
        if (i < 1 || i > std::ssize(loaded) || j < 1 || j > width) {
            fail(classText, reason::dimensionCheck, kind::op, "()");
        }
        std::vector<int>& row = loaded[i - 1];
        const auto place = std::lower_bound(row.begin(), row.end(), j);
        if (place == row.end() || *place != j) row.insert(place, j);
    }
    takeRows(std::move(loaded), width);
}

void OrvMatrixCoefficientsExistence::Load(const std::string& fileName) {
    read(fileName, kind::constructor, "Load");
}

void OrvMatrixCoefficientsExistence::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", numRows(), numColumns()));
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) writer.addText(formatted("\n%d %d", i, j));
    }
    writer.save(fileName,
                {fileMessage(classText, reason::cannotOpen, fileName, kind::function, "Save"),
                 fileMessage(classText, reason::cannotWrite, fileName, kind::function, "Save")});
}

void OrvMatrixCoefficientsExistence::InsertDiagonal(int k) {
    for (int i = std::max(1, 1 - k); i <= numRows() && i + k <= numColumns(); ++i) {
        (*this)(i, i + k);
    }
}

void OrvMatrixCoefficientsExistence::requireSwappable(bool valid, const char* label) const {
    if (!valid || !hasTable()) fail(classText, reason::indexOutOfRange, kind::function, label);
}

namespace {

bool holds(const std::vector<int>& row, int j) {
    return std::ranges::binary_search(row, j);
}
void insert(std::vector<int>* row, int j) {
    row->insert(std::lower_bound(row->begin(), row->end(), j), j);
}
void erase(std::vector<int>* row, int j) {
    row->erase(std::lower_bound(row->begin(), row->end(), j));
}

}  // namespace

void OrvMatrixCoefficientsExistence::SwapRows(int i, int k) {
    requireSwappable(i >= 1 && i <= numRows() && k >= 1 && k <= numRows(), "SwapRows");
    rows_[i - 1].swap(rows_[k - 1]);
}

void OrvMatrixCoefficientsExistence::SwapColumns(int j, int k) {
    if (j == k) return;
    requireSwappable(j >= 1 && j <= numColumns() && k >= 1 && k <= numColumns(), "SwapColumns");
    for (std::vector<int>& row : rows_) {
        const bool hasJ = holds(row, j);
        if (hasJ == holds(row, k)) continue;
        erase(&row, hasJ ? j : k);
        insert(&row, hasJ ? k : j);
    }
}

void OrvMatrixCoefficientsExistence::SwapElements(int i1, int j1, int i2, int j2) {
    if (i1 == i2 && j1 == j2) return;
    const auto inside = [&](int i, int j) {
        return i >= 1 && i <= numRows() && j >= 1 && j <= numColumns();
    };
    requireSwappable(inside(i1, j1) && inside(i2, j2), "SwapElements");
    const bool first = holds(rows_[i1 - 1], j1);
    if (first == holds(rows_[i2 - 1], j2)) return;
    erase(&rows_[(first ? i1 : i2) - 1], first ? j1 : j2);
    insert(&rows_[(first ? i2 : i1) - 1], first ? j2 : j1);
}

void OrvMatrixCoefficientsExistence::GetNonEmptyRows(OrvVectorInt* v) const {
    numlib::ChangeDimensions(numRows(), v);
    for (int i = 1; i <= numRows(); ++i) (*v)[i] = rows_[i - 1].empty() ? 0 : 1;
}

void OrvMatrixCoefficientsExistence::GetFirstAndLastInRows(OrvVectorInt* first,
                                                           OrvVectorInt* last) const {
    numlib::ChangeDimensions(numRows(), first);
    numlib::ChangeDimensions(numRows(), last);
    for (int i = 1; i <= numRows(); ++i) {
        if (rows_[i - 1].empty()) continue;
        (*first)[i] = rows_[i - 1].front();
        (*last)[i] = rows_[i - 1].back();
    }
}

void OrvMatrixCoefficientsExistence::GetFirstAndLastInColumns(OrvVectorInt* first,
                                                              OrvVectorInt* last) const {
    numlib::ChangeDimensions(numColumns(), first);
    numlib::ChangeDimensions(numColumns(), last);
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) {
            if ((*first)[j] == 0) (*first)[j] = i;
            (*last)[j] = i;
        }
    }
}

void OrvMatrixCoefficientsExistence::GetBandWidths(int* lowerBand, int* upperBand) {
    bandWidths(&lowerBand_, &upperBand_);
    *lowerBand = lowerBand_;
    *upperBand = upperBand_;
}

int OrvMatrixCoefficientsExistence::CountElementsBelowBand(int k) const {
    if (k > numColumns() || !hasTable()) return 0;
    int below = 0;
    int above = 0;
    CountElementsOutsideBand(k, numColumns(), &below, &above);
    return below;
}

int OrvMatrixCoefficientsExistence::CountElementsAboveBand(int k) const {
    if (k > numColumns() || !hasTable()) return 0;
    int below = 0;
    int above = 0;
    CountElementsOutsideBand(numRows(), k, &below, &above);
    return above;
}

void OrvMatrixCoefficientsExistence::CountElementsOutsideBand(int lower, int upper, int* below,
                                                              int* above) const {
    *below = 0;
    *above = 0;
    for (int i = 1; i <= numRows(); ++i) {
        const std::vector<int>& row = rows_[i - 1];
        // Bounds in 64 bits: a band may be given as wide as an int goes.
        const std::int64_t first = std::int64_t{i} - lower;
        const std::int64_t last = std::int64_t{i} + upper;
        *below += static_cast<int>(std::ranges::count_if(row, [&](int j) { return j < first; }));
        *above += static_cast<int>(std::ranges::count_if(row, [&](int j) { return j > last; }));
    }
}

void OrvMatrixCoefficientsExistence::CountElementsOutsideBands(int* below, int* above,
                                                               OrvVectorInt* belowBand,
                                                               OrvVectorInt* aboveBand) const {
    const int widths = std::max(numRows() - 2, 0);
    numlib::ChangeDimensions(widths, belowBand);
    numlib::ChangeDimensions(widths, aboveBand);
    // How many lie at each distance from the diagonal; farther than any width counts as the last.
    std::vector<int> belowAt(widths + 2, 0);
    std::vector<int> aboveAt(widths + 2, 0);
    *below = 0;
    *above = 0;
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) {
            if (j < i) {
                ++*below;
                ++belowAt[std::min(i - j, widths + 1)];
            } else if (j > i) {
                ++*above;
                ++aboveAt[std::min(j - i, widths + 1)];
            }
        }
    }
    int fartherBelow = 0;
    int fartherAbove = 0;
    for (int k = widths; k >= 1; --k) {
        fartherBelow += belowAt[k + 1];
        fartherAbove += aboveAt[k + 1];
        (*belowBand)[k] = fartherBelow;
        (*aboveBand)[k] = fartherAbove;
    }
}

void OrvMatrixCoefficientsExistence::transpose() {
    if (!hasTable()) return;
    Rows transposed(numColumns());
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) transposed[j - 1].push_back(i);
    }
    takeRows(std::move(transposed), numRows());
}

void OrvMatrixCoefficientsExistence::MatrixAfterLQFactorization() {
    if (numRows() > numColumns()) OrvFatalError("Rows > Columns in LQ Factorization");
    for (int i = 1; i <= numRows(); ++i) (*this)(i, i);
    int pivot = 1;
    for (int r = 1; r <= numRows(); ++r) {
        const std::span<const int> tail = columnsWithin(rows_[r - 1], pivot, numColumns());
        if (tail.empty()) {
            OrvPrintIfEnabled("\nSingular Matrix in LQ Factorization");
            continue;
        }
        for (int s = r + 1; s <= numRows(); ++s) {
            const std::span<const int> other = columnsWithin(rows_[s - 1], pivot, numColumns());
            std::vector<int> common;
            std::ranges::set_intersection(tail, other, std::back_inserter(common));
            if (common.empty()) continue;
            std::vector<int> merged;
            std::ranges::set_union(rows_[s - 1], tail, std::back_inserter(merged));
            if (merged.size() != rows_[s - 1].size()) {
                CleanAnalysis();
                rows_[s - 1].swap(merged);
            }
        }
        ++pivot;
    }
}

void OrvMatrixCoefficientsExistence::MatrixAfterQRFactorization() {
    transpose();
    MatrixAfterLQFactorization();
    transpose();
}

void OrvMatrixCoefficientsExistence::ReorderingByRows(OrvVectorInt* rowPosition,
                                                      OrvVectorInt* columnPosition) const {
    numlib::ChangeDimensions(numRows(), rowPosition);
    numlib::ChangeDimensions(numColumns(), columnPosition);
    Rows rowsFrom1(numRows() + 1);
    std::copy(rows_.begin(), rows_.end(), rowsFrom1.begin() + 1);
    std::vector<int> rowOrder;
    std::vector<int> columnOrder;
    greedyOrder(rowsFrom1, columnLists(), &rowOrder, &columnOrder);
    for (std::size_t p = 0; p < rowOrder.size(); ++p) {
        (*rowPosition)[rowOrder[p]] = static_cast<int>(p + 1);
    }
    for (std::size_t p = 0; p < columnOrder.size(); ++p) {
        (*columnPosition)[columnOrder[p]] = static_cast<int>(p + 1);
    }
}

void OrvMatrixCoefficientsExistence::NotYetImplemented() {
    OrvFatalError("Not yet implemented");
}

namespace {

/// a / b, or 0 for a pattern without places.
double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

}  // namespace

void OrvMatrixCoefficientsExistence::printStatistics(const char* meanLine) {
    const Statistics& s = statistics();
    OrvPrintToFile("\n ****** Analysis of the Matrix Structure *********");
    OrvPrintToFile("\n Number of rows = %d Number of Columns = %d", numRows(), numColumns());
    OrvPrintToFile("\n Number of elements in full matrix = %ld", s.elementsInFullMatrix);
    OrvPrintToFile("\n Number of elements in sparse matrix = %d", s.numElements);
    OrvPrintToFile("\n Coefficients density in the matrix= %.2e",
                   ratio(s.numElements, static_cast<double>(s.elementsInFullMatrix)));
    OrvPrintToFile(meanLine, ratio(s.numElements, numRows()));
    OrvPrintToFile("\n Max number of elements for Rows = %d in the row %d", s.maxElementsInRow,
                   s.rowMaxElements);
    OrvPrintToFile("\n Min number of elements for Rows = %d in the row %d", s.minElementsInRow,
                   s.rowMinElements);
    if (s.minElementsInRow == 0) OrvPrintToFile(" ***** WARNING minElementsInRow = 0!!");
    OrvPrintToFile("\n Max number of elements for Columns = %d in the column %d",
                   s.maxElementsInColumn, s.columnMaxElements);
    OrvPrintToFile("\n Min number of elements for Columns = %d in the column %d",
                   s.minElementsInColumn, s.columnMinElements);
    if (s.minElementsInColumn == 0) OrvPrintToFile(" ***** WARNING minElementsInColumn = 0!!");
    OrvPrintToFile("\n Number of 0 on the main diagonal = %d", s.zerosOnDiagonal);
    OrvPrintToFile("\n Number of elements on the main diagonal = %d", s.elementsOnDiagonal);
    OrvPrintToFile("\n Number of elements above the main diagonal = %d", s.elementsAboveDiagonal);
    OrvPrintToFile("\n Number of elements below the main diagonal = %d", s.elementsBelowDiagonal);
    int lower = 0;
    int upper = 0;
    GetBandWidths(&lower, &upper);
    OrvPrintToFile("\n Lower Band = %d  Upper Band = %d", lower, upper);
}

void OrvMatrixCoefficientsExistence::PrintStructureAnalysis() {
    StructureAnalysis();
    printStatistics("\n Mean number of elements for Rows = %.2e");
}

void OrvMatrixCoefficientsExistence::PrintAnalysis() {
    FindDependence();
    printStatistics("\n Mean number of elements for Row = %.2e");
    OrvPrintToFile("\n Number of system calls for Jacobian = Number of groups = %d", numGroups());
    OrvPrintToFile("\n Number of system calls for full Jacobian = Number of rows = %d", numRows());
    std::vector<int> variablesInGroup(numGroups() + 1, 0);
    for (int g = 1; g <= numGroups(); ++g) variablesInGroup[g] = numVariablesInGroup(g);
    printListings({nullptr, "\n WARNING: The Variable: %d does not appear in any equation!!!",
                   "\n   Variable: %d", "\n   Number of Equations with such variable = %d",
                   "\n     Equations:", "\n   Equation: %d",
                   "\n     Variables:", "\n   Variable: %d", "\n     Equations:"},
                  variablesInGroup);
}

void OrvMatrixCoefficientsExistence::PrintObject() const {
    OrvPrintToFile("\nOrvMatrixCoefficientsExistence No.%d", objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows(), numColumns());
    printMap();
}

}  // namespace numlib
