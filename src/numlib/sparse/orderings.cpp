// Orderings for sparse Gauss elimination and the symbolic fill count, on the pattern alone.
#include "numlib/sparse/orderings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

#include "numlib/core/errors.h"

namespace numlib {
namespace {

using List = std::vector<int>;

/// Removes a value from an ascending list; returns whether it was there.
bool eraseSorted(List& list, int value) {
    const auto place = std::ranges::lower_bound(list, value);
    if (place == list.end() || *place != value) return false;
    list.erase(place);
    return true;
}

bool holdsSorted(const List& list, int value) {
    return std::ranges::binary_search(list, value);
}

/// The ascending lists of the columns of every row and of the rows of every column.
struct Lists {
    std::vector<List> ofRow;
    std::vector<List> ofColumn;

    explicit Lists(const SparsePattern& pattern)
        : ofRow(static_cast<std::size_t>(pattern.numRows) + 1),
          ofColumn(static_cast<std::size_t>(pattern.numColumns) + 1) {
        std::vector<int> counts(static_cast<std::size_t>(pattern.numColumns) + 1, 0);
        for (const int j : pattern.column) ++counts[j];
        for (int j = 1; j <= pattern.numColumns; ++j) ofColumn[j].reserve(counts[j]);
        for (int i = 1; i <= pattern.numRows; ++i) {
            const auto columns = pattern.columnsOf(i);
            ofRow[i].assign(columns.begin(), columns.end());
            for (const int j : columns) ofColumn[j].push_back(i);
        }
    }
};

/// Picks the smallest key, the lowest index on ties. Keys may only decrease; an entry whose key
/// is no longer its index's current key is skipped.
class SmallestFirst {
public:
    using Entry = std::pair<std::int64_t, int>;

