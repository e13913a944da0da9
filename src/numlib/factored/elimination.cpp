// Gauss and Crout elimination.
#include "numlib/factored/elimination.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "numlib/containers/traits.h"
#include "numlib/core/constants.h"
#include "numlib/factored/block_kernels.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

/// The largest magnitude in a row; a row of zeros gets a value that keeps it from being a pivot.
template <typename T>
T rowSize(std::span<const T> row) {
    T largest = 0;
#pragma omp simd reduction(max : largest)
    for (size_t j = 0; j < row.size(); ++j) {
        const T magnitude = std::abs(row[j]);
        largest = magnitude > largest ? magnitude : largest;
    }
    return largest == 0 ? narrowTo<T>(libraryInfinity) : largest;
}

template <typename T>
void exchangeRows(Elimination<T> work, int k, int other) {
    work.pivots[k] = other;
    if (other == k) return;
    std::swap(work.scales[k], work.scales[other]);
#pragma omp simd
    for (int j = 0; j < work.a.columns; ++j) {
        const T upper = work.a(k, j);
        work.a(k, j) = work.a(other, j);
        work.a(other, j) = upper;
    }
}

template <typename T>
CLONED_PER_INSTRUCTION_SET void setReciprocalScales(Elimination<T> work) {
    for (int i = 0; i < work.a.rows; ++i) {
        work.scales[i] = 1 / std::max(rowSize<T>(work.a.row(i)), std::numeric_limits<T>::min());
    }
}

/// Whether a multiplier of `largest` over `pivot` would lie beyond the range of T, where it could
/// not be stored.
template <typename T>
bool beyondStorable(double largest, double pivot) {
    if constexpr (SinglePrecision<T>) {
        return largest > largestFloat * pivot;
    } else {
        return largest / std::numeric_limits<T>::max() > pivot;
    }
}

/// `chosen`, the row of the pivot of column j among the rows from `first` on, unless a multiplier
/// would then lie beyond the range of T: then the row of the largest magnitude of the column.
template <typename T>
int withStorableMultipliers(Block<T> a, int j, int first, int chosen) {
    int largestRow = chosen;
    for (int i = first; i < a.rows; ++i) {
        if (std::abs(a(i, j)) > std::abs(a(largestRow, j))) largestRow = i;
    }
    return beyondStorable<T>(std::abs(a(largestRow, j)), std::abs(a(chosen, j))) ? largestRow
                                                                                 : chosen;
}

/// What the choice of the pivot of column k needs to know of the column from the diagonal down.
/// It sees the rows in their order, and can do so while they are being updated.
class PivotSearch {
public:
    explicit PivotSearch(int k) : k_(k), bestRow_(k), largestRow_(k) {}

    void look(int i, double scale, double element) {
        const double magnitude = std::abs(element);
        if (magnitude > largest_) {
            largest_ = magnitude;
            largestRow_ = i;
        }
        if (i == k_) return;
        if (const double value = std::abs(scale * element); value > best_) {
            best_ = value;
            bestRow_ = i;
        }
    }

    /// Brings the pivot to the diagonal: the row of the largest scaled candidate below it, if that
    /// beats the diagonal's by the handicap, and the largest magnitude if a multiplier could not
    /// be stored otherwise. False when the column offers no pivot.
    template <typename T>
    bool settle(Elimination<T> work) const {
        constexpr double handicap = 0.9;
        const double diagonal = std::abs(double{work.scales[k_]} * work.a(k_, k_));
        const int chosen = handicap * best_ > diagonal ? bestRow_ : k_;
        // The first row of the largest magnitude takes over only if it is larger than the chosen
        // one, whose multipliers could then not all be stored.
        const double pivot = std::abs(work.a(chosen, k_));
        const bool larger = largest_ > pivot;
        exchangeRows(work, k_, larger && beyondStorable<T>(largest_, pivot) ? largestRow_ : chosen);
        return work.a(k_, k_) != 0;
    }

private:
    int k_;
    double best_ = 0;
    int bestRow_;
    double largest_ = -1;
    int largestRow_;
};

