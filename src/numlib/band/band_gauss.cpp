// Gauss elimination of a square band matrix, with scaled partial pivoting inside the band.
#include "numlib/band/band_gauss.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numlib/core/constants.h"
#include "numlib/core/print_file.h"
#include "numlib/factored/column_solves.h"

namespace numlib {
namespace {

constexpr std::int64_t largestBlock = std::numeric_limits<int>::max() - 1;

/// A row is exchanged for a candidate whose scaled element, times this, still exceeds the scaled
/// diagonal.
constexpr double exchangeFactor = 0.9;

/// A quotient by a pivot as it is stored: saturated in single precision.
template <class T>
T quotient(double x) {
    return narrowTo<T>(x);
}

/// Another updated value: rounded to the element type.
template <class T>
T rounded(double x) {
    return static_cast<T>(x);
}

void noteSingular(bool incompatible) {
    OrvPrintIfEnabled("\nSingular matrix");
    if (incompatible) OrvPrintIfEnabled(" and incompatible system");
}

}  // namespace

template <std::floating_point T>
BandGauss<T>::BandGauss(const Band& A) {
    setUp(A.numRows(), A.numColumns(), A.lowerBand(), A.upperBand(), "Initialize");
    copyIn(A);
}

template <std::floating_point T>
BandGauss<T>::BandGauss(const SparseMatrix<T>& S) {
    const auto [lower, upper] = bandWidthsOf(S);
    setUp(S.numRows(), S.numColumns(), lower, upper, "Initialize");
    copyIn(S);
}

template <std::floating_point T>
BandGauss<T>::BandGauss(const BandGauss& source)
    : OrvObject(source),
      Numbered<BandGauss>(source),
      store_(source.store_),
      n_(source.n_),
      lower_(source.lower_),
      upper_(source.upper_),
      fill_(source.fill_),
      width_(source.width_),
      transposed_(source.transposed_) {
    if (source.factored_) {
        OrvFatalError("\n%sCopy-Initilaizer constructor can not be used \nwith factored matrix",
                      Traits::gaussClassText);
    }
}

template <std::floating_point T>
BandGauss<T>& BandGauss<T>::operator=(const BandGauss& source) {
    if (source.factored_) {
        OrvFatalError("\n%sAssignment can not be used \nwith factored matrix",
                      Traits::gaussClassText);
    }
    if (this == &source) return *this;
    store_ = source.store_;
    n_ = source.n_;
    lower_ = source.lower_;
    upper_ = source.upper_;
    fill_ = source.fill_;
    width_ = source.width_;
    transposed_ = source.transposed_;
    factored_ = singular_ = false;
    pivots_.clear();
    return *this;
}

template <std::floating_point T>
BandGauss<T>& BandGauss<T>::operator=(const Band& A) {
    ReInitialize(A.numRows(), A.numColumns(), A.lowerBand(), A.upperBand());
    copyIn(A);
    return *this;
}

template <std::floating_point T>
BandGauss<T>& BandGauss<T>::operator=(const SparseMatrix<T>& S) {
    const auto [lower, upper] = bandWidthsOf(S);
    ReInitialize(S.numRows(), S.numColumns(), lower, upper);
    copyIn(S);
    return *this;
}

template <std::floating_point T>
void BandGauss<T>::setUp(int rows, int columns, int lowerBand, int upperBand, const char* label) {
    factored_ = transposed_ = singular_ = false;
    pivots_.clear();
    if (rows < 1 || columns < 1) {
        store_.resize(0);
        n_ = lower_ = upper_ = fill_ = width_ = 0;
        return;
    }
    if (rows != columns)
        fail(Traits::gaussClassText, reason::dimensionCheck, kind::function, label);
    int lower = std::clamp(lowerBand, 0, rows - 1);
    int upper = std::clamp(upperBand, 0, rows - 1);
    transposed_ = lower > 0 && upper > 0 && lower > upper;
    if (transposed_) std::swap(lower, upper);
    const int fill = upper == 0 ? 0 : std::min(lower + upper, rows - 1);
    const std::int64_t slots = std::int64_t{rows} * (lower + fill + 1) + 1;
    if (slots > largestBlock)
        fail(Traits::gaussClassText, reason::noRoomInHeap, kind::function, label);
    n_ = rows;
    lower_ = lower;
    upper_ = upper;
    fill_ = fill;
    width_ = lower + fill + 1;
    store_.resize(slots);
    store_.fill(0);
}

/// The bands are cut to the order before the exchange is decided, as at the first set-up.
template <std::floating_point T>
void BandGauss<T>::ReInitialize(int rows, int columns, int lowerBand, int upperBand) {
    if (rows >= 1 && rows == columns) {
        int lower = std::clamp(lowerBand, 0, rows - 1);
        int upper = std::clamp(upperBand, 0, rows - 1);
        const bool transposed = lower > 0 && upper > 0 && lower > upper;
        if (transposed) std::swap(lower, upper);
        if (rows == n_ && lower == lower_ && upper == upper_) {
            transposed_ = transposed;
            SetToZero();
            return;
        }
    }
    setUp(rows, columns, lowerBand, upperBand, "ReInitialize");
}

template <std::floating_point T>
void BandGauss<T>::copyIn(const Band& A) {
    const int bandWidth = A.bandWidth();
    const std::span<const T> source = A.elements();
    if (!transposed_) {
        for (int i = 1; i <= n_; ++i) {
            std::copy_n(source.begin() + (std::int64_t{i} - 1) * bandWidth + 1, bandWidth,
                        store_.data() + (std::int64_t{i} - 1) * width_ + 1);
        }
        return;
    }
    for (int i = 1; i <= n_; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) at(j, i) = source[A.slotOf(i, j)];
    }
}