    void push(std::int64_t key, int index) { heap_.emplace(key, index); }
    /// The entry whose key is still current, or index 0 when none is left.
    template <class Current>
    Entry pop(Current current) {
        while (!heap_.empty()) {
            const Entry top = heap_.top();
            heap_.pop();
            if (current(top.second) == top.first) return top;
        }
        return {0, 0};
    }

private:
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
};

/// Inverts an order into positions (or back), 1-based.
std::vector<int> inverted(const std::vector<int>& order) {
    std::vector<int> inverse(order.size(), 0);
    for (std::size_t k = 1; k < order.size(); ++k) inverse[order[k]] = static_cast<int>(k);
    return inverse;
}

}  // namespace

SparseOrdering orderingGauss(const SparsePattern& pattern, ColumnWeighting weighting) {
    const int m = pattern.numRows;
    const int n = pattern.numColumns;
    Lists lists(pattern);
    std::vector<int> rowCount(static_cast<std::size_t>(m) + 1);
    std::vector<int> columnCount(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= m; ++i) rowCount[i] = static_cast<int>(lists.ofRow[i].size());
    for (int j = 1; j <= n; ++j) columnCount[j] = static_cast<int>(lists.ofColumn[j].size());
    const int rowMark = n + 1;
    const int columnMark = m + 1;

    // Rows longer than a third of the columns are dense, and are eliminated last.
    const int denseLimit = n / 3;
    std::vector<double> weight;
    if (std::ranges::any_of(rowCount, [&](int count) { return count > denseLimit; })) {
        weight.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (std::size_t k = 0; k < pattern.column.size(); ++k) {
            double& w = weight[pattern.column[k]];
            w += std::abs(pattern.value[k]);
            if (weighting.singlePrecision) w = static_cast<float>(w);
        }
    }

    std::vector<int> rowOrder(static_cast<std::size_t>(m) + 1, 0);
    std::vector<int> columnOrder(static_cast<std::size_t>(n) + 1, 0);
    std::vector<char> rowPlaced(static_cast<std::size_t>(m) + 1, 0);
    int frontRow = 1;
    int frontColumn = 1;
    int backRow = m;
    int backColumn = n;

    SmallestFirst columns;
    for (int j = 1; j <= n; ++j) columns.push(columnCount[j], j);
    const auto dropRowFromColumn = [&](int i, int j) {
        eraseSorted(lists.ofColumn[j], i);
        --columnCount[j];
        columns.push(columnCount[j], j);
    };
    std::vector<int> group;
    for (;;) {
        const auto [count, c] = columns.pop([&](int j) { return std::int64_t{columnCount[j]}; });
        if (c == 0) break;  // every column is placed
        if (count == 0) {
            columnOrder[frontColumn++] = c;
            columnCount[c] = columnMark;
            continue;
        }
        group = lists.ofColumn[c];
        int g = group.front();
        for (const int r : group) {
            if (rowCount[r] > rowCount[g]) g = r;
        }
        if (group.size() > 1 && rowCount[g] > denseLimit) {
            rowOrder[backRow--] = g;
            rowPlaced[g] = 1;
            int pivot = c;
            double best = 0;
            const auto values = pattern.valuesOf(g);
            const auto stored = pattern.columnsOf(g);
            for (std::size_t k = 0; k < stored.size(); ++k) {
                const int j = stored[k];
                if (!holdsSorted(lists.ofRow[g], j)) continue;
                const double w = weight[j] == 0 ? weighting.zeroWeight : weight[j];
                const double ratio = weighting.singlePrecision
                                         ? static_cast<float>(values[k]) / static_cast<float>(w)
                                         : values[k] / w;
                if (ratio > best) {
                    best = ratio;
                    pivot = j;
                }
            }
            columnOrder[backColumn--] = pivot;
            for (const int j : lists.ofRow[g]) dropRowFromColumn(g, j);
            for (const int r : lists.ofColumn[pivot]) {
                if (eraseSorted(lists.ofRow[r], pivot)) --rowCount[r];
            }
            rowCount[g] = rowMark;
            columnCount[pivot] = columnMark;
            continue;
        }
        std::ranges::stable_sort(group, {}, [&](int r) { return rowCount[r]; });
        for (const int r : group) {
            rowOrder[frontRow++] = r;
            rowPlaced[r] = 1;
        }
        columnOrder[frontColumn++] = c;
        columnCount[c] = columnMark;
        for (const int r : group) {
            for (const int j : lists.ofRow[r]) {
                if (j != c && columnCount[j] != columnMark) dropRowFromColumn(r, j);
            }
            rowCount[r] = rowMark;
        }
    }
    // Rows left without elements: one takes the free position, more cannot be ordered.
    if (frontRow == backRow) {
        for (int i = 1; i <= m; ++i) {
            if (rowPlaced[i] == 0) {
                rowOrder[frontRow] = i;
                break;
            }
        }
    } else if (frontRow != backRow + 1) {
        OrvFatalError("TODO!! Problems in OrderingGauss\nTry with NonOrdering");
    }
    return {inverted(rowOrder), inverted(columnOrder)};
}

SparseOrdering orderingDiagonal(const SparsePattern& pattern) {
    const int n = pattern.numRows;
    Lists lists(pattern);
    std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
    const auto rowCount = [&](int i) { return static_cast<std::int64_t>(lists.ofRow[i].size()); };
    // The cost of pivoting on (j, j) is factor x touched: touched sums the lengths of the other
    // rows of column j, which elimination down the column would change; the factor is the length
    // of row j less one, or a heavy penalty when the diagonal is not stored. Both are kept up to
    // date as rows and columns leave the lists.
    std::vector<std::int64_t> touched(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::int64_t> factor(static_cast<std::size_t>(n) + 1, 0);
    std::vector<std::int64_t> cost(static_cast<std::size_t>(n) + 1, 0);
    for (int j = 1; j <= n; ++j) {
        bool diagonal = false;
        for (const int r : lists.ofColumn[j]) {
            if (r == j) {
                diagonal = true;
            } else {
                touched[j] += rowCount(r);
            }
        }
        factor[j] = diagonal ? rowCount(j) - 1 : std::int64_t{n} + 1;
        cost[j] = factor[j] * touched[j];
    }
    // The costs sit in a heap while few of them change at each step. A long row changes the
    // costs of all its columns whenever its own length changes; from the first step that changes
    // many, the smallest cost is found by a scan instead.
    constexpr std::size_t heapUpdateLimit = 256;
    bool scanning = false;
    SmallestFirst columns;
    for (int j = 1; j <= n; ++j) columns.push(cost[j], j);
    std::vector<int> order(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> affected;
    std::vector<int> stamp(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> remaining;
    for (int position = 1; position <= n; ++position) {
        int e = 0;
        if (scanning) {
            for (const int j : remaining) {
                if (e == 0 || cost[j] < cost[e]) e = j;
            }
            remaining.erase(std::ranges::find(remaining, e));
        } else {
            e = columns.pop([&](int j) { return placed[j] != 0 ? -1 : cost[j]; }).second;
        }
        order[position] = e;
        placed[e] = 1;
        affected.clear();
        const auto touch = [&](int j) {
            if (stamp[j] != position && placed[j] == 0) {
                stamp[j] = position;
                affected.push_back(j);
            }
        };
        // Row e leaves the columns of its row, and column e the rows of its column.
        for (const int c : lists.ofRow[e]) {
            if (c == e || !eraseSorted(lists.ofColumn[c], e)) continue;
            touched[c] -= rowCount(e);
            touch(c);
        }
        for (const int r : lists.ofColumn[e]) {
            if (r == e || !eraseSorted(lists.ofRow[r], e)) continue;
            for (const int c : lists.ofRow[r]) {
                if (c == r) {
                    --factor[r];
                } else {
                    --touched[c];
                }
                touch(c);
            }
        }
        for (const int j : affected) cost[j] = factor[j] * touched[j];
        if (!scanning && affected.size() > heapUpdateLimit) {
            scanning = true;
            for (int j = 1; j <= n; ++j) {
                if (placed[j] == 0) remaining.push_back(j);
            }
        }
        if (!scanning) {
            for (const int j : affected) columns.push(cost[j], j);
        }
    }
    std::vector<int> positions = inverted(order);
    return {positions, positions};
}

SparseOrdering orderingByRows(const SparsePattern& pattern) {
    const int m = pattern.numRows;
    const int n = pattern.numColumns;
    Lists lists(pattern);
    std::vector<int> rowCount(static_cast<std::size_t>(m) + 1);
    std::vector<int> columnCount(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= m; ++i) rowCount[i] = static_cast<int>(lists.ofRow[i].size());
    for (int j = 1; j <= n; ++j) columnCount[j] = static_cast<int>(lists.ofColumn[j].size());
    const int rowMark = n + 1;
    std::vector<char> columnPlaced(static_cast<std::size_t>(n) + 1, 0);
    std::vector<int> rowOrder(1, 0);
    std::vector<int> columnOrder(1, 0);

    SmallestFirst rows;
    for (int i = 1; i <= m; ++i) rows.push(rowCount[i], i);
    List taken;
    for (;;) {
        const int i = rows.pop([&](int r) { return std::int64_t{rowCount[r]}; }).second;
        if (i == 0) break;
        taken = lists.ofRow[i];
        // The columns with the most elements first, ascending columns on ties.
        std::ranges::stable_sort(taken, std::greater<>(), [&](int j) { return columnCount[j]; });
        for (const int t : taken) columnOrder.push_back(t);
        rowOrder.push_back(i);
        rowCount[i] = rowMark;
        for (const int t : taken) {
            for (const int q : lists.ofColumn[t]) {
                if (q == i || rowCount[q] == rowMark) continue;
                if (eraseSorted(lists.ofRow[q], t)) {
                    --rowCount[q];
                    rows.push(rowCount[q], q);
                }
            }
            columnPlaced[t] = 1;
            columnCount[t] = m + 1;
        }
    }
    // The first numRows placed columns, then every other column, ascending.
    const std::size_t kept = std::min(columnOrder.size() - 1, static_cast<std::size_t>(m));
    std::vector<char> inHead(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t k = 1; k <= kept; ++k) inHead[columnOrder[k]] = 1;
    columnOrder.resize(kept + 1);
    for (int j = 1; j <= n; ++j) {
        if (inHead[j] == 0) columnOrder.push_back(j);
    }
    return {rowOrder, columnOrder};
}

std::int64_t gaussFillingUp(const SparsePattern& pattern) {
    const int n = pattern.numRows;
    // Row by row: the pattern of row k of L and U is that of A's row k closed under the rows of U
    // that its L part reaches.
    std::vector<List> upperRight(static_cast<std::size_t>(n) + 1);
    std::vector<int> stamp(static_cast<std::size_t>(n) + 1, 0);
    List pending;
    List upper;
    std::int64_t total = 0;
    for (int k = 1; k <= n; ++k) {
        pending.clear();
        upper.clear();
        for (const int j : pattern.columnsOf(k)) {
            stamp[j] = k;
            pending.push_back(j);
        }
        std::int64_t lower = 0;
        while (!pending.empty()) {
            const int m = pending.back();
            pending.pop_back();
            if (m >= k) {
                upper.push_back(m);
                continue;
            }
            ++lower;
            for (const int c : upperRight[m]) {
                if (stamp[c] != k) {
                    stamp[c] = k;
                    pending.push_back(c);
                }
            }
        }
        total += lower + static_cast<std::int64_t>(upper.size());
        std::erase(upper, k);
        upperRight[k] = upper;
    }
    return total;
}

}  // namespace numlib