/// Brings the pivot of column k to the diagonal; false when the column offers none.
template <typename T>
bool choosePivot(Elimination<T> work, int k) {
    PivotSearch search(k);
    for (int i = k; i < work.a.rows; ++i) search.look(i, work.scales[i], work.a(i, k));
    return search.settle(work);
}

/// Step k, passing over zero multipliers and the zeros at both ends of the pivot row. Returns the
/// number of elements it updated.
template <typename T>
CLONED_PER_INSTRUCTION_SET long eliminateColumn(Elimination<T> work, int k) {
    if (!choosePivot(work, k)) return 0;
    const Block<T> a = work.a;
    int begin = k + 1;
    int end = a.columns;
    while (begin < end && a(k, begin) == 0) ++begin;
    while (begin < end && a(k, end - 1) == 0) --end;

    long updated = 0;
    for (int i = k + 1; i < a.rows; ++i) {
        if (a(i, k) == 0) continue;
        const double multiplier = 1.0 / a(k, k) * a(i, k);
        a(i, k) = narrowTo<T>(multiplier);
#pragma omp simd
        for (int j = begin; j < end; ++j) a(i, j) = narrowTo<T>(a(i, j) - multiplier * a(k, j));
        updated += end - begin;
    }
    return updated;
}

/// The steps of the tileSize columns from `left` on, updating those columns only. Each step
/// looks for the next one's pivot as it updates the rows.
CLONED_PER_INSTRUCTION_SET void eliminatePanel(Elimination<double> work, int left) {
    const Block<double> a = work.a;
    std::optional<PivotSearch> next;
    for (long column = 0; column < tileSize; ++column) {
        const int k = left + static_cast<int>(column);
        const bool regular = next ? next->settle(work) : choosePivot(work, k);
        next.reset();
        if (!regular) continue;

        // With these two masks, one vector operation per row leaves the finished columns alone,
        // stores the multiplier and updates the columns to its right.
        double kept[tileSize];
        double pivotRow[tileSize];
#pragma omp simd
        for (long j = 0; j < tileSize; ++j) {
            const double element = a.first[k * a.stride + left + j];
            kept[j] = j == column ? 0.0 : 1.0;
            pivotRow[j] = j > column ? element : kept[j] - 1;
        }
        const double reciprocal = 1 / a(k, k);
        const auto update = [&](int i) {
            const double multiplier = reciprocal * a(i, k);
            double* row = &a(i, left);
#pragma omp simd
            for (int j = 0; j < tileSize; ++j) row[j] = kept[j] * row[j] - multiplier * pivotRow[j];
        };
        if (column + 1 == tileSize) {
            for (int i = k + 1; i < a.rows; ++i) update(i);
            continue;
        }
        next.emplace(k + 1);
        for (int i = k + 1; i < a.rows; ++i) {
            update(i);
            next->look(i, work.scales[i], a(i, k + 1));
        }
    }
}

/// The same for any multiple of tileSize, with nearly all the work in matrix products. A few
/// columns are taken a panel at a time, by updates of rank tileSize; more are halved, which makes
/// the products deep enough for the BLAS.
void eliminateByBlocks(Elimination<double> work, int left, int width) {
    constexpr int widestByPanels = 64;
    if (width == tileSize) return eliminatePanel(work, left);
    const Block<double> a = work.a;
    const int head = width <= widestByPanels ? tileSize : firstHalf(width);
    const int tail = width - head;
    const int middle = left + head;
    const int below = a.rows - middle;
    const Block<double> upperRight = a.part(left, middle, head, tail);

    eliminateByBlocks(work, left, head);
    solveUnitLower(a.part(left, left, head, head), upperRight);
    subtractProduct(a.part(middle, left, below, head), upperRight,
                    a.part(middle, middle, below, tail));
    eliminateByBlocks(work, middle, tail);
}

