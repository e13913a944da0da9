// Read-only questions about the sparse matrix (counts, norms, nearly parallel rows, pivot
// columns), its triangular solves and their condition estimates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/core/array_kernels.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {
namespace {

template <class T>
using Node = SparseNode<T>;

/// The limit on the passes of RemoveParallelRows: with rounding, rows made orthogonal can still
/// pass a small threshold.
constexpr int parallelRowPasses = 1000;

template <class T>
double sqrtSumSqrOf(const std::vector<double>& values) {
    return values.empty() ? 0.0 : SqrtSumSqr(static_cast<int>(values.size()), values.data());
}

/// The dot product of two rows, merging their ascending columns.
template <class T>
double rowDot(const Node<T>* a, const Node<T>* b) {
    double sum = 0;
    while (a != nullptr && b != nullptr) {
        if (a->column == b->column) {
            sum += static_cast<double>(a->value) * b->value;
            a = a->next;
            b = b->next;
        } else if (a->column < b->column) {
            a = a->next;
        } else {
            b = b->next;
        }
    }
    return sum;
}

enum PairTest { absoluteCosine, sameDirection, oppositeDirection };

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::GetNonEmptyRows(OrvVectorInt* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) (*v)[i] = rows_[i] != nullptr ? 1 : 0;
}

template <std::floating_point T>
void SparseMatrix<T>::CountElementsInRows(OrvVectorInt* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) (*v)[i] = sparse_rows::length(rows_[i]);
}

template <std::floating_point T>
void SparseMatrix<T>::CountElementsInColumns(OrvVectorInt* v) const {
    ChangeDimensions(numColumns_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) ++(*v)[e->column];
    }
}

template <std::floating_point T>
void SparseMatrix<T>::CountElementsInRowsAndColumns(OrvVectorInt* rowCounts,
                                                    OrvVectorInt* columnCounts) const {
    CountElementsInRows(rowCounts);
    CountElementsInColumns(columnCounts);
}

template <std::floating_point T>
void SparseMatrix<T>::findColumnSingletons(OrvVectorInt* rowCounts, OrvVectorInt* columnCounts,
                                           OrvVectorInt* rows) const {
    CountElementsInRowsAndColumns(rowCounts, columnCounts);
    Delete(rows);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            if ((*columnCounts)[e->column] == 1) {
                rows->Append(i);
                break;
            }
        }
    }
}

template <std::floating_point T>
int SparseMatrix<T>::CountElementsBelowBand(int lowerBand) const {
    if (lowerBand > numColumns_) return 0;
    int below = 0;
    int above = 0;
    countOutsideBand(lowerBand, numColumns_, &below, &above);
    return below;
}

template <std::floating_point T>
int SparseMatrix<T>::CountElementsAboveBand(int upperBand) const {
    if (upperBand > numColumns_) return 0;
    int below = 0;
    int above = 0;
    countOutsideBand(numRows_, upperBand, &below, &above);
    return above;
}

template <std::floating_point T>
void SparseMatrix<T>::countOutsideBand(int lowerBand, int upperBand, int* below, int* above) const {
    *below = 0;
    *above = 0;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            if (e->column < i - lowerBand) ++*below;
            if (e->column > i + upperBand) ++*above;
        }
    }
}

template <std::floating_point T>
void SparseMatrix<T>::bandProfile(int* below, int* above, OrvVectorInt* belowBand,
                                  OrvVectorInt* aboveBand) const {
    const int bands = std::max(numRows_ - 2, 0);
    ChangeDimensions(bands, belowBand);
    ChangeDimensions(bands, aboveBand);
    *below = 0;
    *above = 0;
    // Elements by their distance from the diagonal, then the counts beyond each band.
    std::vector<int> belowAt(static_cast<std::size_t>(bands) + 2, 0);
    std::vector<int> aboveAt(static_cast<std::size_t>(bands) + 2, 0);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            const int distance = std::min(std::abs(e->column - i), bands + 1);
            if (e->column < i) {
                ++*below;
                ++belowAt[distance];
            } else if (e->column > i) {
                ++*above;
                ++aboveAt[distance];
            }
        }
    }
    int beyondBelow = 0;
    int beyondAbove = 0;
    for (int k = bands; k >= 1; --k) {
        beyondBelow += belowAt[k + 1];
        beyondAbove += aboveAt[k + 1];
        (*belowBand)[k] = beyondBelow;
        (*aboveBand)[k] = beyondAbove;
    }
}