template <std::floating_point T>
void BandGauss<T>::copyIn(const SparseMatrix<T>& S) {
    for (int i = 1; i <= S.numRows() && S.hasTable(); ++i) {
        for (const SparseNode<T>* e = S.GetRowElements(i); e != nullptr; e = e->next) {
            if (transposed_) {
                at(e->column, i) = e->value;
            } else {
                at(i, e->column) = e->value;
            }
        }
    }
}

template <std::floating_point T>
void BandGauss<T>::SetToZero() {
    store_.fill(0);
    factored_ = singular_ = false;
    pivots_.clear();
}

template <std::floating_point T>
void BandGauss<T>::requireMatrix() const {
    if (factored_) OrvFatalError("%s%s", Traits::gaussClassText, "OrvMatrix Destroyed");
}

template <std::floating_point T>
T& BandGauss<T>::operator()(int i, int j) {
    requireMatrix();
    const int row = transposed_ ? j : i;
    const int column = transposed_ ? i : j;
    if (row < 1 || row > n_ || column < std::max(1, row - lower_) || column > lastInMatrix(row)) {
        fail(Traits::gaussClassText, reason::dimensionCheck, kind::op, "()");
    }
    return at(row, column);
}

/// Double precision: diagonal k of A, within A's bands, n - |k| elements. Single precision:
/// diagonal k of the store, up to its fill width, all n slots of it.
template <std::floating_point T>
void BandGauss<T>::SetDiagonal(int k, double value) {
    requireMatrix();
    const T stored = narrowTo<T>(value);
    if constexpr (Traits::gaussDiagonalsOfStore) {
        if (k < -lower_ || k > fill_) {
            fail(Traits::gaussClassText, reason::dimensionCheck, kind::function, "SetDiagonal");
        }
        for (int i = 1; i <= n_; ++i) at(i, i + k) = stored;
    } else {
        const int lowerOfA = transposed_ ? upper_ : lower_;
        const int upperOfA = transposed_ ? lower_ : upper_;
        if (k < -lowerOfA || k > upperOfA) {
            fail(Traits::gaussClassText, reason::dimensionCheck, kind::function, "SetDiagonal");
        }
        const int inStore = transposed_ ? -k : k;
        for (int i = std::max(1, 1 - inStore); i <= std::min(n_, n_ - inStore); ++i) {
            at(i, i + inStore) = stored;
        }
    }
}

