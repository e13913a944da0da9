// The row-locked matrix's linear-programming set-up, [E 0; D -I], and its orderings: pairs of
// rows and pivot columns for a starting basis, weighted pivot columns, and rows with their
// columns.
#include <algorithm>
#include <cmath>

#include "numlib/sparse/locked_matrix.h"
#include "numlib/sparse/orderings.h"

namespace numlib {
namespace {

using Locked = OrvMatrixDoubleSparseLockedByRows;
using Rows = std::vector<std::vector<std::pair<int, double>>>;

constexpr const char* classText = "OrvMatrixDoubleSparseLockedByRows class\n";
constexpr const char* linearProgrammingLabel = "CopyMatrixForLinProMat";

[[noreturn]] void failDimension(const char* label) {
    fail(classText, reason::dimensionCheck, kind::function, label);
}

void appendRow(const Locked& A, int i, std::vector<std::pair<int, double>>* row) {
    for (int k = A.rowBegin(i); k < A.rowEnd(i); ++k) {
        row->emplace_back(A.columns()[k], A.values()[k]);
    }
}

/// The rows of a locked matrix as a pattern for the orderings.
SparsePattern patternOf(const Locked& A) {
    SparsePattern pattern;
    pattern.numRows = A.numRows();
    pattern.numColumns = A.numColumns();
    pattern.start.assign(static_cast<std::size_t>(A.numRows()) + 2, 0);
    for (int i = 1; i <= A.numRows() + 1; ++i) pattern.start[i] = A.rowBegin(i);
    pattern.column = A.columns();
    pattern.value = A.values();
    return pattern;
}

}  // namespace

void CopyMatrixForLinProMat(const OrvMatrixDoubleSparse& E, const OrvMatrixDoubleSparse& D,
                            Locked* C) {
    // The slack columns follow E's, so D must not reach into them.
    for (int k = 1; k <= D.numRows(); ++k) {
        if (D.GetRowElements(k) == nullptr) {
            OrvFatalError("%s%sCopyMatrixForLinProMat: D row empty", classText, kind::function);
        }
    }
    if (D.numRows() > 0 && D.numColumns() > E.numColumns()) failDimension(linearProgrammingLabel);
    const int rows = E.numRows() + D.numRows();
    Rows copied(static_cast<std::size_t>(rows) + 1);
    for (int i = 1; i <= E.numRows(); ++i) {
        for (const auto* e = E.GetRowElements(i); e != nullptr; e = e->next) {
            copied[i].emplace_back(e->column, e->value);
        }
    }
    for (int k = 1; k <= D.numRows(); ++k) {
        auto& row = copied[E.numRows() + k];
        for (const auto* e = D.GetRowElements(k); e != nullptr; e = e->next) {
            row.emplace_back(e->column, e->value);
        }
        row.emplace_back(E.numColumns() + k, -1.0);
    }
    C->fromRows(rows, E.numColumns() + D.numRows(), copied);
}

void CopyMatrixForLinProMat(const Locked& A, const Locked& D, Locked* C) {
    CopyMatrixForLinProMat(OrvVectorInt(), A, D, C);
}

void CopyMatrixForLinProMat(const OrvVectorInt& v, const Locked& A, const Locked& D, Locked* C) {
    // Slack columns are numbered from b + 1; D and the fixed variables must lie within 1..b.
    const int b = A.numRows() > 0 ? A.numColumns() : D.numColumns();
    if (D.numRows() > 0 && D.numColumns() > b) failDimension(linearProgrammingLabel);
    for (const int j : v.elements()) {
        if (j < 1 || j > b) failDimension(linearProgrammingLabel);
    }
    const int fixed = v.Size();
    const int rows = A.numRows() + fixed + D.numRows();
    Rows copied(static_cast<std::size_t>(rows) + 1);
    for (int i = 1; i <= A.numRows(); ++i) appendRow(A, i, &copied[i]);
    for (int k = 1; k <= fixed; ++k) copied[A.numRows() + k].emplace_back(v[k], 1.0);
    for (int k = 1; k <= D.numRows(); ++k) {
        auto& row = copied[A.numRows() + fixed + k];
        appendRow(D, k, &row);
        row.emplace_back(b + k, -1.0);
    }
    C->fromRows(rows, b + D.numRows(), copied);
}

int Locked::OrderingLinearProgramming(OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const {
    const int m = numRows_;
    const int n = numColumns_;
    if (n < m) OrvFatalError("numColumns < numRows OrderingLinearProgramming");
    ChangeDimensions(m, rowOrder);
    ChangeDimensions(n, columnOrder);
    const SparsePattern pattern = patternOf(*this);
    std::vector<std::vector<int>> rowColumns(static_cast<std::size_t>(m) + 1);
    std::vector<std::vector<int>> columnRows(static_cast<std::size_t>(n) + 1);
    std::vector<double> scale(static_cast<std::size_t>(m) + 1, 0.0);
    for (int i = 1; i <= m; ++i) {
        for (int k = rowBegin(i); k < rowEnd(i); ++k) {
            rowColumns[i].push_back(columns_[k]);
            columnRows[columns_[k]].push_back(i);
            scale[i] += std::abs(values_[k]);
        }
        scale[i] /= n;
    }
    std::vector<int> rowLeft(static_cast<std::size_t>(m) + 1);
    std::vector<int> columnLeft(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= m; ++i) rowLeft[i] = static_cast<int>(rowColumns[i].size());
    for (int j = 1; j <= n; ++j) columnLeft[j] = static_cast<int>(columnRows[j].size());
    const auto columnDone = [&](int j) { return columnLeft[j] == m + 1; };
    const auto value = [&](int i, int j) {
        const auto row = pattern.columnsOf(i);
        const auto place = std::ranges::lower_bound(row, j);
        return pattern.valuesOf(i)[place - row.begin()];
    };
    // A placed row leaves the lists of its columns, in every branch, so that the column counts
    // and lists hold only rows still to place.
    const auto accept = [&](int r, int j, int k) {
        (*rowOrder)[k] = r;
        (*columnOrder)[k] = j;
        for (const int c : rowColumns[r]) {
            if (std::erase(columnRows[c], r) > 0 && !columnDone(c)) --columnLeft[c];
        }
        columnLeft[j] = m + 1;
        rowLeft[r] = n + 1;
    };
    int back = n;
    for (int k = 1; k <= n;) {
        const int j =
            static_cast<int>(std::ranges::min_element(columnLeft.begin() + 1, columnLeft.end()) -
                             columnLeft.begin());
        const int c = columnLeft[j];
        if (c == 0 || (c == 1 && !(std::abs(value(columnRows[j].front(), j)) >
                                   0.1 * scale[columnRows[j].front()]))) {
            columnLeft[j] = m + 1;
            (*columnOrder)[back--] = j;
            continue;
        }
        if (c == m + 1) {
            ++k;
            continue;
        }
        if (c == 1) {
            accept(columnRows[j].front(), j, k++);
            continue;
        }
        const int r = static_cast<int>(
            std::ranges::min_element(rowLeft.begin() + 1, rowLeft.end()) - rowLeft.begin());
        const int d = rowLeft[r];
        if (d == 0) return r;
        if (d == n + 1) {
            ++k;
            continue;
        }
        if (d == 1) {
            // Finished columns stay in the lists of rows; one of them is no candidate.
            const auto t =
                std::ranges::find_if(rowColumns[r], [&](int col) { return !columnDone(col); });
            if (t == rowColumns[r].end()) return r;
            const int column = *t;
            for (const int q : columnRows[column]) {
                if (q != r && std::erase(rowColumns[q], column) > 0 && rowLeft[q] != n + 1) {
                    --rowLeft[q];
                }
            }
            accept(r, column, k++);
            continue;
        }
        int q = columnRows[j].front();
        double best = 0;
        for (const int row : columnRows[j]) {
            if (scale[row] == 0) continue;
            const double ratio = std::abs(value(row, j)) / scale[row];
            if (ratio > best) {
                best = ratio;
                q = row;
            }
        }
        accept(q, j, k++);
    }
    return 0;
}

int Locked::SelectPivotColumns(const OrvVectorDouble& x, OrvVectorInt* order) const {
    ChangeDimensions(numRows_, order);
    std::vector<char> used(static_cast<std::size_t>(numColumns_) + 1, 0);
    for (int i = 1; i <= numRows_; ++i) {
        double best = 0;
        int column = 0;
        for (int k = rowBegin(i); k < rowEnd(i); ++k) {
            const int j = columns_[k];
            const double size = std::abs(x[j] * values_[k]);
            if (used[j] == 0 && size > best) {
                best = size;
                column = j;
            }
        }
        if (column == 0) {
            OrvPrintToFile("\n\nRow %d singular ??", i);
            return i;
        }
        used[column] = 1;
        (*order)[i] = column;
    }
    return 0;
}

void Locked::OrderingByRows(OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const {
    const SparseOrdering ordering = orderingByRows(patternOf(*this));
    // The first print shows the columns as the rows placed them, the second the completed order.
    OrvVectorInt placed(numColumns_);
    const int placedColumns = std::min(numRows_, numColumns_);
    for (int k = 1; k <= placedColumns; ++k) placed[k] = ordering.columns[k];
    placed.Print("ordervar");
    OrvVectorInt rows(numRows_);
    OrvVectorInt columns(numColumns_);
    for (int k = 1; k <= numRows_; ++k) rows[k] = ordering.rows[k];
    for (int k = 1; k <= numColumns_; ++k) columns[k] = ordering.columns[k];
    columns.Print("ordervar");
    Swap(rowOrder, &rows);
    Swap(columnOrder, &columns);
}

}  // namespace numlib