template <std::floating_point T>
double SparseMatrix<T>::NormI() const {
    double norm = 0;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += std::abs(e->value);
        norm = std::max(norm, sum);
    }
    return norm;
}

template <std::floating_point T>
T SparseMatrix<T>::MaxRowSum() const requires std::same_as<T, float> {
    double largest = 0;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += e->value;
        largest = std::max(largest, sum);
    }
    return static_cast<T>(largest);
}

template <std::floating_point T>
void SparseMatrix<T>::GetRowsNorm2(Vector* v) const {
    ChangeDimensions(numRows_, v);
    std::vector<double> values;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        values.clear();
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) values.push_back(e->value);
        (*v)[i] = static_cast<T>(sqrtSumSqrOf<T>(values));
    }
}

template <std::floating_point T>
void SparseMatrix<T>::rowsSumAbs(Vector* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += std::abs(e->value);
        (*v)[i] = static_cast<T>(sum);
    }
}

template <std::floating_point T>
void SparseMatrix<T>::GetRowsSum(Vector* v) const {
    ChangeDimensions(numRows_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += e->value;
        (*v)[i] = static_cast<T>(sum);
    }
}

template <std::floating_point T>
void SparseMatrix<T>::GetColumnsSum(Vector* v) const requires std::same_as<T, double> {
    ChangeDimensions(numColumns_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) (*v)[e->column] += e->value;
    }
}

template <std::floating_point T>
void SparseMatrix<T>::GetColumnsNorm2(Vector* v) const requires std::same_as<T, double> {
    ChangeDimensions(numColumns_, v);
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            (*v)[e->column] += e->value * e->value;
        }
    }
    for (T& value : v->elements()) value = std::sqrt(value);
}

template <std::floating_point T>
void SparseMatrix<T>::GetRowsNorm2X(const Vector& x, Vector* v) const {
    if (x.Size() != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "GetRowsNorm2X");
    }
    ChangeDimensions(numRows_, v);
    std::vector<double> values;
    for (int i = 1; i <= numRows_ && hasTable(); ++i) {
        values.clear();
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) values.push_back(x[e->column]);
        if (values.empty()) continue;
        (*v)[i] =
            static_cast<T>(sqrtSumSqrOf<T>(values) / std::sqrt(static_cast<double>(values.size())));
    }
}

// Nearly parallel rows

template <std::floating_point T>
void SparseMatrix<T>::findPairs(OrvVectorInt* first, OrvVectorInt* second, double threshold,
                                int test) const {
    Delete(first);
    Delete(second);
    if (!hasTable()) return;
    Vector norms;
    GetRowsNorm2(&norms);
    for (int i = 1; i <= numRows_; ++i) {
        if (norms[i] == 0) continue;
        for (int k = i + 1; k <= numRows_; ++k) {
            if (norms[k] == 0) continue;
            const double cosine =
                rowDot(rows_[i], rows_[k]) / (static_cast<double>(norms[k]) * norms[i]);
            const bool accepted = test == absoluteCosine  ? std::abs(cosine) >= threshold
                                  : test == sameDirection ? cosine >= threshold
                                                          : cosine <= threshold;
            if (accepted) {
                first->Append(i);
                second->Append(k);
            }
        }
    }
}