template <std::floating_point T>
void BandGauss<T>::SetDiagonal(int k, const Vector& v) {
    requireMatrix();
    int lowest = 0;
    int highest = 0;
    int inStore = k;
    if constexpr (Traits::gaussDiagonalsOfStore) {
        lowest = -lower_;
        highest = fill_;
    } else {
        lowest = -(transposed_ ? upper_ : lower_);
        highest = transposed_ ? lower_ : upper_;
        if (transposed_) inStore = -k;
    }
    if (k < lowest || k > highest || v.Size() != n_ - std::abs(k)) {
        fail(Traits::gaussClassText, reason::dimensionCheck, kind::function, "SetDiagonal");
    }
    for (int m = 1; m <= v.Size(); ++m) {
        const int i = inStore < 0 ? m - inStore : m;
        at(i, i + inStore) = v[m];
    }
}

/// Nothing is done to a triangular or diagonal store. Every multiplier is stored, even where the
/// pivot row has nothing to subtract.
template <std::floating_point T>
void BandGauss<T>::Factorize() {
    if (factored_) return;
    factored_ = true;
    singular_ = false;
    if (lower_ == 0 || fill_ == 0) return;
    pivots_.assign(n_ + 1, 0);
    std::vector<T> scales(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        double largest = 0;
        for (int j = std::max(1, i - lower_); j <= lastInMatrix(i); ++j) {
            largest = std::max(largest, std::abs(static_cast<double>(at(i, j))));
        }
        scales[i] = largest == 0 ? static_cast<T>(Traits::zeroRowScale) : narrowTo<T>(1 / largest);
    }
    T* const a = store_.data();
    const int step = width_ - 1;  // slots from (i, j) to (i + 1, j)
    for (int i = 1; i < n_; ++i) {
        const int last = lastInColumn(i);
        const int diagonal = slotOf(i, i);
        double best = 0;
        int candidate = i;
        for (int r = i + 1, slot = diagonal + step; r <= last; ++r, slot += step) {
            const double scaled = std::abs(static_cast<double>(a[slot]) * scales[r]);
            if (scaled > best) {
                best = scaled;
                candidate = r;
            }
        }
        pivots_[i] = i;
        if (best == 0) continue;
        if (exchangeFactor * best > std::abs(static_cast<double>(a[diagonal]) * scales[i])) {
            const int other = slotOf(candidate, i);
            std::swap_ranges(a + diagonal, a + diagonal + fill_ + 1, a + other);
            std::swap(scales[i], scales[candidate]);
            pivots_[i] = candidate;
        }
        if (a[diagonal] == 0) {
            OrvPrintIfEnabled("\nSingular Matrix");
            singular_ = true;
            continue;
        }
        const double reciprocal = 1 / static_cast<double>(a[diagonal]);
        const int lastColumn = lastInFactor(i);
        int first = i + 1;
        while (first <= lastColumn && a[diagonal + first - i] == 0) ++first;
        int end = lastColumn;
        while (end >= first && a[diagonal + end - i] == 0) --end;
        const T* const pivotRow = a + diagonal - i;  // pivotRow[j] is (i, j)
        for (int r = i + 1, slot = diagonal + step; r <= last; ++r, slot += step) {
            if (a[slot] == 0) continue;
            const T multiplier = quotient<T>(reciprocal * a[slot]);
            a[slot] = multiplier;
            T* const row = a + slot - i;  // row[j] is (r, j)
            for (int j = first; j <= end; ++j) {
                row[j] = rounded<T>(row[j] - static_cast<double>(multiplier) * pivotRow[j]);
            }
        }
    }
    pivots_[n_] = n_;
    if (at(n_, n_) == 0) singular_ = true;
}