/// Crout's factors have the unit diagonal in U. A row of U whose quotients by its pivot would lie
/// beyond the range of T is kept whole instead; `divisors` holds its pivot, and 1 for the others.
template <typename T>
class CroutRows {
public:
    explicit CroutRows(int n) : divisors_(n, 1.0) {}

    /// a(i, j) less the first `count` terms of the product of row i and column j.
    double reduced(Block<T> a, int i, int j, int count) const {
        double sum = a(i, j);
        if (wholeRows_ == 0) {
            for (int k = 0; k < count; ++k) sum -= double{a(i, k)} * a(k, j);
        } else {
            for (int k = 0; k < count; ++k) sum -= double{a(i, k)} / divisors_[k] * a(k, j);
        }
        return sum;
    }

    /// Row j of U right of the regular pivot a(j, j).
    void storeUpper(Block<T> a, int j) {
        const double pivot = a(j, j);
        std::vector<double> sums(a.columns);
        double largest = 0;
        for (int l = j + 1; l < a.columns; ++l) {
            sums[l] = reduced(a, j, l, j);
            largest = std::max(largest, std::abs(sums[l]));
        }
        const bool whole = largest / std::numeric_limits<T>::max() > std::abs(pivot);
        for (int l = j + 1; l < a.columns; ++l) {
            a(j, l) = narrowTo<T>(whole ? sums[l] : sums[l] / pivot);
        }
        if (!whole) return;
        divisors_[j] = pivot;
        ++wholeRows_;
    }

    /// Moves the diagonal from U to L.
    void moveDiagonalToUpper(Block<T> a) const {
        for (int k = 0; k < a.rows; ++k) {
            const double pivot = a(k, k);
            if (pivot == 0) continue;
            const bool whole = divisors_[k] != 1.0;
            for (int j = k + 1; j < a.rows; ++j) {
                if (!whole) a(k, j) = narrowTo<T>(a(k, j) * pivot);
                a(j, k) = narrowTo<T>(a(j, k) / pivot);
            }
        }
    }

private:
    std::vector<double> divisors_;
    int wholeRows_ = 0;
};

}  // namespace

template <typename T>
void gaussElimination(Elimination<T> work) {
    const int n = work.a.rows;
    setReciprocalScales(work);
    for (int k = 0; k < n; ++k) {
        [[maybe_unused]] const long updated = eliminateColumn(work, k);

        // Single steps suit a banded or sparse matrix. Tiles take over once it has filled in.
        if constexpr (std::is_same_v<T, double>) {
            const long rest = n - k - 1;
            if (rest % tileSize == 0 && updated * tileSize > rest * rest) {
                return eliminateByBlocks(work, k + 1, static_cast<int>(rest));
            }
        }
    }
}

template <typename T>
void croutElimination(Elimination<T> work) {
    const Block<T> a = work.a;
    const auto candidate = [&](int i, int j) { return std::abs(double{a(i, j)}) / work.scales[i]; };
    for (int i = 0; i < a.rows; ++i) work.scales[i] = rowSize<T>(a.row(i));
    CroutRows<T> rows(a.rows);
    for (int j = 0; j < a.rows; ++j) {
        int bestRow = j;
        for (int i = j; i < a.rows; ++i) {
            a(i, j) = narrowTo<T>(rows.reduced(a, i, j, j));
            if (candidate(i, j) > candidate(bestRow, j)) bestRow = i;
        }
        exchangeRows(work, j, withStorableMultipliers(a, j, j, bestRow));
        if (a(j, j) != 0) rows.storeUpper(a, j);
    }
    rows.moveDiagonalToUpper(a);
}

template void gaussElimination(Elimination<double>);
template void croutElimination(Elimination<double>);
template void gaussElimination(Elimination<float>);
template void croutElimination(Elimination<float>);

}  // namespace numlib
