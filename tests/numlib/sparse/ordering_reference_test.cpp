// The orderings and the fill count against plain transcriptions of their rules, which search every
// row and column at each step: the same orders, ties included, on random patterns.
#include <cstdint>
#include <limits>
#include <optional>

#include "numlib/sparse/locked_matrix.h"
#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using List = std::vector<int>;

bool holds(const List& list, int value) {
    return std::ranges::binary_search(list, value);
}

bool erase(List& list, int value) {
    const auto place = std::ranges::lower_bound(list, value);
    if (place == list.end() || *place != value) return false;
    list.erase(place);
    return true;
}

/// A pattern by rows and by columns, with the values of the rows.
struct Pattern {
    int m = 0;
    int n = 0;
    std::vector<List> ofRow;
    std::vector<List> ofColumn;
    std::vector<std::vector<double>> valuesOfRow;

    template <class T>
    explicit Pattern(const SparseMatrix<T>& A)
        : m(A.numRows()),
          n(A.numColumns()),
          ofRow(static_cast<std::size_t>(m) + 1),
          ofColumn(static_cast<std::size_t>(n) + 1),
          valuesOfRow(static_cast<std::size_t>(m) + 1) {
        for (int i = 1; i <= m; ++i) {
            for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
                ofRow[i].push_back(e->column);
                ofColumn[e->column].push_back(i);
                valuesOfRow[i].push_back(e->value);
            }
        }
    }
};

/// The length of every list (index 0 unused).
std::vector<std::int64_t> lengths(const std::vector<List>& lists) {
    std::vector<std::int64_t> result(lists.size(), 0);
    for (std::size_t k = 1; k < lists.size(); ++k) result[k] = std::ssize(lists[k]);
    return result;
}

/// The first index of the smallest count over 1..size, the search keeping only strictly smaller.
int firstSmallest(const std::vector<std::int64_t>& counts) {
    int best = 0;
    for (int k = 1; k < std::ssize(counts); ++k) {
        if (best == 0 || counts[k] < counts[best]) best = k;
    }
    return best;
}

std::vector<int> inverse(const std::vector<int>& order) {
    std::vector<int> result(order.size(), 0);
    for (std::size_t k = 1; k < order.size(); ++k) result[order[k]] = static_cast<int>(k);
    return result;
}

/// The staircase ordering as its rule reads; the position vectors, or nothing when the rule
/// leaves more than one row without a place.
template <class T>
std::optional<std::pair<List, List>> gaussRule(const SparseMatrix<T>& A) {
    const Pattern stored(A);
    Pattern p(A);
    const int m = p.m;
    const int n = p.n;
    std::vector<std::int64_t> rowCount = lengths(p.ofRow);
    std::vector<std::int64_t> columnCount = lengths(p.ofColumn);
    const int t = n / 3;
    std::vector<T> weight(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= m; ++i) {
        for (std::size_t k = 0; k < p.ofRow[i].size(); ++k) {
            weight[p.ofRow[i][k]] += static_cast<T>(std::abs(p.valuesOfRow[i][k]));
        }
    }
    List rowOrder(static_cast<std::size_t>(m) + 1, 0);
    List columnOrder(static_cast<std::size_t>(n) + 1, 0);
    int frontRow = 1;
    int frontColumn = 1;
    int backRow = m;
    int backColumn = n;
    while (n > 0) {
        const int c = firstSmallest(columnCount);
        if (columnCount[c] == 0) {
            columnOrder[frontColumn++] = c;
            columnCount[c] = m + 1;
            continue;
        }
        if (columnCount[c] == m + 1) break;
        const List group = p.ofColumn[c];
        int g = group.front();
        for (const int r : group) {
            if (rowCount[r] > rowCount[g]) g = r;
        }
        if (group.size() > 1 && rowCount[g] > t) {
            rowOrder[backRow--] = g;
            T best = 0;
            int pivot = c;
            // Over g's stored elements, the columns still listed for g.
            for (std::size_t k = 0; k < stored.ofRow[g].size(); ++k) {
                const int j = stored.ofRow[g][k];
                if (!holds(p.ofRow[g], j)) continue;
                const T w = weight[j] == 0 ? static_cast<T>(1e20) : weight[j];
                const T ratio = static_cast<T>(stored.valuesOfRow[g][k]) / w;
                if (ratio > best) {
                    best = ratio;
                    pivot = j;
                }
            }
            columnOrder[backColumn--] = pivot;
            for (const int j : p.ofRow[g]) {
                if (erase(p.ofColumn[j], g)) --columnCount[j];
            }
            for (const int r : p.ofColumn[pivot]) {
                if (erase(p.ofRow[r], pivot)) --rowCount[r];
            }
            rowCount[g] = n + 1;
            columnCount[pivot] = m + 1;
        } else {
            List left = group;
            while (!left.empty()) {
                auto shortest = left.begin();
                for (auto r = left.begin(); r != left.end(); ++r) {
                    if (rowCount[*r] < rowCount[*shortest]) shortest = r;
                }
                rowOrder[frontRow++] = *shortest;
                left.erase(shortest);
            }
            columnOrder[frontColumn++] = c;
            for (const int r : group) {
                for (const int j : p.ofRow[r]) {
                    if (j != c && erase(p.ofColumn[j], r)) --columnCount[j];
                }
                rowCount[r] = n + 1;
            }
            columnCount[c] = m + 1;
        }
    }
    if (frontRow == backRow) {
        std::vector<char> placed(static_cast<std::size_t>(m) + 1, 0);
        for (int k = 1; k <= m; ++k) placed[rowOrder[k]] = 1;
        for (int i = 1; i <= m; ++i) {
            if (placed[i] == 0) rowOrder[frontRow] = i;
        }
    } else if (frontRow != backRow + 1) {
        return std::nullopt;
    }
    return std::pair{inverse(rowOrder), inverse(columnOrder)};
}