template <std::floating_point T>
void BandGauss<T>::solve(Orientation orientation, std::span<T> x) {
    if (std::ssize(x) != n_) {
        fail(Traits::gaussClassText, reason::dimensionCheck, kind::function,
             orientation == Orientation::plain ? "Solve" : "TransposeSolve");
    }
    Factorize();
    if (n_ == 0) return;
    if (lower_ == 0 && upper_ == 0) {
        solveDiagonal(x);
    } else if (upper_ == 0) {
        solveLower(orientation, x);
    } else if (lower_ == 0) {
        solveUpper(orientation, x);
    } else if ((orientation == Orientation::plain) != transposed_) {
        solveWithFactors(x);
    } else {
        solveWithTransposedFactors(x);
    }
}

/// x(k) = sum / a(k, k); or 0, with a note, for a zero pivot.
template <std::floating_point T>
void BandGauss<T>::settle(int k, double sum, bool incompatible, std::span<T> x) const {
    const T pivot = at(k, k);
    if (pivot == 0) {
        noteSingular(incompatible);
        x[k - 1] = 0;
    } else {
        x[k - 1] = quotient<T>(sum / pivot);
    }
}

template <std::floating_point T>
void BandGauss<T>::solveDiagonal(std::span<T> x) const {
    for (int k = 1; k <= n_; ++k) settle(k, x[k - 1], x[k - 1] != 0, x);
}

/// A lower triangle: forward substitution for A, backward for A^T.
template <std::floating_point T>
void BandGauss<T>::solveLower(Orientation orientation, std::span<T> x) const {
    if (orientation == Orientation::plain) {
        for (int k = 1; k <= n_; ++k) {
            double sum = x[k - 1];
            for (int j = std::max(1, k - lower_); j < k; ++j) sum -= at(k, j) * double{x[j - 1]};
            settle(k, sum, sum != 0, x);
        }
        return;
    }
    for (int k = n_; k >= 1; --k) {
        double sum = x[k - 1];
        for (int r = k + 1; r <= lastInColumn(k); ++r) sum -= at(r, k) * double{x[r - 1]};
        settle(k, sum, false, x);
    }
}

/// An upper triangle: backward substitution for A, forward for A^T.
template <std::floating_point T>
void BandGauss<T>::solveUpper(Orientation orientation, std::span<T> x) const {
    if (orientation == Orientation::plain) {
        for (int k = n_; k >= 1; --k) {
            double sum = x[k - 1];
            for (int j = k + 1; j <= lastInFactor(k); ++j) sum -= at(k, j) * double{x[j - 1]};
            settle(k, sum, false, x);
        }
        return;
    }
    for (int k = 1; k <= n_; ++k) {
        double sum = x[k - 1];
        for (int j = firstInColumnOfFactor(k); j < k; ++j) sum -= at(j, k) * double{x[j - 1]};
        settle(k, sum, x[k - 1] != 0, x);
    }
}

/// L, applied step by step with the exchanges, then U.
template <std::floating_point T>
void BandGauss<T>::solveWithFactors(std::span<T> x) const {
    const T* const a = store_.data();
    const int step = width_ - 1;
    for (int k = 1; k <= n_; ++k) {
        if (pivots_[k] != k) std::swap(x[k - 1], x[pivots_[k] - 1]);
        const int diagonal = slotOf(k, k);
        if (a[diagonal] == 0) {
            noteSingular(x[k - 1] != 0);
            x[k - 1] = 0;
            continue;
        }
        const double xk = x[k - 1];
        if (xk == 0) continue;
        for (int r = k + 1, slot = diagonal + step; r <= lastInColumn(k); ++r, slot += step) {
            x[r - 1] = rounded<T>(x[r - 1] - static_cast<double>(a[slot]) * xk);
        }
    }
    for (int k = n_; k >= 1; --k) {
        const int diagonal = slotOf(k, k);
        if (a[diagonal] == 0) {
            x[k - 1] = 0;
            continue;
        }
        const T* const row = a + diagonal - k;
        double sum = 0;
        for (int j = k + 1; j <= lastInFactor(k); ++j)
            sum += static_cast<double>(row[j]) * x[j - 1];
        x[k - 1] = quotient<T>((x[k - 1] - sum) / row[k]);
    }
}

