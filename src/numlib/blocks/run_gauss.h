// What the Gauss factorizations of the block-diagonal and block-tridiagonal matrices share: a
// matrix in row runs that turns into its factors at the first solve.
#pragma once

#include <span>
#include <vector>

#include "numlib/blocks/run_elimination.h"
#include "numlib/blocks/traits.h"
#include "numlib/factored/column_solves.h"
#include "numlib/factored/factored.h"

namespace numlib {

/// The words and choices that tell the two factorizations apart.
struct RunGaussTexts {
    const char* classText;
    const char* name;           ///< in PrintObject
    const char* structureName;  ///< in PrintStructure
    const char* transposeLabel;
    bool floatRangeTransposed;  ///< the transposed solve holds its values within the float range
    bool printNorms;            ///< the condition estimate notes its norms
};

/// The status is 0 without a matrix, 1 with a matrix that may be written, 2 with the factors. A
/// solve factorizes first; `Derived::choosePivot(i)` picks the row of step i.
template <class Derived, std::floating_point T>
class RunGauss : public OrvObject, public Numbered<Derived> {
public:
    using Vector = RealVector<T>;

    RunGauss(const RunGauss&) = delete;
    RunGauss& operator=(const RunGauss&) = delete;
    ~RunGauss() override = default;

    int numRows() const { return runs_.numRows(); }
    int numColumns() const { return runs_.numRows(); }
    int size() const { return runs_.size(); }

    /// Only while the matrix may be written.
    T& operator()(int row, int column) {
        if (status_ != 1) {
            OrvFatalError("%s%s()\nThe matrix is unaccessible", texts().classText, kind::op);
        }
        requireElement(texts().classText, runs_, row, column);
        return runs_(row, column);
    }
    /// All values 0, ready to be filled again.
    void SetToZero() {
        runs_.fill(0);
        runs_.restoreRowOrder();
        startAfresh(1);
    }
    /// No matrix.
    void clear() {
        runs_.clear();
        startAfresh(0);
    }

    OrvVectorInt GetFirstColumns() const { return runs_.firstColumns(); }
    void GetFirstColumns(OrvVectorInt* v) const { *v = runs_.firstColumns(); }
    OrvVectorInt GetLastColumns() const { return runs_.lastColumns(); }
    void GetLastColumns(OrvVectorInt* v) const { *v = runs_.lastColumns(); }

    /// Behind the free Solve and TransposeSolve.
    void solve(Orientation orientation, std::span<T> x);

    void PrintObject() const override;
    /// A character per column: "*" on the diagonal, "x" elsewhere in the row's run, "." outside.
    void PrintStructure() const;

protected:
    RunGauss() = default;

    static const RunGaussTexts& texts() { return Derived::texts; }
    RunFactors<T> factors() { return {runs_, pivots_}; }
    void startAfresh(int status) {
        pivots_.clear();
        status_ = status;
        singular_ = false;
    }
    /// Status 2, the factors in place of the matrix; a zero pivot becomes 1 with a warning.
    void factorize();
    /// 1 before the factorization; 0 for a matrix without rows, as for the dense matrices.
    double conditionEstimate();
    double determinant();

    RowRuns<T> runs_{Derived::texts.classText};
    std::vector<int> pivots_;  ///< from 1
    int status_ = 0;
    double normInf_ = 0;
    bool singular_ = false;  ///< whether a pivot was zero and replaced
};

template <class Derived, std::floating_point T>
void RunGauss<Derived, T>::factorize() {
    if (status_ == 2) return;
    status_ = 2;
    const int n = numRows();
    pivots_.assign(n + 1, 0);
    RunFactors<T> elimination = factors();
    normInf_ = elimination.largestRowSum();
    for (int i = 1; i < n; ++i) {
        const int pivot = static_cast<const Derived&>(*this).choosePivot(i);
        if (pivot != i) runs_.swapRows(i, pivot);
        pivots_[i] = pivot;
        if (elimination.replaceZeroPivot(i)) singular_ = true;
        elimination.eliminateBelow(i);
    }
    if (n == 0) return;
    pivots_[n] = n;
    if (elimination.replaceZeroPivot(n)) singular_ = true;
}

template <class Derived, std::floating_point T>
void RunGauss<Derived, T>::solve(Orientation orientation, std::span<T> x) {
    if (status_ == 0) {
        OrvFatalError("Matrix Non Available%s%sSolve", texts().classText, kind::function);
    }
    factorize();
    if (std::ssize(x) != numRows()) {
        fail(texts().classText, reason::dimensionCheck, kind::function,
             orientation == Orientation::plain ? "Solve" : texts().transposeLabel);
    }
    const RunFactors<T> elimination{runs_, pivots_};
    if (orientation == Orientation::plain) {
        elimination.solve(x);
    } else {
        elimination.transposeSolve(x, *this, texts().floatRangeTransposed);
    }
}

template <class Derived, std::floating_point T>
double RunGauss<Derived, T>::conditionEstimate() {
    if (status_ != 2) return 1;
    if (numRows() == 0) return 0;
    return factors().conditionEstimate(normInf_, texts().printNorms);
}

template <class Derived, std::floating_point T>
double RunGauss<Derived, T>::determinant() {
    if (status_ != 2) return 1;
    return factors().determinant();
}

template <class Derived, std::floating_point T>
void RunGauss<Derived, T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\n", texts().name, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows(), numColumns());
    printRunValues(runs_);
}

template <class Derived, std::floating_point T>
void RunGauss<Derived, T>::PrintStructure() const {
    OrvPrintToFile("\n%s No.%d", texts().structureName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows(), numColumns());
    printRunStructure(runs_, numColumns());
}

// The solve forms of both factorizations. A result may be the right-hand side; a matrix is solved
// column by column.

template <class D, class T>
void Solve(RunGauss<D, T>* F, RealVector<T>* bx) {
    F->solve(Orientation::plain, bx->elements());
}

template <class D, class T>
void TransposeSolve(RunGauss<D, T>* F, RealVector<T>* bx) {
    F->solve(Orientation::transposed, bx->elements());
}

template <class D, class T>
void Solve(RunGauss<D, T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    Solve(F, x);
}

template <class D, class T>
void TransposeSolve(RunGauss<D, T>* F, const RealVector<T>& b, RealVector<T>* x) {
    if (x != &b) *x = b;
    TransposeSolve(F, x);
}

template <class D, class T>
void Solve(RunGauss<D, T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::plain, BX);
}

template <class D, class T>
void TransposeSolve(RunGauss<D, T>* F, DenseMatrix<T>* BX) {
    solveColumns(F, Orientation::transposed, BX);
}

template <class D, class T>
void Solve(RunGauss<D, T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    Solve(F, X);
}

template <class D, class T>
void TransposeSolve(RunGauss<D, T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    if (X != &B) *X = B;
    TransposeSolve(F, X);
}

/// Leaves no matrix.
template <class D, class T>
void Delete(RunGauss<D, T>* F) {
    F->clear();
}

}  // namespace numlib
