// Storage by row runs, shared by the diagonal-block and block-tridiagonal classes.
#include "numlib/blocks/row_runs.h"

#include <algorithm>
#include <limits>

#include "numlib/core/constants.h"

#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"

namespace numlib {

template <std::floating_point T>
void RowRuns<T>::layOut(const char* classText, std::vector<int> first, std::vector<int> last) {
    std::int64_t slots = 1;
    for (std::size_t i = 0; i < first.size(); ++i) slots += last[i] - first[i] + 1;
    if (slots > std::numeric_limits<int>::max() - 1) {
        fail(classText, reason::noRoomInHeap, kind::function, "operator()");
    }
    first_ = std::move(first);
    last_ = std::move(last);
    values_.resize(first_.empty() ? 0 : slots);
    values_.fill(0);
    restoreRowOrder();
}

template <std::floating_point T>
void RowRuns<T>::restoreRowOrder() {
    offsets_.resize(first_.size());
    std::int64_t start = 1;
    for (std::size_t i = 0; i < first_.size(); ++i) {
        offsets_[i] = start - first_[i];
        start += last_[i] - first_[i] + 1;
    }
}

template <std::floating_point T>
void RowRuns<T>::clear() {
    values_.resize(0);
    first_.clear();
    last_.clear();
    offsets_.clear();
}

template <std::floating_point T>
void RowRuns<T>::swap(RowRuns& other) {
    values_.swap(other.values_);
    first_.swap(other.first_);
    last_.swap(other.last_);
    offsets_.swap(other.offsets_);
}

template <class T>
void printRunStructure(const RowRuns<T>& runs, int numColumns) {
    for (int i = 1; i <= runs.numRows(); ++i) {
        OrvPrintToFile("\n");
        for (int j = 1; j <= numColumns; ++j) {
            const char* mark = !runs.holds(i, j) ? "." : i == j ? "*" : "x";
            OrvPrintToFile("%s", mark);
        }
    }
}

template <class T>
void printRunValues(const RowRuns<T>& runs) {
    for (int i = 1; i <= runs.numRows(); ++i) {
        for (int j = runs.firstColumn(i); j <= runs.lastColumn(i); ++j) {
            OrvPrintToFile("%5d %5d     %22.14e\n", i, j, static_cast<double>(runs(i, j)));
        }
    }
}

template <class T>
void multiplyRuns(const RowRuns<T>& runs, std::span<const T> x, std::span<T> y) {
    for (int i = 1; i <= runs.numRows(); ++i) {
        double sum = 0;
        for (int j = runs.firstColumn(i); j <= runs.lastColumn(i); ++j)
            sum += runs(i, j) * double{x[j - 1]};
        y[i - 1] = narrowTo<T>(sum);
    }
}

template <class T>
void multiplyRunsTransposed(const RowRuns<T>& runs, std::span<const T> x, std::span<T> y) {
    std::ranges::fill(y, T{0});
    for (int i = 1; i <= runs.numRows(); ++i) {
        const double xi = x[i - 1];
        for (int j = runs.firstColumn(i); j <= runs.lastColumn(i); ++j) {
            y[j - 1] = narrowTo<T>(y[j - 1] + runs(i, j) * xi);
        }
    }
}

template class RowRuns<double>;
template void multiplyRuns(const RowRuns<double>&, std::span<const double>, std::span<double>);
template void multiplyRunsTransposed(const RowRuns<double>&, std::span<const double>,
                                     std::span<double>);
template void printRunStructure(const RowRuns<double>&, int);
template void printRunValues(const RowRuns<double>&);

}  // namespace numlib
