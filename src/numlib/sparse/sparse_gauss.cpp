// Gauss elimination with row interchanges on sparse rows: set-up, ordering, factorization, solves
// and the accuracy check.
#include "numlib/sparse/sparse_gauss.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numlib/sparse/orderings.h"
#include "numlib/sparse/sparse_file_limits.h"

namespace numlib {
namespace {

constexpr const char* destroyed = "OrvMatrix Destroyed";

/// A candidate pivot row must be this much better than the one held to replace it.
constexpr double pivotPreference = 0.9;
/// SolveAndDestroy keeps the natural pivot unless it is negligible beside a candidate.
constexpr double negligiblePivot = 100;
/// The relative size below which an updated value counts as cancelled, in epsilons.
constexpr double cancellationEpsilons = 10;

template <class T>
using Node = SparseNode<T>;

/// The relative size of a row's first element: |first| over the sum of the magnitudes.
template <class T>
double leadingWeight(const Node<T>* row) {
    double sum = 0;
    for (const Node<T>* e = row; e != nullptr; e = e->next) sum += std::abs(e->value);
    return sum == 0 ? 0.0 : std::abs(row->value) / sum;
}

template <class T>
sparse_rows::SolveTexts solveTexts(const char* sizeLabel) {
    using Traits = SparseGaussTraits<T>;
    return {Traits::classText,
            sizeLabel,
            "Solve",
            std::same_as<T, double> ? "%sOrvMatrixDouble non Right" : "%sOrvMatrix non Right",
            std::same_as<T, double> ? "%sOrvMatrixDouble non Left" : "%sOrvMatrix non Left",
            Traits::singular,
            Traits::singularTransposed};
}

/// Adds `multiplier` times the pivot row after its first element to row j, whose first element
/// has been taken away. A value that cancels below `tolerance` relative to the old one is
/// dropped; missing positions are filled in. Dropped elements go to the pool and fill takes from
/// it.
template <class T>
void updateRow(Node<T>*& row, const Node<T>* pivotRow, double multiplier, double tolerance,
               SparseElementPool<T>* pool, const char* classText) {
    Node<T>** link = &row;
    for (const Node<T>* u = pivotRow->next; u != nullptr; u = u->next) {
        while (*link != nullptr && (*link)->column < u->column) link = &(*link)->next;
        const double change = multiplier * u->value;
        if (*link != nullptr && (*link)->column == u->column) {
            Node<T>* target = *link;
            const double old = target->value;
            const double updated = old + change;
            if (std::abs(updated) > tolerance * std::abs(old)) {
                target->value = narrowTo<T>(updated);
                link = &target->next;
            } else {
                *link = target->next;
                pool->give(target);
            }
        } else {
            Node<T>* fill = sparse_rows::newNode(u->column, pool, classText, "InsertElement");
            fill->value = narrowTo<T>(change);
            fill->next = *link;
            *link = fill;
            link = &fill->next;
        }
    }
}

/// The rows that start in each column, kept up to date lazily: an entry is valid while its row
/// still starts there.
template <class T>
class RowsByFirstColumn {
public:
    RowsByFirstColumn(const RowTable<T>& rows, int n)
        : rows_(rows), starting_(static_cast<std::size_t>(n) + 1) {
        for (int i = 1; i <= n; ++i) note(i);
    }
    void note(int i) {
        if (rows_[i] != nullptr) starting_[rows_[i]->column].push_back(i);
    }
    /// The rows below `step` whose first element is in column `step`, ascending, once each.
    const std::vector<int>& candidates(int step) {
        auto& list = starting_[step];
        std::erase_if(list, [&](int r) {
            return r <= step || rows_[r] == nullptr || rows_[r]->column != step;
        });
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    }

private:
    const RowTable<T>& rows_;
    std::vector<std::vector<int>> starting_;
};

template <class T>
int countEmptyRows(const RowTable<T>& rows) {
    return rows.empty() ? 0 : static_cast<int>(std::count(rows.begin() + 1, rows.end(), nullptr));
}

}  // namespace

template <std::floating_point T>
SparseGauss<T>::SparseGauss(const Matrix& A) {
    Initialize(A.numRows(), A.numColumns());
    *this = A;
}

template <std::floating_point T>
SparseGauss<T>::SparseGauss(const std::string& fileName) {
    Initialize(0, 0);
    // A constructor that throws runs no destructor, so the rows read so far are released here.
    try {
        readSparseTextFile(
            fileName, Traits::classText, kind::constructor, "FILE",
            [&](int rows, int columns) { Initialize(rows, columns); },
            [&](int i, int j, double value) { (*this)(i, j) = static_cast<T>(value); });
    } catch (...) {
        release(nullptr);
        throw;
    }
}

template <std::floating_point T>
SparseGauss<T>::SparseGauss(const SparseGauss& F) : OrvObject(F), Numbered<SparseGauss<T>>(F) {
    OrvFatalError("\n%sUses copy-initializer constructor%s\n %s N. %d", Traits::classText, "",
                  Traits::name, F.objectNumber());
}

template <std::floating_point T>
void SparseGauss<T>::Initialize(int rows, int columns) {
    release(nullptr);
    if (rows > 0 && columns > 0 && rows != columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Initialize");
    }
    if (rows <= 0 || columns <= 0) {
        numRows_ = 0;
        numColumns_ = 0;
        rows_.clear();
        return;
    }
    numRows_ = rows;
    numColumns_ = columns;
    rows_ = sparse_rows::newTable<T>(rows, Traits::classText, "Initialize");
}

template <std::floating_point T>
void SparseGauss<T>::release(Pool* pool) {
    sparse_rows::clearAll(rows_, pool);
    sparse_rows::clearAll(lower_.rows(), pool);
    Delete(&lower_);
    pivots_.clear();
    factored_ = 0;
    matrixState_ = 0;
    orderingState_ = 0;
    accuracyDone_ = 0;
    norm_ = 0;
}

template <std::floating_point T>
SparseGauss<T>& SparseGauss<T>::operator=(const Matrix& A) {
    Initialize(A.numRows(), A.numColumns());
    for (int i = 1; i <= numRows_ && A.hasTable(); ++i) {
        rows_[i] =
            sparse_rows::copy(A.rows()[i], static_cast<Pool*>(nullptr), Traits::classText, "Copy");
    }
    return *this;
}

template <std::floating_point T>
void SparseGauss<T>::replace(Matrix* A) {
    if (A->numRows() != A->numColumns()) {
        fail(Traits::classText, reason::dimensionCheck, kind::function,
             "ReplaceOrvMatrixWithOrvFactored");
    }
    release(nullptr);
    numRows_ = A->numRows();
    numColumns_ = A->numColumns();
    rows_ = A->releaseRows();
    if (numRows_ == 0) rows_.clear();
}

template <std::floating_point T>
void SparseGauss<T>::changeDimensions(int rows, int columns) {
    if (rows > 0 && columns > 0 && rows != columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "ChangeDimensions");
    }
    Initialize(rows, columns);
}

