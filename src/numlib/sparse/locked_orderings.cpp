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

namespace {

/// The pairing of rows with pivot columns: lists and counts of rows and columns, kept as they
/// are finished. A placed row leaves the lists of its columns in every branch, so that the column
/// counts and lists hold only rows still to place; finished columns stay in the lists of rows
/// and are skipped.
class Pairing {
public:
    Pairing(const Locked& A, OrvVectorInt* rowOrder, OrvVectorInt* columnOrder)
        : pattern_(patternOf(A)),
          m_(A.numRows()),
          n_(A.numColumns()),
          rowOrder_(*rowOrder),
          columnOrder_(*columnOrder),
          rowColumns_(static_cast<std::size_t>(m_) + 1),
          columnRows_(static_cast<std::size_t>(n_) + 1),
          scale_(static_cast<std::size_t>(m_) + 1, 0.0),
          rowLeft_(static_cast<std::size_t>(m_) + 1),
          columnLeft_(static_cast<std::size_t>(n_) + 1),
          back_(n_) {
        for (int i = 1; i <= m_; ++i) {
            for (const int j : pattern_.columnsOf(i)) {
                rowColumns_[i].push_back(j);
                columnRows_[j].push_back(i);
            }
            for (const double a : pattern_.valuesOf(i)) scale_[i] += std::abs(a);
            scale_[i] /= n_;
            rowLeft_[i] = static_cast<int>(rowColumns_[i].size());
        }
        for (int j = 1; j <= n_; ++j) columnLeft_[j] = static_cast<int>(columnRows_[j].size());
    }

    int run() {
        for (int k = 1; k <= n_;) {
            const int j = smallest(columnLeft_);
            const int c = columnLeft_[j];
            if (c == 0 || (c == 1 && !large(columnRows_[j].front(), j))) {
                columnLeft_[j] = m_ + 1;
                columnOrder_[back_--] = j;
            } else if (c == m_ + 1) {
                ++k;
            } else if (c == 1) {
                accept(columnRows_[j].front(), j, k++);
            } else {
                const int r = smallest(rowLeft_);
                const int d = rowLeft_[r];
                if (d == 0) return r;
                if (d == n_ + 1) {
                    ++k;
                } else if (d == 1) {
                    if (!acceptSingleColumn(r, k++)) return r;
                } else {
                    accept(bestRowOf(j), j, k++);
                }
            }
        }
        return 0;
    }

private:
    static int smallest(const std::vector<int>& counts) {
        return static_cast<int>(std::ranges::min_element(counts.begin() + 1, counts.end()) -
                                counts.begin());
    }
    bool columnDone(int j) const { return columnLeft_[j] == m_ + 1; }
    double magnitude(int i, int j) const {
        const auto row = pattern_.columnsOf(i);
        return std::abs(pattern_.valuesOf(i)[std::ranges::lower_bound(row, j) - row.begin()]);
    }
    bool large(int i, int j) const { return magnitude(i, j) > 0.1 * scale_[i]; }

    void accept(int r, int j, int k) {
        rowOrder_[k] = r;
        columnOrder_[k] = j;
        for (const int c : rowColumns_[r]) {
            if (std::erase(columnRows_[c], r) > 0 && !columnDone(c)) --columnLeft_[c];
        }
        columnLeft_[j] = m_ + 1;
        rowLeft_[r] = n_ + 1;
    }

    /// Row r with one column left: that column leaves the other rows too. A finished column is
    /// no candidate, and leaves the row with none.
    bool acceptSingleColumn(int r, int k) {
        const auto t =
            std::ranges::find_if(rowColumns_[r], [&](int column) { return !columnDone(column); });
        if (t == rowColumns_[r].end()) return false;
        const int column = *t;
        for (const int q : columnRows_[column]) {
            if (q != r && std::erase(rowColumns_[q], column) > 0 && rowLeft_[q] != n_ + 1) {
                --rowLeft_[q];
            }
        }
        accept(r, column, k);
        return true;
    }

    /// The row of column j largest against its scale, or the first; rows whose values are all 0
    /// have no scale and are passed over.
    int bestRowOf(int j) const {
        int q = columnRows_[j].front();
        double best = 0;
        for (const int row : columnRows_[j]) {
            if (scale_[row] == 0) continue;
            const double ratio = magnitude(row, j) / scale_[row];
            if (ratio > best) {
                best = ratio;
                q = row;
            }
        }
        return q;
    }

    SparsePattern pattern_;
    int m_;
    int n_;
    OrvVectorInt& rowOrder_;
    OrvVectorInt& columnOrder_;
    std::vector<std::vector<int>> rowColumns_;
    std::vector<std::vector<int>> columnRows_;
    std::vector<double> scale_;
    std::vector<int> rowLeft_;
    std::vector<int> columnLeft_;
    int back_;
};

}  // namespace

int Locked::OrderingLinearProgramming(OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const {
    if (numColumns_ < numRows_) OrvFatalError("numColumns < numRows OrderingLinearProgramming");
    ChangeDimensions(numRows_, rowOrder);
    ChangeDimensions(numColumns_, columnOrder);
    return Pairing(*this, rowOrder, columnOrder).run();
}

int Locked::SelectPivotColumns(const OrvVectorDouble& x, OrvVectorInt* order) const {
    if (x.Size() != numColumns_) failDimension("SelectPivotColumns");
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
    for (std::size_t k = 1; k < ordering.placedColumns.size(); ++k) {
        placed[static_cast<int>(k)] = ordering.placedColumns[k];
    }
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
