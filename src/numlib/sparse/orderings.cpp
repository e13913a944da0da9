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

namespace {

/// The state of the Gauss ordering: the lists and counts that shrink as rows and columns are
/// placed, and the two orders filled from the front and from the back.
class GaussOrdering {
public:
    GaussOrdering(const SparsePattern& pattern, ColumnWeighting weighting)
        : pattern_(pattern),
          weighting_(weighting),
          lists_(pattern),
          m_(pattern.numRows),
          n_(pattern.numColumns),
          rowCount_(static_cast<std::size_t>(m_) + 1),
          columnCount_(static_cast<std::size_t>(n_) + 1),
          rowOrder_(static_cast<std::size_t>(m_) + 1, 0),
          columnOrder_(static_cast<std::size_t>(n_) + 1, 0),
          rowPlaced_(static_cast<std::size_t>(m_) + 1, 0),
          backRow_(m_),
          backColumn_(n_) {
        for (int i = 1; i <= m_; ++i) rowCount_[i] = static_cast<int>(lists_.ofRow[i].size());
        for (int j = 1; j <= n_; ++j) {
            columnCount_[j] = static_cast<int>(lists_.ofColumn[j].size());
            columns_.push(columnCount_[j], j);
        }
        // Rows longer than a third of the columns are dense, and are eliminated last.
        denseLimit_ = n_ / 3;
        if (std::ranges::any_of(rowCount_, [&](int count) { return count > denseLimit_; })) {
            weight_.assign(static_cast<std::size_t>(n_) + 1, 0.0);
            for (std::size_t k = 0; k < pattern.column.size(); ++k) {
                double& w = weight_[pattern.column[k]];
                w += std::abs(pattern.value[k]);
                if (weighting.singlePrecision) w = static_cast<float>(w);
            }
        }
    }

    SparseOrdering run() {
        for (;;) {
            const auto [count, c] =
                columns_.pop([&](int j) { return std::int64_t{columnCount_[j]}; });
            if (c == 0) break;  // every column is placed
            if (count == 0) {
                columnOrder_[frontColumn_++] = c;
                columnCount_[c] = columnMark();
                continue;
            }
            const List& group = lists_.ofColumn[c];
            const int g = *std::ranges::max_element(
                group, [&](int a, int b) { return rowCount_[a] < rowCount_[b]; });
            if (group.size() > 1 && rowCount_[g] > denseLimit_) {
                placeDenseRow(g, c);
            } else {
                placeColumnWithItsRows(c);
            }
        }
        // Rows left without elements: one takes the free position, more cannot be ordered.
        if (frontRow_ == backRow_) {
            rowOrder_[frontRow_] =
                static_cast<int>(std::ranges::find(rowPlaced_.begin() + 1, rowPlaced_.end(), 0) -
                                 rowPlaced_.begin());
        } else if (frontRow_ != backRow_ + 1) {
            OrvFatalError("TODO!! Problems in OrderingGauss\nTry with NonOrdering");
        }
        return {inverted(rowOrder_), inverted(columnOrder_), {}};
    }

private:
    int columnMark() const { return m_ + 1; }
    int rowMark() const { return n_ + 1; }

    void dropRowFromColumn(int i, int j) {
        eraseSorted(lists_.ofColumn[j], i);
        --columnCount_[j];
        columns_.push(columnCount_[j], j);
    }

    /// Row g and its pivot column go to the back: the column of g's largest element relative to
    /// its column's weight, or c when no such ratio is positive.
    void placeDenseRow(int g, int c) {
        rowOrder_[backRow_--] = g;
        rowPlaced_[g] = 1;
        int pivot = c;
        double best = 0;
        const auto values = pattern_.valuesOf(g);
        const auto stored = pattern_.columnsOf(g);
        for (std::size_t k = 0; k < stored.size(); ++k) {
            const int j = stored[k];
            if (!holdsSorted(lists_.ofRow[g], j)) continue;
            const double w = weight_[j] == 0 ? weighting_.zeroWeight : weight_[j];
            const double ratio = weighting_.singlePrecision
                                     ? static_cast<float>(values[k]) / static_cast<float>(w)
                                     : values[k] / w;
            if (ratio > best) {
                best = ratio;
                pivot = j;
            }
        }
        columnOrder_[backColumn_--] = pivot;
        for (const int j : lists_.ofRow[g]) dropRowFromColumn(g, j);
        for (const int r : lists_.ofColumn[pivot]) {
            if (eraseSorted(lists_.ofRow[r], pivot)) --rowCount_[r];
        }
        rowCount_[g] = rowMark();
        columnCount_[pivot] = columnMark();
    }

    /// Column c goes to the front with all its rows, the shortest first.
    void placeColumnWithItsRows(int c) {
        List group = lists_.ofColumn[c];
        std::ranges::stable_sort(group, {}, [&](int r) { return rowCount_[r]; });
        for (const int r : group) {
            rowOrder_[frontRow_++] = r;
            rowPlaced_[r] = 1;
        }
        columnOrder_[frontColumn_++] = c;
        columnCount_[c] = columnMark();
        for (const int r : group) {
            for (const int j : lists_.ofRow[r]) {
                if (j != c && columnCount_[j] != columnMark()) dropRowFromColumn(r, j);
            }
            rowCount_[r] = rowMark();
        }
    }