template <std::floating_point T>
void SparseGauss<T>::refuseDestroyed() const {
    if (factored_ != 0 || matrixState_ != 0) OrvFatalError("%s%s", Traits::classText, destroyed);
}

template <std::floating_point T>
T& SparseGauss<T>::operator()(int i, int j) {
    refuseDestroyed();
    if (i < 1 || i > numRows_ || j < 1 || j > numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "()");
    }
    accuracyDone_ = 0;
    return sparse_rows::findOrInsert(rows_[i], j, static_cast<Pool*>(nullptr), Traits::classText,
                                     "InsertElement")
        ->value;
}

template <std::floating_point T>
void SparseGauss<T>::InsertStoredElement(int i, int j, double value, Pool* pool) {
    refuseDestroyed();
    if (i < 1 || i > numRows_ || j < 1 || j > numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "()");
    }
    accuracyDone_ = 0;
    sparse_rows::findOrInsert(rows_[i], j, pool, Traits::classText, "InsertStoredElement")->value =
        static_cast<T>(value);
}

template <std::floating_point T>
void SparseGauss<T>::RemoveElement(int i, int j) {
    refuseDestroyed();
    if (i < 1 || i > numRows_) return;
    delete sparse_rows::unlink(rows_[i], j);
    accuracyDone_ = 0;
}