namespace {

/// The threshold limited to [low, high]; not a number counts as the lower limit.
double limited(double threshold, double low, double high) {
    return std::isnan(threshold) ? low : std::clamp(threshold, low, high);
}

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::FindParallelRows(OrvVectorInt* first, OrvVectorInt* second,
                                       double minAbsCosine) const requires std::same_as<T, double> {
    findPairs(first, second, limited(std::abs(minAbsCosine), 0, 1), absoluteCosine);
}

template <std::floating_point T>
void SparseMatrix<T>::FindParallelRowsSameDirection(
    OrvVectorInt* first, OrvVectorInt* second,
    double minCosine) const requires std::same_as<T, double> {
    findPairs(first, second, limited(minCosine, 0, 1), sameDirection);
}

template <std::floating_point T>
void SparseMatrix<T>::FindParallelRowsOppositeDirection(
    OrvVectorInt* first, OrvVectorInt* second,
    double maxCosine) const requires std::same_as<T, double> {
    findPairs(first, second, limited(maxCosine, -1, 0), oppositeDirection);
}

template <std::floating_point T>
void SparseMatrix<T>::FindCorrelatedRows(OrvVectorInt* first, OrvVectorInt* second,
                                         double threshold) const requires std::same_as<T, float> {
    findPairs(first, second, limited(std::abs(threshold), 0, 1), absoluteCosine);
}

template <std::floating_point T>
void SparseMatrix<T>::FindPositivelyCorrelatedRows(
    OrvVectorInt* first, OrvVectorInt* second,
    double threshold) const requires std::same_as<T, float> {
    findPairs(first, second, limited(threshold, 0, 1), sameDirection);
}

template <std::floating_point T>
void SparseMatrix<T>::FindNegativelyCorrelatedRows(
    OrvVectorInt* first, OrvVectorInt* second,
    double threshold) const requires std::same_as<T, float> {
    findPairs(first, second, limited(threshold, -1, 0), oppositeDirection);
}

template <std::floating_point T>
void SparseMatrix<T>::RemoveParallelRows(Vector* b,
                                         double minAbsCosine) requires std::same_as<T, double> {
    if (!(minAbsCosine > 0) || b->Size() != numRows_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "RemoveParallelRows");
    }
    OrvVectorInt first;
    OrvVectorInt second;
    for (int pass = 0; pass < parallelRowPasses; ++pass) {
        findPairs(&first, &second, limited(std::abs(minAbsCosine), 0, 1), absoluteCosine);
        first.Print("first");
        second.Print("second");
        if (first.Size() == 0) break;
        bool findAgain = false;
        while (first.Size() > 0 && !findAgain) {
            // The group: p and its partners at the front of the lists.
            const int p = first[1];
            int h = 0;
            while (h < first.Size() && first[h + 1] == p) ++h;
            OrvPrintToFile("\n>>>>>>>>>> nc %d", h);
            OrvVectorInt group(h + 1);
            group[1] = p;
            for (int k = 1; k <= h; ++k) group[k + 1] = second[k];
            group.Print("doublettes");
            int pivotPosition = 1;
            int fewest = sparse_rows::length(rows_[group[1]]);
            for (int k = 2; k <= group.Size(); ++k) {
                const int count = sparse_rows::length(rows_[group[k]]);
                if (count < fewest) {
                    fewest = count;
                    pivotPosition = k;
                }
            }
            OrvPrintToFile("\n minIc %d ic %d", fewest, pivotPosition);
            const int r = group[pivotPosition];
            const double normSquared = rowDot(rows_[r], rows_[r]);
            for (int k = 1; k <= group.Size(); ++k) {
                const int s = group[k];
                if (s == r) continue;
                const double c = rowDot(rows_[s], rows_[r]) / normSquared;
                (*b)[s] -= c * (*b)[r];
                OrvPrintToFile("\n>> sum %e", c);
                for (const Node* e = rows_[r]; e != nullptr; e = e->next) {
                    accumulateAt(s, e->column, -c * e->value);
                }
            }
            if (h > 1) {
                findAgain = true;
            } else {
                first.DeleteElement(1);
                second.DeleteElement(1);
                findAgain = first.Size() == 0;
            }
        }
    }
    removeSmall(1e-10);
    this->Print("EE dopo");
}

template <std::floating_point T>
int SparseMatrix<T>::FindPivotColumns(const Vector& w,
                                      OrvVectorInt* pivot) const requires std::same_as<T, double> {
    if (w.Size() != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "FindPivotColumns");
    }
    ChangeDimensions(numRows_, pivot);
    std::vector<char> taken(static_cast<std::size_t>(numColumns_) + 1, 0);
    for (int i = 1; i <= numRows_; ++i) {
        double best = 0;
        int column = 0;
        for (const Node* e = hasTable() ? rows_[i] : nullptr; e != nullptr; e = e->next) {
            const double size = std::abs(e->value * w[e->column]);
            if (taken[e->column] == 0 && size > best) {
                best = size;
                column = e->column;
            }
        }
        if (column == 0) {
            OrvPrintToFile("\n\nRow %d singular ??", i);
            return i;
        }
        (*pivot)[i] = column;
        taken[column] = 1;
    }
    return 0;
}

// Triangular solves

namespace {

template <class T>
sparse_rows::SolveTexts solveTexts() {
    using Traits = SparseTraits<T>;
    return {Traits::classText, "Solve",          Traits::transposedSolveLabel, Traits::nonRight,
            Traits::nonLeft,   Traits::singular, Traits::singularTransposed};
}

}  // namespace

template <std::floating_point T>
void SparseMatrix<T>::requireSolveSize(const Vector& bx, const char* label) const {
    if (bx.Size() != numRows_ || !hasTable()) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, label);
    }
}

