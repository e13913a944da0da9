// What the patterns of existing coefficients and of existing blocks share.
#include "numlib/blocks/existence_pattern.h"

#include <algorithm>
#include <climits>
#include <new>
#include <set>
#include <string>

#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"

namespace numlib {

std::span<const int> columnsWithin(std::span<const int> row, int from, int to) {
    const auto first = std::lower_bound(row.begin(), row.end(), from);
    const auto last = std::upper_bound(first, row.end(), to);
    return {first, last};
}

namespace {

/// Adds the elements of `extra` that `row` lacks, keeping it ascending; returns those added.
std::vector<int> mergeInto(std::vector<int>* row, std::span<const int> extra) {
    std::vector<int> added;
    std::set_difference(extra.begin(), extra.end(), row->begin(), row->end(),
                        std::back_inserter(added));
    if (!added.empty()) {
        std::vector<int> merged;
        merged.reserve(row->size() + added.size());
        std::merge(row->begin(), row->end(), added.begin(), added.end(),
                   std::back_inserter(merged));
        row->swap(merged);
    }
    return added;
}

}  // namespace

ExistencePattern& ExistencePattern::operator=(const ExistencePattern& other) {
    if (this != &other) copyElements(other);
    return *this;
}

void ExistencePattern::setDimensions(int rows, int columns) {
    CleanAnalysis();
    restartScan();
    if (rows < 1 || columns < 1) {
        Rows().swap(rows_);
        numColumns_ = 0;
        return;
    }
    try {
        Rows(static_cast<std::size_t>(rows)).swap(rows_);
    } catch (const std::bad_alloc&) {
        fail(texts_.classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    numColumns_ = columns;
}

void ExistencePattern::copyElements(const ExistencePattern& other) {
    CleanAnalysis();
    restartScan();
    rows_ = other.rows_;
    numColumns_ = other.numColumns_;
}

void ExistencePattern::takeRows(Rows rows, int columns) {
    CleanAnalysis();
    restartScan();
    rows_.swap(rows);
    numColumns_ = rows_.empty() ? 0 : columns;
}

void ExistencePattern::exchange(ExistencePattern& other) {
    CleanAnalysis();
    other.CleanAnalysis();
    rows_.swap(other.rows_);
    std::swap(numColumns_, other.numColumns_);
    restartScan();
    other.restartScan();
}

void ExistencePattern::requireIndices(int i, int j, const char* why, const char* where,
                                      const char* label) const {
    if (i < 1 || i > numRows() || j < 1 || j > numColumns_) {
        fail(texts_.classText, why, where, label);
    }
}

void ExistencePattern::requireSquare(const char* label) const {
    if (numRows() != numColumns_) {
        fail(texts_.classText, reason::dimensionCheck, kind::function, label);
    }
}

void ExistencePattern::operator()(int i, int j) {
    requireIndices(i, j, reason::dimensionCheck, kind::op, "()");
    std::vector<int>& row = rows_[i - 1];
    const auto place = std::lower_bound(row.begin(), row.end(), j);
    if (place != row.end() && *place == j) return;
    CleanAnalysis();
    row.insert(place, j);
}

bool ExistencePattern::Existing(int i, int j) const {
    requireIndices(i, j, reason::dimensionCheck, kind::function, "Existing");
    return std::ranges::binary_search(rows_[i - 1], j);
}

void ExistencePattern::RemoveElement(int i, int j) {
    if (i < 1 || i > numRows() || j < 1 || j > numColumns_) return;
    std::vector<int>& row = rows_[i - 1];
    const auto place = std::lower_bound(row.begin(), row.end(), j);
    if (place != row.end() && *place == j) row.erase(place);
    CleanAnalysis();
    restartScan();
}

void ExistencePattern::RemoveRow(int i) {
    if (i < 1 || i > numRows()) return;
    rows_[i - 1].clear();
    CleanAnalysis();
    restartScan();
}

void ExistencePattern::RemoveColumn(int j) {
    if (j < 1 || j > numColumns_ || !hasTable()) return;
    for (std::vector<int>& row : rows_) {
        const auto place = std::lower_bound(row.begin(), row.end(), j);
        if (place != row.end() && *place == j) row.erase(place);
    }
    CleanAnalysis();
    restartScan();
}

void ExistencePattern::RemoveAllElements() {
    CleanAnalysis();
    for (std::vector<int>& row : rows_) std::vector<int>().swap(row);
    restartScan();
}

std::span<const int> ExistencePattern::GetStartingElementInRow(int i) const {
    if (i < 1 || i > numRows()) fail(texts_.classText, reason::dimensionCheck, kind::function, "");
    return rows_[i - 1];
}

int ExistencePattern::CountElements() const {
    std::int64_t total = 0;
    for (const std::vector<int>& row : rows_) total += std::ssize(row);
    return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

OrvVectorInt ExistencePattern::NumElementsInRows() const {
    OrvVectorInt counts(numRows());
    for (int i = 1; i <= numRows(); ++i) counts[i] = static_cast<int>(rows_[i - 1].size());
    return counts;
}

OrvVectorInt ExistencePattern::NumElementsInColumns() const {
    OrvVectorInt counts(numColumns_);
    if (analysisDone_) {
        for (int j = 1; j <= numColumns_; ++j) counts[j] = equationCounts_[j];
        return counts;
    }
    for (const std::vector<int>& row : rows_) {
        for (const int j : row) ++counts[j];
    }
    return counts;
}

bool ExistencePattern::Scanning(int* i, int* j) {
    if (!hasTable()) return false;
    for (int r = std::max(scanRow_, 1); r <= numRows(); ++r) {
        const std::vector<int>& row = rows_[r - 1];
        const auto next =
            r == scanRow_ ? std::lower_bound(row.begin(), row.end(), scanColumn_) : row.begin();
        if (next != row.end()) {
            *i = r;
            *j = *next;
            scanRow_ = r;
            scanColumn_ = *next + 1;
            return true;
        }
    }
    *i = 0;
    *j = 0;
    restartScan();
    return false;
}

void ExistencePattern::count() {
    const int m = numRows();
    const int n = numColumns_;
    Statistics s;
    s.minElementsInRow = n;
    s.minElementsInColumn = m;
    equationCounts_.assign(n + 1, 0);
    std::int64_t total = 0;
    for (int i = 1; i <= m; ++i) {
        const std::vector<int>& row = rows_[i - 1];
        for (const int j : row) {
            ++equationCounts_[j];
            if (j == i) {
                ++s.elementsOnDiagonal;
            } else if (j > i) {
                ++s.elementsAboveDiagonal;
            } else {
                ++s.elementsBelowDiagonal;
            }
        }
        total += std::ssize(row);
        if (total >= INT_MAX) OrvFatalError("\nToo many elements in FindDependence");
        const int here = static_cast<int>(row.size());
        if (here > s.maxElementsInRow) {
            s.maxElementsInRow = here;
            s.rowMaxElements = i;
        }
        if (here < s.minElementsInRow) {
            s.minElementsInRow = here;
            s.rowMinElements = i;
        }
    }
    for (int j = 1; j <= n; ++j) {
        const int here = equationCounts_[j];
        if (here > s.maxElementsInColumn) {
            s.maxElementsInColumn = here;
            s.columnMaxElements = j;
        }
        if (here < s.minElementsInColumn) {
            s.minElementsInColumn = here;
            s.columnMinElements = j;
        }
    }
    s.numElements = static_cast<int>(total);
    s.zerosOnDiagonal = std::min(m, n) - s.elementsOnDiagonal;
    s.elementsInFullMatrix = std::int64_t{m} * n;
    statistics_ = s;
}

void ExistencePattern::StructureAnalysis() {
    count();
}

void ExistencePattern::FindDependence() {
    if (analysisDone_) return;
    count();
    analysisDone_ = true;
    const int n = numColumns_;
    equationStarts_.assign(n + 2, 0);
    for (int j = 1; j <= n; ++j) equationStarts_[j + 1] = equationStarts_[j] + equationCounts_[j];
    equationRows_.assign(statistics_.numElements, 0);
    std::vector<int> next(equationStarts_.begin(), equationStarts_.end() - 1);
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) equationRows_[next[j]++] = i;
    }
    // Greedy groups in natural order: a row may be claimed by one column of the group only.
    groupOrder_.clear();
    groupOrder_.reserve(n);
    groupStarts_.assign(1, 0);
    std::vector<char> grouped(n + 1, 0);
    std::vector<int> claimedBy(numRows() + 1, 0);  // the group that holds the row
    int group = 0;
    for (int k = 1; k <= n; ++k) {
        if (grouped[k] != 0) continue;
        ++group;
        for (int c = k; c <= n; ++c) {
            if (grouped[c] != 0) continue;
            const std::span<const int> rows = equationsOfVariable(c);
            if (c > k && std::ranges::any_of(rows, [&](int r) { return claimedBy[r] == group; })) {
                continue;
            }
            for (const int r : rows) claimedBy[r] = group;
            grouped[c] = 1;
            groupOrder_.push_back(c);
        }
        groupStarts_.push_back(static_cast<int>(groupOrder_.size()));
    }
}

void ExistencePattern::CleanAnalysis() {
    analysisDone_ = false;
    std::vector<int>().swap(equationCounts_);
    std::vector<int>().swap(equationStarts_);
    std::vector<int>().swap(equationRows_);
    std::vector<int>().swap(groupOrder_);
    groupStarts_.assign(1, 0);
}

std::span<const int> ExistencePattern::variablesOfGroup(int g) const {
    if (g < 1 || g > numGroups()) {
        fail(texts_.classText, reason::indexOutOfRange, kind::function, "variablesOfGroup");
    }
    return std::span<const int>(groupOrder_)
        .subspan(groupStarts_[g - 1], groupStarts_[g] - groupStarts_[g - 1]);
}

std::span<const int> ExistencePattern::equationsOfVariable(int j) const {
    if (!analysisDone_ || j < 1 || j > numColumns_) {
        fail(texts_.classText, reason::indexOutOfRange, kind::function, "equationsOfVariable");
    }
    return std::span<const int>(equationRows_)
        .subspan(equationStarts_[j], equationStarts_[j + 1] - equationStarts_[j]);
}

int ExistencePattern::numEquationsOfVariable(int j) const {
    if (j < 1 || j >= std::ssize(equationCounts_)) {
        fail(texts_.classText, reason::indexOutOfRange, kind::function, "numEquationsOfVariable");
    }
    return equationCounts_[j];
}

int ExistencePattern::GaussFillingUp() const {
    requireSquare("GaussFillingUp");
    const int n = numRows();
    // Row k of L holds its columns below k, column k of U its rows up to k. Within a step the
    // marks spread in ascending order, so fill-in found early takes part at once.
    Rows lowerRows(n + 1);
    Rows upperColumns(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (const int j : rows_[i - 1]) {
            if (j < i) {
                lowerRows[i].push_back(j);
            } else {
                upperColumns[j].push_back(i);
            }
        }
    }
    Rows upperRows(n + 1);     // the columns of row r of U known so far
    Rows lowerColumns(n + 1);  // the rows of column c of L known so far
    std::vector<int> mark(n + 1, 0);
    std::int64_t total = 0;
    for (int k = 1; k <= n; ++k) {
        std::vector<int>& lower = lowerRows[k];
        if (!lower.empty()) {
            for (const int c : lower) mark[c] = 2 * k;
            for (int c = lower.front(); c < k; ++c) {
                if (mark[c] != 2 * k) continue;
                for (const int d : upperRows[c]) {
                    if (d > c) mark[d] = 2 * k;
                }
            }
            const int from = lower.front();
            lower.clear();
            for (int c = from; c < k; ++c) {
                if (mark[c] == 2 * k) lower.push_back(c);
            }
        }
        for (const int c : lower) lowerColumns[c].push_back(k);
        std::vector<int>& upper = upperColumns[k];
        if (!upper.empty()) {
            for (const int r : upper) mark[r] = 2 * k + 1;
            for (int r = upper.front(); r <= k; ++r) {
                if (mark[r] != 2 * k + 1) continue;
                for (const int s : lowerColumns[r]) {
                    if (s > r && s <= k) mark[s] = 2 * k + 1;
                }
            }
            const int from = upper.front();
            upper.clear();
            for (int r = from; r <= k; ++r) {
                if (mark[r] == 2 * k + 1) upper.push_back(r);
            }
        }
        for (const int r : upper) upperRows[r].push_back(k);
        total += std::ssize(lower) + std::ssize(upper);
    }
    return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

void ExistencePattern::MatrixAfterGaussFactorization() {
    requireSquare(texts_.afterGaussLabel);
    const int n = numRows();
    Rows columns = columnLists();
    for (int i = 1; i < n; ++i) {
        const std::vector<int>& pivotRow = rows_[i - 1];
        const std::span<const int> tail = columnsWithin(pivotRow, i + 1, numColumns_);
        if (tail.empty()) continue;
        // Column i gains rows from earlier pivots only, so it is complete by now.
        std::vector<int>& below = columns[i];
        std::ranges::sort(below);
        below.erase(std::unique(below.begin(), below.end()), below.end());
        for (const int j : below) {
            if (j <= i) continue;
            const std::vector<int> added = mergeInto(&rows_[j - 1], tail);
            if (!added.empty()) CleanAnalysis();
            for (const int b : added) columns[b].push_back(j);
        }
    }
}

auto ExistencePattern::columnLists() const -> Rows {
    Rows columns(numColumns_ + 1);
    for (int i = 1; i <= numRows(); ++i) {
        for (const int j : rows_[i - 1]) columns[j].push_back(i);
    }
    return columns;
}

void ExistencePattern::greedyOrder(const Rows& lists, const Rows& crossLists,
                                   std::vector<int>* order, std::vector<int>* crossOrder) {
    const int n = static_cast<int>(lists.size()) - 1;
    const int m = static_cast<int>(crossLists.size()) - 1;
    // The items not yet placed by their remaining count, then index: the first is the choice.
    std::set<std::pair<int, int>> waiting;
    std::vector<int> remaining(n + 1);
    for (int c = 1; c <= n; ++c) {
        remaining[c] = static_cast<int>(lists[c].size());
        waiting.emplace(remaining[c], c);
    }
    std::vector<char> crossPlaced(m + 1, 0);
    while (!waiting.empty()) {
        const int c = waiting.begin()->second;
        waiting.erase(waiting.begin());
        std::vector<int> here;
        for (const int r : lists[c]) {
            if (crossPlaced[r] == 0) here.push_back(r);
        }
        std::ranges::stable_sort(
            here, [&](int a, int b) { return crossLists[a].size() > crossLists[b].size(); });
        for (const int r : here) {
            crossOrder->push_back(r);
            crossPlaced[r] = 1;
            for (const int d : crossLists[r]) {
                if (d == c || waiting.erase({remaining[d], d}) == 0) continue;
                waiting.emplace(--remaining[d], d);
            }
        }
        order->push_back(c);
    }
}

void ExistencePattern::ReorderingByColumns(OrvVectorInt* rowPosition,
                                           OrvVectorInt* columnPosition) const {
    numlib::ChangeDimensions(numRows(), rowPosition);
    numlib::ChangeDimensions(numColumns_, columnPosition);
    Rows rowsFrom1(numRows() + 1);
    std::copy(rows_.begin(), rows_.end(), rowsFrom1.begin() + 1);
    std::vector<int> columnOrder;
    std::vector<int> rowOrder;
    greedyOrder(columnLists(), rowsFrom1, &columnOrder, &rowOrder);
    for (std::size_t p = 0; p < columnOrder.size(); ++p) {
        (*columnPosition)[columnOrder[p]] = static_cast<int>(p + 1);
    }
    for (std::size_t p = 0; p < rowOrder.size(); ++p) {
        (*rowPosition)[rowOrder[p]] = static_cast<int>(p + 1);
    }
}

void ExistencePattern::bandWidths(int* lower, int* upper) const {
    *lower = 0;
    *upper = 0;
    for (int i = 1; i <= numRows(); ++i) {
        const std::vector<int>& row = rows_[i - 1];
        if (row.empty()) continue;
        *lower = std::max(*lower, i - row.front());
        *upper = std::max(*upper, row.back() - i);
    }
}

void ExistencePattern::printMap() const {
    std::string line;
    for (int i = 1; i <= numRows(); ++i) {
        line.assign(numColumns_, '.');
        for (const int j : rows_[i - 1]) line[j - 1] = j == i ? '*' : 'x';
        OrvPrintToFile("%s\n", line.c_str());
    }
    OrvPrintToFile("\nLegend");
    OrvPrintToFile("\n* Existing diagonal element");
    OrvPrintToFile("\nx Existing non-diagonal element");
    OrvPrintToFile("\n. Non-existing element\n\n");
}

void ExistencePattern::printListings(const ListingTexts& words,
                                     const std::vector<int>& variablesInGroup) const {
    const char* const separator = "\n--------------------------------------------------------";
    for (int g = 1; g <= numGroups(); ++g) {
        OrvPrintToFile("%s", separator);
        OrvPause();
        OrvPrintToFile("\n\n Group number = %d", g);
        if (words.matricesInGroup != nullptr) {
            OrvPrintToFile(words.matricesInGroup, numVariablesInGroup(g));
        }
        OrvPrintToFile("\n Number of variables in the group = %d\n", variablesInGroup[g]);
        for (const int v : variablesOfGroup(g)) {
            if (numEquationsOfVariable(v) == 0) {
                OrvPrintToFile(words.columnAbsent, v);
                continue;
            }
            OrvPrintToFile(words.column, v);
            OrvPrintToFile(words.rowCount, numEquationsOfVariable(v));
            OrvPrintToFile("%s", words.rowsLabel);
            for (const int r : equationsOfVariable(v)) OrvPrintToFile(" %d ", r);
        }
    }
    if (numGroups() > 0) {
        OrvPrintToFile("%s", separator);
        OrvPause();
    }
    OrvPrintToFile("\n\nEquations >>> Variables\n");
    if (!hasTable()) return;
    for (int i = 1; i <= numRows(); ++i) {
        OrvPrintToFile(words.row, i);
        if (rows_[i - 1].empty()) {
            OrvPrintToFile("\n WARNING: No variables in this Equations");
            continue;
        }
        OrvPrintToFile("%s", words.columnsLabel);
        for (const int j : rows_[i - 1]) OrvPrintToFile(" %d ", j);
    }
    OrvPrintToFile("%s", separator);
    OrvPause();
    OrvPrintToFile("\n\nVariables >>> Equations\n");
    for (int v = 1; v <= numColumns_; ++v) {
        if (numEquationsOfVariable(v) == 0) {
            OrvPrintToFile("\n WARNING: The Variable %d does not appear in any equation!!!", v);
            continue;
        }
        OrvPrintToFile(words.columnAgain, v);
        OrvPrintToFile("%s", words.rowsLabelAgain);
        for (const int r : equationsOfVariable(v)) OrvPrintToFile(" %d ", r);
    }
    OrvPause();
}

}  // namespace numlib