    const SparsePattern& pattern_;
    ColumnWeighting weighting_;
    Lists lists_;
    int m_;
    int n_;
    std::vector<int> rowCount_;
    std::vector<int> columnCount_;
    std::vector<int> rowOrder_;
    std::vector<int> columnOrder_;
    std::vector<char> rowPlaced_;
    std::vector<double> weight_;
    SmallestFirst columns_;
    int denseLimit_ = 0;
    int frontRow_ = 1;
    int frontColumn_ = 1;
    int backRow_;
    int backColumn_;
};

}  // namespace

SparseOrdering orderingGauss(const SparsePattern& pattern, ColumnWeighting weighting) {
    return GaussOrdering(pattern, weighting).run();
}

namespace {

/// The state of the diagonal ordering. The cost of pivoting on (j, j) is factor x touched:
/// touched sums the lengths of the other rows of column j, which elimination down the column
/// would change; the factor is the length of row j less one, or a heavy penalty when the diagonal
/// is not stored. Both are kept up to date, in 64 bits, as rows and columns leave the lists.
class DiagonalOrdering {
public:
    explicit DiagonalOrdering(const SparsePattern& pattern)
        : lists_(pattern),
          n_(pattern.numRows),
          placed_(size(), 0),
          touched_(size(), 0),
          factor_(size(), 0),
          cost_(size(), 0),
          stamp_(size(), 0) {
        for (int j = 1; j <= n_; ++j) {
            bool diagonal = false;
            for (const int r : lists_.ofColumn[j]) {
                if (r == j) {
                    diagonal = true;
                } else {
                    touched_[j] += rowLength(r);
                }
            }
            factor_[j] = diagonal ? rowLength(j) - 1 : std::int64_t{n_} + 1;
            cost_[j] = factor_[j] * touched_[j];
            columns_.push(cost_[j], j);
        }
    }

    SparseOrdering run() {
        std::vector<int> order(size(), 0);
        for (int position = 1; position <= n_; ++position) {
            order[position] = cheapest();
            place(order[position], position);
        }
        std::vector<int> positions = inverted(order);
        return {positions, positions, {}};
    }

private:
    std::size_t size() const { return static_cast<std::size_t>(n_) + 1; }
    std::int64_t rowLength(int i) const {
        return static_cast<std::int64_t>(lists_.ofRow[i].size());
    }

    /// The costs sit in a heap while few of them change at each step. A long row changes the
    /// costs of all its columns whenever its own length changes; from the first step that changes
    /// many, the smallest cost is found by a scan instead.
    int cheapest() {
        if (!scanning_) {
            return columns_.pop([&](int j) { return placed_[j] != 0 ? -1 : cost_[j]; }).second;
        }
        int e = 0;
        for (const int j : remaining_) {
            if (e == 0 || cost_[j] < cost_[e]) e = j;
        }
        remaining_.erase(std::ranges::find(remaining_, e));
        return e;
    }

    /// Row e leaves the lists of the columns of its row, and column e those of the rows of its
    /// column.
    void place(int e, int position) {
        placed_[e] = 1;
        affected_.clear();
        const auto touch = [&](int j) {
            if (stamp_[j] != position && placed_[j] == 0) {
                stamp_[j] = position;
                affected_.push_back(j);
            }
        };
        for (const int c : lists_.ofRow[e]) {
            if (c == e || !eraseSorted(lists_.ofColumn[c], e)) continue;
            touched_[c] -= rowLength(e);
            touch(c);
        }
        for (const int r : lists_.ofColumn[e]) {
            if (r == e || !eraseSorted(lists_.ofRow[r], e)) continue;
            for (const int c : lists_.ofRow[r]) {
                if (c == r) {
                    --factor_[r];
                } else {
                    --touched_[c];
                }
                touch(c);
            }
        }
        for (const int j : affected_) cost_[j] = factor_[j] * touched_[j];
        constexpr std::size_t heapUpdateLimit = 256;
        if (!scanning_ && affected_.size() > heapUpdateLimit) {
            scanning_ = true;
            for (int j = 1; j <= n_; ++j) {
                if (placed_[j] == 0) remaining_.push_back(j);
            }
        }
        if (!scanning_) {
            for (const int j : affected_) columns_.push(cost_[j], j);
        }
    }

    Lists lists_;
    int n_;
    std::vector<char> placed_;
    std::vector<std::int64_t> touched_;
    std::vector<std::int64_t> factor_;
    std::vector<std::int64_t> cost_;
    std::vector<int> stamp_;
    std::vector<int> affected_;
    std::vector<int> remaining_;
    SmallestFirst columns_;
    bool scanning_ = false;
};

}  // namespace

SparseOrdering orderingDiagonal(const SparsePattern& pattern) {
    return DiagonalOrdering(pattern).run();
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
    std::vector<int> placed = columnOrder;
    // The first numRows placed columns, then every other column, ascending.
    const std::size_t kept = std::min(columnOrder.size() - 1, static_cast<std::size_t>(m));
    std::vector<char> inHead(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t k = 1; k <= kept; ++k) inHead[columnOrder[k]] = 1;
    columnOrder.resize(kept + 1);
    for (int j = 1; j <= n; ++j) {
        if (inHead[j] == 0) columnOrder.push_back(j);
    }
    return {rowOrder, columnOrder, std::move(placed)};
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