/// The diagonal ordering as its rule reads: every step prices every column left.
template <class T>
List diagonalRule(const SparseMatrix<T>& A) {
    Pattern p(A);
    const int n = p.n;
    std::vector<std::int64_t> rowCount(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) rowCount[i] = std::ssize(p.ofRow[i]);
    std::vector<char> marked(static_cast<std::size_t>(n) + 1, 0);
    List order(static_cast<std::size_t>(n) + 1, 0);
    for (int position = 1; position <= n; ++position) {
        int e = 0;
        std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
        for (int j = 1; j <= n; ++j) {
            if (marked[j] != 0) continue;
            std::int64_t s = 0;
            bool diagonal = false;
            for (const int r : p.ofColumn[j]) {
                if (r == j) {
                    diagonal = true;
                } else {
                    s += rowCount[r];
                }
            }
            const std::int64_t f = diagonal ? rowCount[j] - 1 : std::int64_t{n} + 1;
            if (e == 0 || f * s < cheapest) {
                cheapest = f * s;
                e = j;
            }
        }
        order[position] = e;
        for (const int c : p.ofRow[e]) erase(p.ofColumn[c], e);
        for (const int r : p.ofColumn[e]) {
            if (erase(p.ofRow[r], e)) --rowCount[r];
        }
        marked[e] = 1;
        rowCount[e] = n + 1;
    }
    return inverse(order);
}

/// Rows one at a time with their remaining columns, the densest columns first; order vectors.
template <class T>
std::pair<List, List> byRowsRule(const SparseMatrix<T>& A) {
    Pattern p(A);
    const int m = p.m;
    const int n = p.n;
    std::vector<std::int64_t> rowCount = lengths(p.ofRow);
    std::vector<std::int64_t> columnCount = lengths(p.ofColumn);
    List rowOrder(1, 0);
    List columnOrder(1, 0);
    while (m > 0) {
        const int i = firstSmallest(rowCount);
        if (rowCount[i] == n + 1) break;
        List copy = p.ofRow[i];
        while (!copy.empty()) {
            auto densest = copy.begin();
            for (auto j = copy.begin(); j != copy.end(); ++j) {
                if (columnCount[*j] > columnCount[*densest]) densest = j;
            }
            columnOrder.push_back(*densest);
            copy.erase(densest);
        }
        rowOrder.push_back(i);
        for (const int t : p.ofRow[i]) {
            for (const int q : p.ofColumn[t]) {
                if (q != i && erase(p.ofRow[q], t)) --rowCount[q];
            }
            columnCount[t] = m + 1;
        }
        rowCount[i] = n + 1;
    }
    List completed(columnOrder.begin(),
                   columnOrder.begin() + std::min<std::ptrdiff_t>(std::ssize(columnOrder), m + 1));
    for (int j = 1; j <= n; ++j) {
        if (std::ranges::find(completed.begin() + 1, completed.end(), j) == completed.end()) {
            completed.push_back(j);
        }
    }
    return {rowOrder, completed};
}