template <std::floating_point T>
void SparseGauss<T>::CleanRow(int i) {
    refuseDestroyed();
    if (i < 1 || i > numRows_) return;
    sparse_rows::clear(rows_[i], static_cast<Pool*>(nullptr));
    accuracyDone_ = 0;
}

template <std::floating_point T>
void SparseGauss<T>::removeSmall(double eps) {
    refuseDestroyed();
    Matrix view;
    view.adoptRows(std::move(rows_), numColumns_);
    if constexpr (isDouble) {
        view.RemoveSmallElements(eps);
    } else {
        view.CleanSmallElements(static_cast<float>(eps));
    }
    rows_ = view.releaseRows();
    if (numRows_ == 0) rows_.clear();
    accuracyDone_ = 0;
}

template <std::floating_point T>
void SparseGauss<T>::product(const Vector& x, Vector* y) const {
    refuseDestroyed();
    if (x.Size() != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::op, "Product");
    }
    Vector result(numRows_);
    for (int i = 1; i <= numRows_; ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            sum = static_cast<T>(sum + static_cast<double>(x[e->column]) * e->value);
        }
        result[i] = static_cast<T>(sum);
    }
    Swap(y, &result);
}

template <std::floating_point T>
void SparseGauss<T>::NonOrdering() {
    if (orderingState_ == 2) {
        OrvFatalError("%sMatrix already ordered%sNonOrdering", Traits::classText, kind::function);
    }
    orderingState_ = 1;
}

template <std::floating_point T>
void SparseGauss<T>::NonReordering() {
    if (orderingState_ == 1) {
        OrvFatalError("%sMatrix not ordered%sNonReordering", Traits::classText, kind::function);
    }
    // Without orders of this size the matrix counts as ordered by the identity; the float twin
    // refuses orders of another size.
    const bool held = rowPosition_.Size() == numRows_ && columnPosition_.Size() == numRows_;
    if (!held) {
        if constexpr (isFloat) {
            if (rowPosition_.Size() != 0 || columnPosition_.Size() != 0) {
                fail(Traits::classText, reason::dimensionCheck, kind::function, "NonReordering");
            }
        }
        ChangeDimensions(numRows_, &rowPosition_, true);
        ChangeDimensions(numRows_, &columnPosition_, true);
        for (int i = 1; i <= numRows_; ++i) {
            rowPosition_[i] = i;
            columnPosition_[i] = i;
        }
    }
    orderingState_ = 2;
}

template <std::floating_point T>
void SparseGauss<T>::order() {
    refuseDestroyed();
    const SparseOrdering ordering =
        orderingGauss(SparsePattern::of<T>(rowSpan(), numColumns_),
                      {.zeroWeight = SparseTraits<T>::zeroWeight, .singlePrecision = isFloat});
    ChangeDimensions(numRows_, &rowPosition_, true);
    ChangeDimensions(numColumns_, &columnPosition_, true);
    for (int i = 1; i <= numRows_; ++i) rowPosition_[i] = ordering.rows[i];
    for (int j = 1; j <= numColumns_; ++j) columnPosition_[j] = ordering.columns[j];
    RowTable<T> ordered = sparse_rows::newTable<T>(numRows_, Traits::classText, "Initialize");
    std::vector<std::pair<int, Node*>> row;
    for (int i = 1; i <= numRows_; ++i) {
        // Each element moves, with its new column, to the front of its new row; the new rows are
        // sorted afterwards.
        while (rows_[i] != nullptr) {
            Node* e = rows_[i];
            rows_[i] = e->next;
            e->column = columnPosition_[e->column];
            Node*& target = ordered[rowPosition_[i]];
            e->next = target;
            target = e;
        }
    }
    for (int i = 1; i <= numRows_; ++i) {
        row.clear();
        for (Node* e = ordered[i]; e != nullptr; e = e->next) row.emplace_back(e->column, e);
        std::ranges::sort(row, {}, &std::pair<int, Node*>::first);
        Node** link = &ordered[i];
        for (const auto& [column, e] : row) {
            *link = e;
            link = &e->next;
        }
        *link = nullptr;
    }
    rows_ = std::move(ordered);
    if (numRows_ == 0) rows_.clear();
    factored_ = 0;
    matrixState_ = 0;
    norm_ = 0;
}

