// The orderings of the sparse matrix for Gauss elimination, its fill count and its ordered copies.
#include <algorithm>
#include <utility>

#include "numlib/sparse/orderings.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {
namespace {

template <class T>
SparsePattern patternOf(const SparseMatrix<T>& A) {
    return SparsePattern::of<T>(A.rows(), A.numColumns());
}

void store(const std::vector<int>& values, OrvVectorInt* v) {
    ChangeDimensions(std::max(static_cast<int>(values.size()) - 1, 0), v, true);
    for (int k = 1; k <= v->Size(); ++k) (*v)[k] = values[k];
}

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::OrderingGauss(OrvVectorInt* rowPosition, OrvVectorInt* columnPosition) const {
    const SparseOrdering ordering = orderingGauss(
        patternOf(*this), {.zeroWeight = Traits::zeroWeight, .singlePrecision = isFloat});
    store(ordering.rows, rowPosition);
    store(ordering.columns, columnPosition);
}

template <std::floating_point T>
void SparseMatrix<T>::orderingSymmetric(OrvVectorInt* rowPosition,
                                        OrvVectorInt* columnPosition) const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function,
             isDouble ? "OrderingGaussDiagonal" : "OrderingGaussSymmetric");
    }
    const SparseOrdering ordering = orderingDiagonal(patternOf(*this));
    store(ordering.rows, rowPosition);
    store(ordering.columns, columnPosition);
}

template <std::floating_point T>
void SparseMatrix<T>::OrderingByRows(
    OrvVectorInt* rowOrder, OrvVectorInt* columnOrder) const requires std::same_as<T, double> {
    const SparseOrdering ordering = orderingByRows(patternOf(*this));
    store(ordering.rows, rowOrder);
    store(ordering.columns, columnOrder);
}

template <std::floating_point T>
std::int64_t SparseMatrix<T>::GaussFillingUp() const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "GaussFillingUp");
    }
    return gaussFillingUp(patternOf(*this));
}

template <std::floating_point T>
void SparseMatrix<T>::copyOrdered(SparseMatrix* D, OrvVectorInt* rowPosition,
                                  OrvVectorInt* columnPosition, bool symmetric) const {
    if (symmetric) {
        orderingSymmetric(rowPosition, columnPosition);
    } else {
        OrderingGauss(rowPosition, columnPosition);
    }
    // The new rows are gathered first, so that D may be this matrix.
    std::vector<std::vector<std::pair<int, T>>> reordered(static_cast<std::size_t>(numRows_) + 1);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            reordered[(*rowPosition)[i]].emplace_back((*columnPosition)[e->column], e->value);
        }
    }
    const int columns = numColumns_;
    RowTable<T> table = sparse_rows::newTable<T>(numRows_, Traits::classText, "Initialize");
    for (int i = 1; i <= numRows_; ++i) {
        auto& row = reordered[i];
        std::ranges::sort(row, {}, &std::pair<int, T>::first);
        Node** link = &table[i];
        for (const auto& [column, value] : row) {
            Node* node = sparse_rows::newNode(column, static_cast<Pool*>(nullptr),
                                              Traits::classText, "InsertElement");
            node->value = value;
            *link = node;
            link = &node->next;
        }
        row = {};
    }
    D->adoptRows(std::move(table), columns);
}

template <std::floating_point T>
void SparseMatrix<T>::copyOrdered(Dense* D, OrvVectorInt* rowOrder, OrvVectorInt* columnOrder,
                                  bool symmetric) const {
    if (symmetric) {
        orderingSymmetric(rowOrder, columnOrder);
    } else {
        OrderingGauss(rowOrder, columnOrder);
    }
    ChangeDimensions(numRows_, numColumns_, D);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            (*D)((*rowOrder)[i], (*columnOrder)[e->column]) = e->value;
        }
    }
    InversePermutation(rowOrder);
    InversePermutation(columnOrder);
}

namespace {

/// The lists of the basis selection, kept exact as pivots are taken: a placed row leaves the
/// lists of its columns and a placed column those of its rows, and finished ones count no more.
struct BasisLists {
    std::vector<std::vector<int>> ofRow;
    std::vector<std::vector<int>> ofColumn;
    std::vector<char> rowDone;
    std::vector<char> columnDone;

    int rowCount(int i) const { return static_cast<int>(ofRow[i].size()); }
    int columnCount(int j) const { return static_cast<int>(ofColumn[j].size()); }

    void pivot(int r, int c) {
        for (const int j : ofRow[r]) std::erase(ofColumn[j], r);
        for (const int q : ofColumn[c]) std::erase(ofRow[q], c);
        rowDone[r] = 1;
        columnDone[c] = 1;
    }
    /// A column left out of the basis leaves the lists of its rows, which cannot pivot on it.
    void retire(int c) {
        for (const int q : ofColumn[c]) std::erase(ofRow[q], c);
        columnDone[c] = 1;
    }
    /// The unfinished column with the fewest rows, the first on ties; 0 when all are finished.
    int sparsestColumn() const {
        int best = 0;
        for (int j = 1; j < std::ssize(ofColumn); ++j) {
            if (columnDone[j] == 0 && (best == 0 || columnCount(j) < columnCount(best))) best = j;
        }
        return best;
    }
    int sparsestRow() const {
        int best = 0;
        for (int i = 1; i < std::ssize(ofRow); ++i) {
            if (rowDone[i] == 0 && (best == 0 || rowCount(i) < rowCount(best))) best = i;
        }
        return best;
    }
};

}  // namespace