/// The symbolic fill, left-looking over the lists of L rows and U columns.
template <class T>
std::int64_t fillRule(const SparseMatrix<T>& A) {
    const Pattern p(A);
    const int n = p.m;
    std::vector<OrvVectorInt> lower(static_cast<std::size_t>(n) + 1);
    std::vector<OrvVectorInt> upper(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        for (const int j : p.ofRow[i]) {
            if (j < i) {
                lower[i].Append(j);
            } else {
                upper[j].InsertInSortedIfNew(i);
            }
        }
    }
    for (int k = 1; k <= n; ++k) {
        if (lower[k].Size() > 0) {
            for (int i = lower[k][1] + 1; i <= k - 1; ++i) {
                if (lower[k].LocateInSorted(i) == 0 && HaveCommonElement(lower[k], upper[i], i)) {
                    lower[k].InsertInSortedIfNew(i);
                }
            }
        }
        if (upper[k].Size() > 0) {
            for (int j = upper[k][1] + 1; j <= k; ++j) {
                if (upper[k].LocateInSorted(j) == 0 && HaveCommonElement(upper[k], lower[j], j)) {
                    upper[k].InsertInSortedIfNew(j);
                }
            }
        }
    }
    std::int64_t total = 0;
    for (int k = 1; k <= n; ++k) total += lower[k].Size() + upper[k].Size();
    return total;
}

/// A pattern of random shape and density, some rows and columns much longer than the rest, some
/// values negative or zero, so that the dense-row rule and every kind of tie come up.
template <class T>
SparseMatrix<T> randomPattern(std::minstd_rand& generator, int rows, int columns) {
    std::uniform_real_distribution<double> unit(0, 1);
    SparseMatrix<T> A(rows, columns);
    const double density = 0.05 + 0.4 * unit(generator);
    for (int i = 1; i <= rows; ++i) {
        const bool long_row = unit(generator) < 0.1;
        for (int j = 1; j <= columns; ++j) {
            if (unit(generator) < (long_row ? 0.8 : density)) {
                const double v = unit(generator);
                A(i, j) = static_cast<T>(v < 0.1 ? 0.0 : v < 0.35 ? -v : std::round(4 * v) / 4);
            }
        }
    }
    return A;
}

template <class T>
class OrderingReferenceTest : public testing::Test {};
TYPED_TEST_SUITE(OrderingReferenceTest, SparsePrecisions);

TYPED_TEST(OrderingReferenceTest, GaussOrderingFollowsItsRule) {
    using T = TypeParam;
    std::minstd_rand generator(1601);
    int ordered = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int rows = 1 + static_cast<int>(generator() % 12);
        const int columns = trial % 4 == 0 ? rows : 1 + static_cast<int>(generator() % 12);
        const SparseMatrix<T> A = randomPattern<T>(generator, rows, columns);
        const auto expected = gaussRule(A);
        OrvVectorInt rowPosition;
        OrvVectorInt columnPosition;
        const std::string text = fatalText([&] { A.OrderingGauss(&rowPosition, &columnPosition); });
        if (!expected) {
            EXPECT_EQ(text, "TODO!! Problems in OrderingGauss\nTry with NonOrdering");
            continue;
        }
        ++ordered;
        ASSERT_EQ(text, "no error") << "trial " << trial;
        ASSERT_EQ(valuesOf(rowPosition), List(expected->first.begin() + 1, expected->first.end()))
            << "trial " << trial;
        ASSERT_EQ(valuesOf(columnPosition),
                  List(expected->second.begin() + 1, expected->second.end()))
            << "trial " << trial;
    }
    EXPECT_GT(ordered, 1500);
    // Larger patterns, where the columns' counts change many times before they are taken.
    for (int trial = 0; trial < 6; ++trial) {
        const SparseMatrix<T> A = randomPattern<T>(generator, 150 + 17 * trial, 160);
        const auto expected = gaussRule(A);
        ASSERT_TRUE(expected.has_value());
        OrvVectorInt rowPosition;
        OrvVectorInt columnPosition;
        A.OrderingGauss(&rowPosition, &columnPosition);
        EXPECT_EQ(valuesOf(rowPosition), List(expected->first.begin() + 1, expected->first.end()));
        EXPECT_EQ(valuesOf(columnPosition),
                  List(expected->second.begin() + 1, expected->second.end()));
    }
}