template <std::floating_point T>
void SparseGauss<T>::orderAgain() {
    // The positions of an ordered matrix lead from the given system to the stored one; a new
    // ordering of the stored one follows them, so that the solves still map the given system.
    const bool ordered = orderingState_ == 2 && rowPosition_.Size() == numRows_ &&
                         columnPosition_.Size() == numColumns_;
    const OrvVectorInt heldRows(rowPosition_);
    const OrvVectorInt heldColumns(columnPosition_);
    order();
    if (ordered) {
        OrvVectorInt rows(numRows_);
        OrvVectorInt columns(numColumns_);
        for (int i = 1; i <= numRows_; ++i) rows[i] = rowPosition_[heldRows[i]];
        for (int j = 1; j <= numColumns_; ++j) columns[j] = columnPosition_[heldColumns[j]];
        Swap(&rowPosition_, &rows);
        Swap(&columnPosition_, &columns);
    }
    orderingState_ = 2;
}

template <std::floating_point T>
void SparseGauss<T>::evaluateRowSums() {
    ChangeDimensions(numRows_, &rowSums_);
    for (int i = 1; i <= numRows_; ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += e->value;
        rowSums_[i] = static_cast<T>(sum);
    }
}

template <std::floating_point T>
void SparseGauss<T>::EvaluateNormI() requires std::same_as<T, float> {
    double largest = 0;
    for (int i = 1; i <= numRows_; ++i) {
        double sum = 0;
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) sum += std::abs(e->value);
        largest = std::max(largest, sum);
    }
    norm_ = static_cast<float>(largest);
}

template <std::floating_point T>
void SparseGauss<T>::PrepOnlySolve() {
    if (factored_ == 0) prepare();
}

template <std::floating_point T>
void SparseGauss<T>::prepare() {
    if (matrixState_ != 0) {
        OrvFatalError("%s%s%sPrepOnlySolve", Traits::classText, destroyed, kind::function);
    }
    evaluateRowSums();
    if constexpr (isFloat) EvaluateNormI();
    if (orderingState_ == 0) {
        const float norm = norm_;
        order();
        norm_ = norm;
        orderingState_ = 2;
    }
    Factorization();
}

template <std::floating_point T>
void SparseGauss<T>::Factorization() {
    const int n = numRows_;
    ChangeDimensions(n, n, &lower_);
    pivots_.assign(static_cast<std::size_t>(n) + 1, 0);
    eliminate(nullptr);
    if (n >= 1) pivots_[n] = n;
    factored_ = 1;
    matrixState_ = 1;
}

template <std::floating_point T>
template <class Preferred>
int SparseGauss<T>::choosePivotRow(int i, const std::vector<int>& candidates,
                                   Preferred preferred) const {
    // Row i counts only when it starts at or before column i.
    double best = rows_[i]->column <= i ? leadingWeight(rows_[i]) : 0.0;
    int pivotRow = i;
    for (const int k : candidates) {
        const double weight = leadingWeight(rows_[k]);
        if (preferred(weight, best)) {
            best = weight;
            pivotRow = k;
        }
    }
    return pivotRow;
}

