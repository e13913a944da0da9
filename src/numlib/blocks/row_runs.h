// Storage by row runs: each row keeps one contiguous run of values from its first to its last
// column, all runs one after the other in one block, which starts with a slot that holds no value.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/containers/real_vector.h"
#include "numlib/containers/storage.h"
#include "numlib/core/errors.h"

namespace numlib {

/// Rows and columns count from 1. A row exchange exchanges where two rows' runs lie, so it is
/// meant for rows that cover the same columns.
template <std::floating_point T>
class RowRuns {
public:
    explicit RowRuns(const char* classText = "") : values_(classText, 0) {}

    /// Rows of the given first and last columns, zero-filled. A block too large to index is the
    /// class's fatal "No room in heap" with the label "operator()".
    void layOut(const char* classText, std::vector<int> first, std::vector<int> last);
    /// Leaves no rows.
    void clear();
    void swap(RowRuns& other);

    int numRows() const { return static_cast<int>(first_.size()); }
    /// The values plus the leading slot; 0 when empty.
    int size() const { return values_.size(); }
    int firstColumn(int i) const { return first_[i - 1]; }
    int lastColumn(int i) const { return last_[i - 1]; }
    bool holds(int i, int j) const {
        return i >= 1 && i <= numRows() && j >= firstColumn(i) && j <= lastColumn(i);
    }
    bool sameRuns(const RowRuns& other) const {
        return first_ == other.first_ && last_ == other.last_;
    }

    /// Unchecked.
    T& operator()(int i, int j) { return values_.data()[offsets_[i - 1] + j]; }
    const T& operator()(int i, int j) const { return values_.data()[offsets_[i - 1] + j]; }
    /// The run of row i.
    std::span<T> run(int i) {
        return {&(*this)(i, firstColumn(i)),
                static_cast<std::size_t>(lastColumn(i) - firstColumn(i) + 1)};
    }
    std::span<const T> run(int i) const {
        return {&(*this)(i, firstColumn(i)),
                static_cast<std::size_t>(lastColumn(i) - firstColumn(i) + 1)};
    }
    /// Every value, in the order of the rows as they were laid out.
    std::span<T> values() { return values_.span().subspan(values_.size() > 0 ? 1 : 0); }
    std::span<const T> values() const { return values_.span().subspan(values_.size() > 0 ? 1 : 0); }
    void swapRows(int i, int k) { std::swap(offsets_[i - 1], offsets_[k - 1]); }
    /// Puts the rows back where the layout had them.
    void restoreRowOrder();
    void fill(T value) { values_.fill(value); }

    OrvVectorInt firstColumns() const { return columns(first_); }
    OrvVectorInt lastColumns() const { return columns(last_); }

private:
    static OrvVectorInt columns(const std::vector<int>& list) {
        return OrvVectorInt(static_cast<int>(list.size()), list.data());
    }

    Storage<T> values_;
    std::vector<int> first_;
    std::vector<int> last_;
    std::vector<std::int64_t> offsets_;  ///< slot of (i, j) is offsets_[i - 1] + j
};

/// Fatal, naming the place, unless row i stores column j.
template <class T>
void requireElement(const char* classText, const RowRuns<T>& runs, int i, int j) {
    if (!runs.holds(i, j)) {
        OrvFatalError("%s%s%s()row %d column %d", classText, reason::indexOutOfRange, kind::op, i,
                      j);
    }
}

/// A line per row of a character per column: "*" on the diagonal, "x" elsewhere in the row's run,
/// "." outside it.
template <class T>
void printRunStructure(const RowRuns<T>& runs, int numColumns);

/// y = A x and y = A^T x over the stored values, each sum in ascending column or row order; y is
/// overwritten and must not overlap x.
template <class T>
void multiplyRuns(const RowRuns<T>& runs, std::span<const T> x, std::span<T> y);
template <class T>
void multiplyRunsTransposed(const RowRuns<T>& runs, std::span<const T> x, std::span<T> y);

/// y = A x or y = A^T x for a matrix of row runs, with the checks of its products: nothing
/// happens without rows, and y may be x.
template <class Matrix, class T>
void multiplyByRuns(const Matrix& A, bool transposed, const RealVector<T>& x, RealVector<T>* y,
                    const char* classText, const char* label) {
    const int n = A.numRows();
    if (n == 0) return;
    if (x.Size() != (transposed ? n : A.numColumns())) {
        fail(classText, reason::dimensionCheck, kind::function, label);
    }
    RealVector<T> result(transposed ? A.numColumns() : n);
    if (transposed) {
        multiplyRunsTransposed(A.runs(), x.elements(), result.elements());
    } else {
        multiplyRuns(A.runs(), x.elements(), result.elements());
    }
    ChangeDimensions(result.Size(), y, true);
    y->storage().assign(result.elements());
}

/// A line "%5d %5d     %22.14e" per stored value, row by row.
template <class T>
void printRunValues(const RowRuns<T>& runs);

}  // namespace numlib