/// U^T, then the transposed steps of L in reverse order, each followed by its exchange.
template <std::floating_point T>
void BandGauss<T>::solveWithTransposedFactors(std::span<T> x) const {
    const T* const a = store_.data();
    const int step = width_ - 1;
    for (int k = 1; k <= n_; ++k) {
        const int diagonal = slotOf(k, k);
        if (a[diagonal] == 0) {
            noteSingular(false);
            x[k - 1] = 0;
            continue;
        }
        double sum = 0;
        const int first = firstInColumnOfFactor(k);
        for (int j = first, slot = slotOf(first, k); j < k; ++j, slot += step) {
            sum += static_cast<double>(a[slot]) * x[j - 1];
        }
        x[k - 1] = rounded<T>((x[k - 1] - sum) / a[diagonal]);
    }
    for (int k = n_ - 1; k >= 1; --k) {
        double xk = x[k - 1];
        for (int r = k + 1, slot = slotOf(k, k) + step; r <= lastInColumn(k); ++r, slot += step) {
            xk -= static_cast<double>(a[slot]) * x[r - 1];
        }
        x[k - 1] = rounded<T>(xk);
        if (pivots_[k] != k) std::swap(x[k - 1], x[pivots_[k] - 1]);
    }
}

template <std::floating_point T>
void BandGauss<T>::PrintObject() const {
    OrvPrintToFile(Traits::gaussCaption, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d", n_, n_);
    if (transposed_) OrvPrintToFile("\nThe Matrix has been transposed!");
    OrvPrintToFile("\nlowerBand %d upperBand %d\n", lower_, upper_);
    if (factored_) OrvPrintToFile("\nThe matrix is factored\n");
    for (int i = 1; i <= n_; ++i) {
        const int last = factored_ ? lastInFactor(i) : lastInMatrix(i);
        for (int j = 1; j <= n_; ++j) {
            if (j >= std::max(1, i - lower_) && j <= last) {
                OrvPrintToFile(" %12.4e", static_cast<double>(at(i, j)));
            } else {
                OrvPrintToFile("      .      ");
            }
        }
        OrvPrintToFile("\n");
    }
}

template <class T>
void Solve(BandGauss<T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    Solve(F, x);
}

template <class T>
void TransposeSolve(BandGauss<T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    TransposeSolve(F, x);
}

template <class T>
void Solve(BandGauss<T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::plain, BX);
}

template <class T>
void TransposeSolve(BandGauss<T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::transposed, BX);
}

template <class T>
void Solve(BandGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    Solve(F, X);
}

template <class T>
void TransposeSolve(BandGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    TransposeSolve(F, X);
}

#define INSTANTIATE_BAND_GAUSS(T)                                                      \
    template class BandGauss<T>;                                                       \
    template void Solve(BandGauss<T>*, const RealVector<T>&, RealVector<T>*);          \
    template void TransposeSolve(BandGauss<T>*, const RealVector<T>&, RealVector<T>*); \
    template void Solve(BandGauss<T>*, DenseMatrix<T>*);                               \
    template void TransposeSolve(BandGauss<T>*, DenseMatrix<T>*);                      \
    template void Solve(BandGauss<T>*, const DenseMatrix<T>&, DenseMatrix<T>*);        \
    template void TransposeSolve(BandGauss<T>*, const DenseMatrix<T>&, DenseMatrix<T>*);

INSTANTIATE_BAND_GAUSS(double)
INSTANTIATE_BAND_GAUSS(float)

}  // namespace numlib