template <std::floating_point T>
void SparseGauss<T>::eliminate(Vector* b) {
    // With b, the elimination is SolveAndDestroy's: b is carried along, the multipliers are
    // dropped, and a candidate replaces the natural pivot only when that is negligible.
    const bool carried = b != nullptr;
    const double eps = Traits::checkEpsilon;
    const double tolerance = carried ? cancellationEpsilons * eps : sparseDropTolerance;
    const auto preferred = [&](double weight, double best) {
        return carried ? clampTo<T>(weight * negligiblePivot * eps) > best
                       : pivotPreference * weight > best;
    };
    const int n = numRows_;
    RowTable<T>& lower = lower_.rows();
    std::vector<Node*> lowerTail(carried ? 0 : static_cast<std::size_t>(n) + 1, nullptr);
    Pool spare;
    RowsByFirstColumn<T> starting(rows_, n);
    int emptyRows = countEmptyRows<T>(rows_);
    for (int i = 1; i <= n - 1; ++i) {
        if (emptyRows > 0) OrvFatalError("Singular matrix");
        const int pivotRow = choosePivotRow(i, starting.candidates(i), preferred);
        if (pivotRow != i) {
            std::swap(rows_[i], rows_[pivotRow]);
            if (carried) {
                std::swap((*b)[i], (*b)[pivotRow]);
            } else {
                std::swap(lower[i], lower[pivotRow]);
                std::swap(lowerTail[i], lowerTail[pivotRow]);
            }
            starting.note(pivotRow);
        }
        if (!carried) pivots_[i] = pivotRow;
        const Node* pivotElement = rows_[i];
        if (pivotElement->value == 0) OrvFatalError("Singular matrix");
        const double pivot = pivotElement->value;
        // The rows below i that start in column i; the exchanged row, if it does, among them.
        for (const int j : starting.candidates(i)) {
            Node* first = rows_[j];
            rows_[j] = first->next;
            first->next = nullptr;
            const double multiplier = first->value / pivot;
            if (carried) {
                spare.give(first);
                if (multiplier != 0) (*b)[j] = narrowTo<T>((*b)[j] - multiplier * (*b)[i]);
            } else {
                first->value = narrowTo<T>(OrvClampToFloat(multiplier));
                (lowerTail[j] == nullptr ? lower[j] : lowerTail[j]->next) = first;
                lowerTail[j] = first;
            }
            if (multiplier != 0) {
                updateRow(rows_[j], pivotElement, -multiplier, tolerance, &spare,
                          Traits::classText);
            }
            if (rows_[j] == nullptr) {
                ++emptyRows;
            } else {
                starting.note(j);
            }
        }
    }
}

template <std::floating_point T>
void SparseGauss<T>::requireSize(const Vector& bx) const {
    if (bx.Size() != numRows_)
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
}

template <std::floating_point T>
void SparseGauss<T>::solve(Vector* bx) {
    if constexpr (isFloat) requireSize(*bx);
    PrepOnlySolve();
    requireSize(*bx);
    const int n = numRows_;
    if (orderingState_ != 1) {
        Vector ordered(n);
        for (int i = 1; i <= n; ++i) ordered[rowPosition_[i]] = (*bx)[i];
        Swap(bx, &ordered);
    }
    solution(bx);
    if (orderingState_ != 1) {
        Vector x(n);
        for (int i = 1; i <= n; ++i) x[i] = (*bx)[columnPosition_[i]];
        Swap(bx, &x);
    }
}

template <std::floating_point T>
void SparseGauss<T>::solution(Vector* bx) {
    for (int i = 1; i <= numRows_; ++i) std::swap((*bx)[i], (*bx)[pivots_[i]]);
    sparse_rows::solveLeftUnit<T>(lower_.rows(), bx->elements());
    sparse_rows::solveRight<T>(rows_, bx->elements(), solveTexts<T>("SolveRight"));
}

template <std::floating_point T>
void SparseGauss<T>::transposeSolve(Vector* bx) {
    requireSize(*bx);
    PrepOnlySolve();
    const int n = numRows_;
    if (orderingState_ != 1) {
        Vector ordered(n);
        for (int i = 1; i <= n; ++i) ordered[columnPosition_[i]] = (*bx)[i];
        Swap(bx, &ordered);
    }
    transposeSolution(bx);
    if (orderingState_ != 1) {
        Vector x(n);
        for (int i = 1; i <= n; ++i) x[i] = (*bx)[rowPosition_[i]];
        Swap(bx, &x);
    }
}