template <class T>
void orderDiagonally(const SparseMatrix<T>& A, OrvVectorInt* rows, OrvVectorInt* columns) {
    if constexpr (std::same_as<T, double>) {
        A.OrderingGaussDiagonal(rows, columns);
    } else {
        A.OrderingGaussSymmetric(rows, columns);
    }
}

TYPED_TEST(OrderingReferenceTest, DiagonalOrderingAndFillFollowTheirRules) {
    using T = TypeParam;
    std::minstd_rand generator(1602);
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = 1 + static_cast<int>(generator() % 14);
        const SparseMatrix<T> A = randomPattern<T>(generator, n, n);
        OrvVectorInt rows;
        OrvVectorInt columns;
        orderDiagonally(A, &rows, &columns);
        const List expected = diagonalRule(A);
        ASSERT_EQ(valuesOf(rows), List(expected.begin() + 1, expected.end())) << "trial " << trial;
        ASSERT_EQ(valuesOf(columns), valuesOf(rows));
        ASSERT_EQ(A.GaussFillingUp(), fillRule(A)) << "trial " << trial;
    }
    // Long rows change the prices of hundreds of columns at a step: the costs are then searched
    // column by column, with the same choices.
    for (int trial = 0; trial < 3; ++trial) {
        const int n = 420;
        SparseMatrix<T> A = randomSparse<T>(n, n, 3, 1700 + trial, trial != 1);
        for (int k = 1; k <= 4; ++k) {
            for (int j = 1; j <= n; j += 1 + k) {
                A(17 * k, j) = 1;
                A(j, 29 * k) = 1;
            }
        }
        OrvVectorInt rows;
        OrvVectorInt columns;
        orderDiagonally(A, &rows, &columns);
        const List expected = diagonalRule(A);
        EXPECT_EQ(valuesOf(rows), List(expected.begin() + 1, expected.end()));
        EXPECT_EQ(A.GaussFillingUp(), fillRule(A));
    }
}

TEST(OrderingReference, ByRowsFollowsItsRuleInBothClasses) {
    std::minstd_rand generator(1603);
    for (int trial = 0; trial < 2000; ++trial) {
        const int rows = 1 + static_cast<int>(generator() % 10);
        const int columns = 1 + static_cast<int>(generator() % 12);
        const OrvMatrixDoubleSparse A = randomPattern<double>(generator, rows, columns);
        const auto [rowOrder, columnOrder] = byRowsRule(A);
        OrvVectorInt gotRows;
        OrvVectorInt gotColumns;
        A.OrderingByRows(&gotRows, &gotColumns);
        ASSERT_EQ(valuesOf(gotRows), List(rowOrder.begin() + 1, rowOrder.end())) << trial;
        ASSERT_EQ(valuesOf(gotColumns), List(columnOrder.begin() + 1, columnOrder.end())) << trial;
        if (trial % 10 != 0) continue;  // the locked matrix's traces cost a file each
        const OrvMatrixDoubleSparseLockedByRows locked(A);
        OrvVectorInt lockedRows;
        OrvVectorInt lockedColumns;
        printedBy([&] { locked.OrderingByRows(&lockedRows, &lockedColumns); });
        ASSERT_EQ(valuesOf(lockedRows), valuesOf(gotRows)) << trial;
        ASSERT_EQ(valuesOf(lockedColumns), valuesOf(gotColumns)) << trial;
    }
}

}  // namespace
}  // namespace numlib