template <std::floating_point T>
void SparseMatrix<T>::SolveRight(Vector* bx) const {
    requireSolveSize(*bx, "Solve");
    sparse_rows::solveRight<T>(rows_, bx->elements(), solveTexts<T>());
}

template <std::floating_point T>
void SparseMatrix<T>::SolveLeft(Vector* bx) const {
    requireSolveSize(*bx, "Solve");
    sparse_rows::solveLeft<T>(rows_, bx->elements(), solveTexts<T>(),
                              sparse_rows::BeyondDiagonal::refuse);
}

template <std::floating_point T>
void SparseMatrix<T>::solveLeftUnit(Vector* bx) const {
    requireSolveSize(*bx, "Solve");
    sparse_rows::solveLeftUnit<T>(rows_, bx->elements());
}

template <std::floating_point T>
void SparseMatrix<T>::TransposeSolveRight(Vector* bx) const {
    requireSolveSize(*bx, Traits::transposedSolveLabel);
    sparse_rows::transposeSolveRight<T>(rows_, bx->elements(), solveTexts<T>(),
                                        sparse_rows::MissingDiagonal::refuse);
}

template <std::floating_point T>
void SparseMatrix<T>::TransposeSolveLeft(Vector* bx) const {
    requireSolveSize(*bx, Traits::transposedSolveLabel);
    sparse_rows::transposeSolveLeft<T>(rows_, bx->elements(), solveTexts<T>());
}

template <std::floating_point T>
void SparseMatrix<T>::transposeRightUnit(Vector* bx) const {
    requireSolveSize(*bx, Traits::transposedSolveLabel);
    sparse_rows::transposeSolveRightUnit<T>(rows_, bx->elements());
}

template <std::floating_point T>
void SparseMatrix<T>::transposeLeftUnit(Vector* bx) const {
    requireSolveSize(*bx, Traits::transposedSolveLabel);
    sparse_rows::transposeSolveLeftUnit<T>(rows_, bx->elements());
}

namespace {

/// The next unknown of a condition estimate: the right-hand side +1 or -1, whichever makes it
/// grow.
template <class T>
double growingUnknown(double s, double diagonal) {
    return clampTo<T>((s >= 0 ? s + 1 : s - 1) / diagonal);
}

}  // namespace

template <std::floating_point T>
T SparseMatrix<T>::ConditionNumberRight() const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "ConditionNumberRight");
    }
    std::vector<double> w(static_cast<std::size_t>(numRows_) + 1, 0.0);
    for (int i = numRows_; i >= 1; --i) {
        const Node* head = rows_[i];
        if (head != nullptr && head->column < i) {
            OrvFatalError("%sOrvMatrix non Right", Traits::classText);
        }
        if (head == nullptr || head->column != i || head->value == 0) {
            return static_cast<T>(Traits::singularEstimate);
        }
        double s = 0;
        for (const Node* e = head->next; e != nullptr; e = e->next) s -= e->value * w[e->column];
        w[i] = growingUnknown<T>(s, head->value);
    }
    double largest = 0;
    for (int i = 1; i <= numRows_; ++i) largest = std::max(largest, std::abs(w[i]));
    return static_cast<T>(clampTo<T>(largest * NormI()));
}

template <std::floating_point T>
T SparseMatrix<T>::ConditionNumberLeft() const {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "ConditionNumberLeft");
    }
    std::vector<double> w(static_cast<std::size_t>(numRows_) + 1, 0.0);
    for (int i = 1; i <= numRows_; ++i) {
        const Node* e = rows_[i];
        if (e == nullptr) {
            OrvPrintIfEnabled("%sSingular OrvMatrix", Traits::classText);
            continue;
        }
        double s = 0;
        for (; e != nullptr && e->column < i; e = e->next) s -= e->value * w[e->column];
        if (e == nullptr || e->column != i || e->value == 0) {
            return static_cast<T>(Traits::singularEstimate);
        }
        if (e->next != nullptr) OrvFatalError(Traits::nonLeft, Traits::classText);
        w[i] = growingUnknown<T>(s, e->value);
    }
    double largest = 0;
    for (int i = 1; i <= numRows_; ++i) largest = std::max(largest, std::abs(w[i]));
    return static_cast<T>(clampTo<T>(largest * NormI()));
}

template class SparseMatrix<double>;
template class SparseMatrix<float>;

}  // namespace numlib