template <std::floating_point T>
void SparseGauss<T>::transposeSolution(Vector* bx) {
    sparse_rows::transposeSolveRight<T>(rows_, bx->elements(), solveTexts<T>("Solve"),
                                        sparse_rows::MissingDiagonal::singular);
    sparse_rows::transposeSolveLeftUnit<T>(lower_.rows(), bx->elements());
    for (int i = numRows_; i >= 1; --i) {
        if (pivots_[i] != i) std::swap((*bx)[i], (*bx)[pivots_[i]]);
    }
}

template <std::floating_point T>
void SparseGauss<T>::solveColumns(Dense* BX, bool transposed) {
    if (BX->numRows() != numRows_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
    }
    Vector column;
    for (int j = 1; j <= BX->numColumns(); ++j) {
        BX->GetColumn(j, &column);
        if (transposed) {
            transposeSolve(&column);
        } else {
            solve(&column);
        }
        BX->SetColumn(j, column);
    }
}

template <std::floating_point T>
void SparseGauss<T>::solveAndDestroy(Vector* bx) {
    if (factored_ != 0 || matrixState_ != 0) {
        OrvFatalError("%s%s%sSolveAndDestroy", Traits::classText, destroyed, kind::function);
    }
    requireSize(*bx);
    if (orderingState_ == 0) {
        order();
        orderingState_ = 2;
    }
    const int n = numRows_;
    if (orderingState_ != 1) {
        Vector ordered(n);
        for (int i = 1; i <= n; ++i) ordered[rowPosition_[i]] = (*bx)[i];
        Swap(bx, &ordered);
    }
    eliminate(bx);
    sparse_rows::solveRight<T>(rows_, bx->elements(), solveTexts<T>("SolveRight"));
    if (orderingState_ != 1) {
        Vector x(n);
        for (int i = 1; i <= n; ++i) x[i] = (*bx)[columnPosition_[i]];
        Swap(bx, &x);
    }
    release(nullptr);
    numRows_ = 0;
    numColumns_ = 0;
    rows_.clear();
    // The double twin stays consumed, so that a later solve is refused; the float twin is empty.
    if constexpr (!Traits::emptiedBySolveAndDestroy) matrixState_ = 1;
}

template <std::floating_point T>
void SparseGauss<T>::SolveRight(Vector* bx) const {
    if (bx->Size() != numRows_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "SolveRight");
    }
    sparse_rows::solveRight<T>(rows_, bx->elements(), solveTexts<T>("SolveRight"));
}

template <std::floating_point T>
void SparseGauss<T>::SolveLeft(Vector* bx) const {
    if (bx->Size() != numRows_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "SolveLeft");
    }
    sparse_rows::solveLeft<T>(rows_, bx->elements(), solveTexts<T>("SolveLeft"),
                              sparse_rows::BeyondDiagonal::ignore);
}

template <std::floating_point T>
void SparseGauss<T>::TransposeSolveRight(Vector* bx) const {
    if (bx->Size() != numRows_)
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
    sparse_rows::transposeSolveRight<T>(rows_, bx->elements(), solveTexts<T>("Solve"),
                                        sparse_rows::MissingDiagonal::refuse);
}

template <std::floating_point T>
void SparseGauss<T>::TransposeSolveLeft(Vector* bx) const {
    if (bx->Size() != numRows_)
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Solve");
    sparse_rows::transposeSolveLeft<T>(rows_, bx->elements(), solveTexts<T>("Solve"));
}

// The accuracy check

template <std::floating_point T>
double SparseGauss<T>::accuracy(int* position, double* value) {
    if (accuracyDone_ == 0) {
        PrepOnlySolve();
        Vector x(rowSums_);
        solve(&x);
        accuracyDone_ = 1;
        largestError_ = 0;
        worstPosition_ = 1;
        for (int i = 1; i <= x.Size(); ++i) {
            const double error = std::abs(x[i] - 1.0);
            if (error > largestError_) {
                largestError_ = error;
                worstPosition_ = i;
            }
        }
        worstValue_ = x.Size() >= 1 ? static_cast<double>(x[worstPosition_]) : 0.0;
        const double eps = Traits::checkEpsilon;
        errorRatio_ = largestError_ / eps;
        // An exact solution has every digit the type holds.
        const double exponent = largestError_ == 0 ? -std::log10(eps)
                                : isDouble         ? -std::log10(largestError_)
                                           : -std::log10(largestError_ / eps) - std::log10(eps);
        exactDigits_ = static_cast<int>(std::trunc(exponent));
        Swap(&rowSums_, &x);
    }
    if (position != nullptr && value != nullptr) {
        *position = worstPosition_;
        *value = worstValue_;
    }
    return errorRatio_;
}