/// B gets the elements of the basis columns, N the others, at their ordered places.
template <class T>
void splitIntoBasis(const SparseMatrix<T>& A, const OrvVectorInt& rowOrder,
                    const OrvVectorInt& columnOrder, SparseMatrix<T>* B, SparseMatrix<T>* N) {
    const int m = A.numRows();
    ChangeDimensions(m, m, B);
    ChangeDimensions(m, A.numColumns() - m, N);
    for (int i = 1; i <= m; ++i) {
        for (const auto* e = A.rows()[i]; e != nullptr; e = e->next) {
            const int k = columnOrder[e->column];
            if (k <= m) {
                B->accumulateAt(rowOrder[i], k, e->value);
            } else {
                N->accumulateAt(rowOrder[i], k - m, e->value);
            }
        }
    }
}

/// The pivot for column c when it holds several rows, given r, the row with the fewest columns:
/// r's one column when it has one left, else the row of c largest against its scale. Writes the
/// trace and returns the pivot column; r becomes the pivot row.
template <class Value>
int choosePivot(const BasisLists& lists, const RealVector<float>& scale, int c, int position,
                int* r, Value value) {
    if (lists.rowCount(*r) == 0) OrvFatalError("ppppp Singular matrix");
    if (lists.rowCount(*r) == 1) {
        const int pivotColumn = lists.ofRow[*r].front();
        OrvPrintToFile("\nsenza var row %d eq %d var %d", position, *r, pivotColumn);
        return pivotColumn;
    }
    double best = 0;
    *r = lists.ofColumn[c].front();
    for (const int q : lists.ofColumn[c]) {
        const double size = std::abs(value(q, c));
        if (scale[q] == 0 || !(size / scale[q] > best)) continue;
        best = size / scale[q];
        *r = q;
        OrvPrintToFile("\n>>>>>%e", value(q, c));
    }
    OrvPrintToFile("\nccon piu' di uno >> row %d eq %d var %d", position, *r, c);
    return c;
}

template <std::floating_point T>
void SparseMatrix<T>::OrderingLinearProgramming(
    SparseMatrix* B, SparseMatrix* N, OrvVectorInt* rowOrder,
    OrvVectorInt* columnOrder) const requires std::same_as<T, float> {
    const int m = numRows_;
    const int n = numColumns_;
    if (n <= m) OrvFatalError("numColumns <= numRows in OrderingLinearProgramming");
    const SparsePattern pattern = patternOf(*this);
    BasisLists lists{std::vector<std::vector<int>>(static_cast<std::size_t>(m) + 1),
                     std::vector<std::vector<int>>(static_cast<std::size_t>(n) + 1),
                     std::vector<char>(static_cast<std::size_t>(m) + 1, 0),
                     std::vector<char>(static_cast<std::size_t>(n) + 1, 0)};
    RealVector<float> scale(m);
    for (int i = 1; i <= m; ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            lists.ofRow[i].push_back(e->column);
            lists.ofColumn[e->column].push_back(i);
            sum += std::abs(e->value);
        }
        scale[i] = static_cast<float>(sum / n);
    }
    scale.Print("normE");
    ChangeDimensions(m, rowOrder);
    ChangeDimensions(n, columnOrder);
    const auto signedValue = [&](int i, int j) { return static_cast<double>(GetValue(i, j)); };
    const auto value = [&](int i, int j) { return std::abs(signedValue(i, j)); };
    int position = 1;
    int back = n;
    for (int c = lists.sparsestColumn(); c != 0; c = lists.sparsestColumn()) {
        const int count = lists.columnCount(c);
        OrvPrintToFile("\nrow %d var %d minEq %d", position, c, count);
        int r = 0;
        int pivotColumn = c;
        if (count == 1 &&
            value(lists.ofColumn[c].front(), c) > 0.1 * scale[lists.ofColumn[c].front()]) {
            r = lists.ofColumn[c].front();
            OrvPrintToFile("\nrow %d eq %d var %d", position, r, c);
        } else if (count > 1) {
            r = lists.sparsestRow();
            if (r == 0) break;
            pivotColumn = choosePivot(lists, scale, c, position, &r, signedValue);
            OrvPause();
        }
        if (r == 0) {  // an empty column, or a singleton too small to pivot on: non-basic
            lists.retire(c);
            (*columnOrder)[c] = back--;
            continue;
        }
        lists.pivot(r, pivotColumn);
        (*rowOrder)[r] = position;
        (*columnOrder)[pivotColumn] = position++;
    }
    // A row that found no column leaves the basis short.
    if (position <= m) OrvFatalError("ppppp Singular matrix");
    for (int j = 1; j <= n; ++j) {
        if ((*columnOrder)[j] == 0) (*columnOrder)[j] = back--;
    }
    splitIntoBasis(*this, *rowOrder, *columnOrder, B, N);
}

template class SparseMatrix<double>;
template class SparseMatrix<float>;

}  // namespace numlib
