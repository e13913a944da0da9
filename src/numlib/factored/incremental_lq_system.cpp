// The incremental LQ system, which appends equations one reflection at a time, and the square
// subsystems that share one LQ factorization.
#include <algorithm>

#include "numlib/containers/matrix_vector_products.h"
#include "numlib/factored/qr_lq.h"
#include "numlib/structured/triangular_products.h"

namespace numlib {
namespace {

/// The texts that say an operation needs a started system.
template <class T>
const char* notStartedFormat(const char* operation) {
    if constexpr (std::same_as<T, float>) {
        (void)operation;
        return "%s%sSolveLinProMat: You must use StartLinProMat";
    } else {
        const std::string_view name(operation);
        if (name == "ResetSystem") return "%s%sResetSystem: You must use StartingSystem";
        if (name == "DeleteLastRow") return "%s%sDeleteLastRow: You must use StartingSystem";
        if (name == "AddRowAndSolve") return "%s%sAddRowAndSolve: You must use StartingSystem";
        return "%s%sSolveSystem: You must use StartingSystem";
    }
}

}  // namespace

template <std::floating_point T>
void FactoredLQ<T>::ResetQRLQ() {
    startingRows_ = 0;
    systemStarted_ = false;
}

template <std::floating_point T>
void FactoredLQ<T>::requireSystem(const char* operation) const {
    if (!systemStarted_) {
        OrvFatalError(notStartedFormat<T>(operation), FactoredTraits<T>::classText, kind::function);
    }
}

template <std::floating_point T>
void FactoredLQ<T>::keepRows(int count) {
    this->useRows(count);
    this->diagonal_.resize(count);  // within the room for n rows: nothing moves
}

template <std::floating_point T>
char FactoredLQ<T>::StartingSystem(const DenseMatrix<T>& A) {
    Delete(this);
    const int m = A.numRows();
    const int n = A.numColumns();
    if (m > n) OrvFatalError("%s", FactoredTraits<T>::lqShapeError);
    DenseMatrix<T> storage(n, n);
    std::copy(A.elements().begin(), A.elements().end(), storage.elements().begin());
    // The storage becomes the factors of a consumed matrix; its arrays get room for n rows.
    DenseMatrix<T> none;
    this->restoreFactors(&none, &storage, true, false, false, T{1});
    keepRows(m);
    this->norms_.resize(m);
    startingRows_ = m;
    systemStarted_ = true;
    const bool singular = LQFactorization<T>(rows(), this->precision_, this->norms_);
    this->markSingular(singular);
    return singular;
}

template <std::floating_point T>
char FactoredLQ<T>::appendRow(std::span<T> row, RealVector<T>* bx) {
    const int m = this->numRows();
    const int n = this->numColumns();
    if (m == n) OrvFatalError("%s Householder", reason::dimensionCheck);
    rows().applyInOrder(row);
    const T d = Householder(row.subspan(m));
    if (std::abs(d) < this->precision_) return 1;  // in the span of the present equations
    std::ranges::copy(row, this->factors().rowAt(m).begin());
    keepRows(m + 1);
    this->diagonal_[m] = d;
    SolveSystem(bx);
    return 0;
}

template <std::floating_point T>
char FactoredLQ<T>::AddRowAndSolve(const RealVector<T>& row, RealVector<T>* bx) {
    requireSystem("AddRowAndSolve");
    if (this->singular()) {
        OrvFatalError("%s%sAddRowAndSolve: the starting equations are not independent",
                      FactoredTraits<T>::classText, kind::function);
    }
    this->requireDimensions(row.Size() == this->numColumns() && bx->Size() == this->numRows() + 1,
                            "AddRowAndSolve");
    std::vector<T> transformed(row.elements().begin(), row.elements().end());
    return appendRow(transformed, bx);
}

template <std::floating_point T>
char FactoredLQ<T>::AddRowLinProMat(RealVector<T>* row,
                                    RealVector<T>* x) requires std::same_as<T, float> {
    requireSystem("AddRowAndSolve");
    if (this->singular()) {
        OrvFatalError("%s%sAddRowLinProMat: the starting equations are not independent",
                      FactoredTraits<T>::classText, kind::function);
    }
    this->requireDimensions(row->Size() == this->numColumns() && x->Size() == this->numRows() + 1,
                            "SolveLinProMat");
    return appendRow(row->elements(), x);
}

template <std::floating_point T>
char FactoredLQ<T>::SolveSystem(RealVector<T>* bx) {
    requireSystem("SolveSystem");
    this->requireDimensions(bx->Size() == this->numRows(),
                            std::same_as<T, float> ? "SolveLinProMat" : "SolveSystem");
    Solution(*bx, bx);
    return this->singular();
}

template <std::floating_point T>
void FactoredLQ<T>::ResetSystem() {
    requireSystem("ResetSystem");
    keepRows(startingRows_);
}

template <std::floating_point T>
void FactoredLQ<T>::DeleteLastRow() {
    requireSystem("DeleteLastRow");
    keepRows(std::max(this->numRows() - 1, startingRows_));
}

template <class T>
void SolveSquare(const DenseMatrix<T>& A, const RealVector<T>& b, DenseMatrix<T>* X) {
    const SilencedPrints silenced;
    const int m = A.numRows();
    const int n = A.numColumns();
    if (m < n || n < 1) {
        OrvFatalError("\n\nERROR!!!\n%s%sSolveSquare", reason::dimensionCheck, kind::function);
    }
    if (b.Size() != m) {
        fail(FactoredTraits<T>::classText, reason::dimensionCheck, kind::function, "SolveSquare");
    }
    DenseMatrix<T> common(n, n);
    for (int i = 1; i < n; ++i) std::ranges::copy(A.rowAt(i - 1), common.rowAt(i - 1).begin());
    FactoredLQ<T> F(common);
    DenseMatrix<T> P;
    TriangularMatrix<T, Triangle::lower> L;
    F.GetOrvMatrixP(&P);
    F.GetOrvMatrixL(&L);
    RealVector<T> y(n, b.GetHandle());
    Solve(L, &y);  // its last, zero diagonal element gives y(n) = 0
    DenseMatrix<T> solutions(m - n + 1, n);
    RealVector<T> a;
    RealVector<T> x;
    for (int i = 1; i <= m - n + 1; ++i) {
        TProduct(P, A.GetRow(n - 1 + i), &a);
        double rest = b[n - 1 + i];
        for (int j = 1; j < n; ++j) rest -= double{y[j]} * a[j];
        y[n] = a[n] == 0 ? T{0} : narrowTo<T>(rest / a[n]);
        Product(P, y, &x);
        solutions.SetRow(i, x);
    }
    *X = std::move(solutions);
}

template char FactoredLQ<double>::StartingSystem(const DenseMatrix<double>&);
template char FactoredLQ<double>::AddRowAndSolve(const RealVector<double>&, RealVector<double>*);
template char FactoredLQ<double>::SolveSystem(RealVector<double>*);
template void FactoredLQ<double>::ResetSystem();
template void FactoredLQ<double>::DeleteLastRow();
template void FactoredLQ<double>::ResetQRLQ();
template char FactoredLQ<float>::StartingSystem(const DenseMatrix<float>&);
template char FactoredLQ<float>::AddRowAndSolve(const RealVector<float>&, RealVector<float>*);
template char FactoredLQ<float>::SolveSystem(RealVector<float>*);
template void FactoredLQ<float>::ResetSystem();
template void FactoredLQ<float>::DeleteLastRow();
template void FactoredLQ<float>::ResetQRLQ();
template char FactoredLQ<float>::AddRowLinProMat(RealVector<float>*, RealVector<float>*);
template void SolveSquare(const DenseMatrix<double>&, const RealVector<double>&,
                          DenseMatrix<double>*);
template void SolveSquare(const DenseMatrix<float>&, const RealVector<float>&, DenseMatrix<float>*);

}  // namespace numlib
