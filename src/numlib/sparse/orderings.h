// Orderings for sparse Gauss elimination and the symbolic fill count. They read the pattern of a
// matrix (and its values only where a rule says so), and serve both precisions alike.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "numlib/sparse/sparse_rows.h"

namespace numlib {

/// A matrix's pattern by rows: the columns of row i (ascending) are column[start[i] ..
/// start[i+1] - 1], with their values beside them. Rows count from 1; start[0] is unused.
struct SparsePattern {
    int numRows = 0;
    int numColumns = 0;
    std::vector<std::int64_t> start;
    std::vector<int> column;
    std::vector<double> value;

    template <class T>
    static SparsePattern of(std::span<SparseNode<T>* const> rows, int numColumns) {
        SparsePattern pattern;
        pattern.numRows = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
        pattern.numColumns = numColumns;
        pattern.start.assign(static_cast<std::size_t>(pattern.numRows) + 2, 0);
        for (int i = 1; i <= pattern.numRows; ++i) {
            pattern.start[i] = static_cast<std::int64_t>(pattern.column.size());
            for (const SparseNode<T>* e = rows[i]; e != nullptr; e = e->next) {
                pattern.column.push_back(e->column);
                pattern.value.push_back(e->value);
            }
        }
        pattern.start[static_cast<std::size_t>(pattern.numRows) + 1] =
            static_cast<std::int64_t>(pattern.column.size());
        return pattern;
    }
    std::span<const int> columnsOf(int i) const {
        return std::span(column).subspan(start[i], start[i + 1] - start[i]);
    }
    std::span<const double> valuesOf(int i) const {
        return std::span(value).subspan(start[i], start[i + 1] - start[i]);
    }
};

/// Positions of rows and columns (1-based values, index 0 unused), or orders, as each routine says.
struct SparseOrdering {
    std::vector<int> rows;
    std::vector<int> columns;
    /// Of the ordering by rows: the columns as the rows placed them, before the order is
    /// completed (index 0 unused).
    std::vector<int> placedColumns;
};

/// How the dense-row rule of the Gauss ordering weighs the columns.
struct ColumnWeighting {
    double zeroWeight;     ///< stands for a column whose weight is 0
    bool singlePrecision;  ///< weights summed in float
};

/// The staircase ordering for Gauss elimination; position vectors. Fatal when more than one row
/// ends up without a place.
SparseOrdering orderingGauss(const SparsePattern& pattern, ColumnWeighting weighting);

/// One permutation for rows and columns, pivots on the diagonal; position vectors. The pattern
/// must be square.
SparseOrdering orderingDiagonal(const SparsePattern& pattern);

/// Rows placed one at a time with their remaining columns; order vectors.
SparseOrdering orderingByRows(const SparsePattern& pattern);

/// The elements of L (strictly below the diagonal) and of U (the diagonal and above) that Gauss
/// elimination without pivoting, in the given order, would hold. The pattern must be square.
std::int64_t gaussFillingUp(const SparsePattern& pattern);

}  // namespace numlib