template <std::floating_point T>
float SparseGauss<T>::CheckUnitSolution(int* worstIndex,
                                        float* worstValue) requires std::same_as<T, float> {
    int position = 0;
    double value = 0;
    const double ratio = accuracy(&position, &value);
    if (worstIndex != nullptr && worstValue != nullptr) {
        *worstIndex = position;
        *worstValue = static_cast<float>(value);
    }
    return static_cast<float>(ratio);
}

template <std::floating_point T>
int SparseGauss<T>::digits() {
    accuracy(nullptr, nullptr);
    return exactDigits_;
}

template <std::floating_point T>
double SparseGauss<T>::largestError() {
    accuracy(nullptr, nullptr);
    return largestError_;
}

template <std::floating_point T>
float SparseGauss<T>::ConditionNumber() requires std::same_as<T, float> {
    if (numRows_ != numColumns_) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "ConditionNumber");
    }
    if (factored_ == 0 && matrixState_ != 0) {
        OrvFatalError("%s%s%sConditionNumber", Traits::classText, destroyed, kind::function);
    }
    PrepOnlySolve();
    OrvFatalError("\nCondition Number not yet implemented for Sparse Gauss");
}

template <std::floating_point T>
float SparseGauss<T>::ConditionNumberEvaluation() requires std::same_as<T, float> {
    OrvFatalError("\nCondition Number not yet implemented for Sparse Gauss");
}

// Inspection

template <std::floating_point T>
int SparseGauss<T>::CountElements() const {
    return static_cast<int>(countFactorElements());
}

template <std::floating_point T>
std::int64_t SparseGauss<T>::countFactorElements() const {
    std::int64_t count = 0;
    for (int i = 1; i <= numRows_; ++i) count += sparse_rows::length(rows_[i]);
    if (factored_ != 0) count += lower_.CountElements();
    return count;
}

template <std::floating_point T>
void SparseGauss<T>::PrintObject() const {
    OrvPrintToFile(Traits::caption, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows_, numColumns_);
    for (int i = 1; i <= numRows_; ++i) {
        const Node* e = rows_[i];
        for (int j = 1; j <= numColumns_; ++j) {
            if (e != nullptr && e->column == j) {
                OrvPrintToFile(Traits::printElement, static_cast<double>(e->value));
                e = e->next;
            } else {
                OrvPrintToFile("%s", Traits::printMissing);
            }
        }
        OrvPrintToFile("\n");
    }
}

template <std::floating_point T>
void SparseGauss<T>::PrintStructure() const {
    OrvPrintToFile(Traits::caption, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows_, numColumns_);
    if (!rows_.empty()) sparse_rows::printPatternMap<T>(rows_, numColumns_);
}

template <std::floating_point T>
void SparseGauss<T>::printPositions() const {
    OrvPrintToFile("\n%d %d", numRows_, numColumns_);
    for (int i = 1; i <= numRows_; ++i) {
        for (const Node* e = rows_[i]; e != nullptr; e = e->next) {
            OrvPrintToFile("\n%d %d", i, e->column);
        }
    }
    if (factored_ == 0) return;
    OrvPrintToFile("\n\n*** Left Matrix ***");
    OrvPrintToFile("\n%d %d", lower_.numRows(), lower_.numColumns());
    for (int i = 1; i <= lower_.numRows(); ++i) {
        for (const Node* e = lower_.rows()[i]; e != nullptr; e = e->next) {
            OrvPrintToFile("\n%d %d", i, e->column);
        }
    }
}

template class SparseGauss<double>;
template class SparseGauss<float>;

}  // namespace numlib
