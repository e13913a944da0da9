// Which blocks of a square matrix of blocks exist.
#include "numlib/blocks/block_pattern.h"

#include <algorithm>
#include <climits>

#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"

namespace numlib {

void OrvMatricesExistence::setSizes(const OrvVectorInt& blockSizes) {
    if (blockSizes.Size() > 0 && blockSizes.Min() < 1) {
        fail(classText, reason::dimensionCheck, kind::function, "Initialize");
    }
    std::int64_t total = 0;
    for (const int size : blockSizes.elements()) total += size;
    if (total > INT_MAX) fail(classText, reason::dimensionCheck, kind::function, "Initialize");
    setDimensions(blockSizes.Size(), blockSizes.Size());
    if (&blockSizes != &blockSizes_) blockSizes_ = blockSizes;
    numVariables_ = static_cast<int>(total);
}

void OrvMatricesExistence::Copy(const OrvMatricesExistence& B) {
    copyElements(B);
    blockSizes_ = B.blockSizes_;
    numVariables_ = B.numVariables_;
}

void OrvMatricesExistence::exchangeWith(OrvMatricesExistence* other) {
    exchange(*other);
    Swap(&blockSizes_, &other->blockSizes_);
    std::swap(numVariables_, other->numVariables_);
}

void OrvMatricesExistence::GetBandWidths(int* lowerBand, int* upperBand) {
    bandWidths(&lowerBand_, &upperBand_);
    std::int64_t lowerSum = 0;
    std::int64_t upperSum = 0;
    for (int i = 1; i <= numRows(); ++i) {
        const std::vector<int>& row = rows_[i - 1];
        if (row.empty()) continue;
        lowerSum += i - row.front();
        upperSum += row.back() - i;
    }
    meanLowerBand_ = numRows() > 0 ? static_cast<int>(lowerSum / numRows()) : 0;
    meanUpperBand_ = numRows() > 0 ? static_cast<int>(upperSum / numRows()) : 0;
    *lowerBand = lowerBand_;
    *upperBand = upperBand_;
}

namespace {

/// The size of block column j, 0 where the sizes do not reach.
int sizeOf(const OrvVectorInt& sizes, int j) {
    return j <= sizes.Size() ? sizes[j] : 0;
}

}  // namespace

int OrvMatricesExistence::jacobianCalls() const {
    std::int64_t calls = 0;
    for (int g = 1; g <= numGroups(); ++g) {
        int largest = 0;
        for (const int j : variablesOfGroup(g)) largest = std::max(largest, sizeOf(blockSizes_, j));
        calls += largest;
    }
    return static_cast<int>(std::min<std::int64_t>(calls, INT_MAX));
}

std::vector<int> OrvMatricesExistence::symmetricOrder() const {
    const int n = numRows();
    Rows rowsOfColumn = columnLists();
    Rows columnsOfRow(n + 1);
    std::copy(rows_.begin(), rows_.end(), columnsOfRow.begin() + 1);
    std::vector<int> rowCount(n + 1);
    std::vector<char> eliminated(n + 1, 0);
    for (int i = 1; i <= n; ++i) rowCount[i] = static_cast<int>(columnsOfRow[i].size());
    const auto drop = [](std::vector<int>* list, int value) {
        const auto place = std::lower_bound(list->begin(), list->end(), value);
        if (place == list->end() || *place != value) return false;
        list->erase(place);
        return true;
    };
    std::vector<int> order;
    while (true) {
        // The cost of eliminating e: the other blocks of row e times the blocks of the rows that
        // column e meets.
        std::int64_t best = INT64_MAX;
        int e = 0;
        for (int j = 1; j <= n; ++j) {
            if (eliminated[j] != 0) continue;
            std::int64_t a = n + 1;
            std::int64_t s = 0;
            for (const int r : rowsOfColumn[j]) {
                if (r == j) {
                    a = rowCount[j] - 1;
                } else {
                    s += rowCount[r];
                }
            }
            if (a * s < best) {
                best = a * s;
                e = j;
            }
        }
        if (e == 0) break;
        order.push_back(e);
        for (const int c : columnsOfRow[e]) drop(&rowsOfColumn[c], e);
        for (const int r : rowsOfColumn[e]) {
            if (drop(&columnsOfRow[r], e)) --rowCount[r];
        }
        eliminated[e] = 1;
        rowCount[e] = n + 1;
    }
    return order;
}

void OrvMatricesExistence::SymmetricReordering(OrvMatricesExistence* reordered,
                                               OrvVectorInt* rowPosition,
                                               OrvVectorInt* columnPosition) const {
    requireSquare("SymmetricReordering");
    const int n = numRows();
    const std::vector<int> order = symmetricOrder();
    OrvVectorInt positions(n);
    for (std::size_t p = 0; p < order.size(); ++p) positions[order[p]] = static_cast<int>(p + 1);
    OrvVectorInt sizes(n);
    for (int j = 1; j <= n; ++j) sizes[positions[j]] = sizeOf(blockSizes_, j);
    Rows permuted(n);
    for (int i = 1; i <= n; ++i) {
        std::vector<int>& row = permuted[positions[i] - 1];
        for (const int j : rows_[i - 1]) row.push_back(positions[j]);
        std::ranges::sort(row);
    }
    *rowPosition = positions;
    *columnPosition = positions;
    if (blockSizes_.Size() == n) {
        reordered->setSizes(sizes);
    } else {  // a pattern laid out without block sizes gives one without
        reordered->setDimensions(n, n);
        reordered->blockSizes_ = OrvVectorInt();
        reordered->numVariables_ = 0;
    }
    reordered->takeRows(std::move(permuted), n);
}

void OrvMatricesExistence::printStatistics() {
    const Statistics& s = statistics();
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    OrvPrintToFile("\n ****** Analysis of the Matrix Structure *********");
    OrvPrintToFile("\n Number of variables = %d", numVariables_);
    OrvPrintToFile("\n Number of rows = %d Number of Columns = %d", numRows(), numColumns());
    OrvPrintToFile("\n Number of subMatrices in full matrix = %ld", s.elementsInFullMatrix);
    OrvPrintToFile("\n Number of subMatrices in block matrix = %d", s.numElements);
    OrvPrintToFile("\n Matrix density in the matrix= %.2e",
                   ratio(s.numElements, static_cast<double>(s.elementsInFullMatrix)));
    OrvPrintToFile("\n Mean number of elements for Row = %.2e", ratio(s.numElements, numRows()));
    OrvPrintToFile("\n Max number of elements for Row = %d", s.maxElementsInRow);
    OrvPrintToFile("\n Min number of elements for Row = %d", s.minElementsInRow);
    if (s.minElementsInRow == 0) OrvPrintToFile(" WARNING !!");
    OrvPrintToFile("\n Number of 0 on the main diagonal = %d", s.zerosOnDiagonal);
    int lower = 0;
    int upper = 0;
    GetBandWidths(&lower, &upper);
    OrvPrintToFile("\n Lower Band = %d  Upper Band = %d", lower, upper);
    OrvPrintToFile("\n Mean Lower Band = %d  Mean Upper Band = %d", meanLowerBand_, meanUpperBand_);
}

void OrvMatricesExistence::PrintStructureAnalysis() {
    StructureAnalysis();
    printStatistics();
}

void OrvMatricesExistence::PrintAnalysis() {
    FindDependence();
    printStatistics();
    OrvPrintToFile("\n Number of groups = %d", numGroups());
    OrvPrintToFile("\n Number of system calls for Jacobian = %d", jacobianCalls());
    OrvPrintToFile("\n Number of system calls for full Jacobian = Number of variables = %d",
                   numVariables_);
    std::vector<int> variablesInGroup(numGroups() + 1, 0);
    for (int g = 1; g <= numGroups(); ++g) {
        for (const int j : variablesOfGroup(g)) variablesInGroup[g] += sizeOf(blockSizes_, j);
    }
    printListings(
        {"\n Number of matrices in the group = %d",
         "\n WARNING: The Variables of Matrix: %d do not appear in any equation!!!",
         "\n   Variables in matrix: %d", "\n   Number of Matrices with such variables = %d",
         "\n     Row matrices:", "\n   Row Matrix: %d",
         "\n     Column Matrices:", "\n   Column Matrix: %d", "\n     Rows Matrices:"},
        variablesInGroup);
}

void OrvMatricesExistence::PrintObject() const {
    OrvPrintToFile("\nOrvMatricesExistence No.%d", objectNumber());
    OrvPrintToFile("\nDimensions of Diagonal Matrices");
    for (int i = 1; i <= blockSizes_.Size(); ++i)
        OrvPrintToFile("\nrow %d n %d", i, blockSizes_[i]);
    OrvPrintToFile("\n\nrows %d columns %d\n", numRows(), numColumns());
    printMap();
}

}  // namespace numlib
