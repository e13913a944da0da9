// The QR and LQ factorization objects.
#include "numlib/factored/qr_lq.h"

#include <algorithm>

#include "numlib/factored/saturating_product.h"

namespace numlib {

// What both share

template <std::floating_point T>
void FactoredQRLQBase<T>::SetPrecision(double precision) {
    if (this->isFactored()) {
        OrvWarningMessage("SetPrecision does not affect the solution");
    } else {
        precision_ = narrowTo<T>(precision);
    }
}

template <std::floating_point T>
void FactoredQRLQBase<T>::SpecificInitialize() {
    diagonal_.assign(std::min(this->numRows(), this->numColumns()), 0);
    norms_.assign(diagonal_.size(), 0);
    work_.clear();
}

template <std::floating_point T>
void FactoredQRLQBase<T>::SpecificDeinitialize() {
    for (std::vector<T>* array : {&diagonal_, &norms_, &work_}) array->clear();
}

template <std::floating_point T>
void FactoredQRLQBase<T>::GetFactorDiagonal(RealVector<T>* diagonal) {
    this->PrepSolve();
    diagonal->storage().assign(diagonal_);
}

template <std::floating_point T>
void FactoredQRLQBase<T>::getNorms(RealVector<T>* norms) {
    this->PrepSolve();
    norms->storage().assign(norms_);
}

template <std::floating_point T>
OrvVectorInt FactoredQRLQBase<T>::dependentLines() const {
    std::vector<int> lines;
    for (int i = 0; this->isFactored() && i < std::ssize(diagonal_); ++i) {
        if (diagonal_[i] == 0) lines.push_back(i + 1);
    }
    return {static_cast<int>(lines.size()), lines.data()};
}

template <std::floating_point T>
void FactoredQRLQBase<T>::printDependentLines(const char* title) const {
    if (!this->isFactored()) return;
    OrvPrintToFile("\n%s linearly dependent", title);
    const OrvVectorInt lines = dependentLines();
    for (const int i : lines.elements()) OrvPrintToFile("\ni = %d", i);
}

template <std::floating_point T>
int FactoredQRLQBase<T>::numIndependentLines() const {
    return static_cast<int>(std::ssize(diagonal_) - std::ranges::count(diagonal_, T{0}));
}

template <std::floating_point T>
void FactoredQRLQBase<T>::beginSolve(const RealVector<T>& b, RealVector<T>* x, int unknowns) {
    work_.assign(b.elements().begin(), b.elements().end());
    ChangeDimensions(unknowns, x);
}

template <std::floating_point T>
double FactoredQRLQBase<T>::ConditionNumberEvaluation() {
    return reflections(DependentLine::isSkipped).conditionNumber();  // no line is dependent
}

template <std::floating_point T>
double FactoredQRLQBase<T>::DeterminantEvaluation() {
    SaturatingProduct product;
    for (const T element : diagonal_) product *= -element;  // each reflection contributes -1
    return product.value<T>();
}

// QR

template <std::floating_point T>
bool FactoredQR<T>::Factorization() {
    this->requireDimensions(this->numRows() >= this->numColumns(), "Factorization QR");
    Transpose(&this->factors());
    return QRFactorization<T>(columns(), this->precision_, this->norms_);
}

template <std::floating_point T>
void FactoredQR<T>::Solution(const RealVector<T>& b, RealVector<T>* x) {
    this->beginSolve(b, x, this->numColumns());
    QRSolution<T>(columns(), this->work_, x->elements());
}

template <std::floating_point T>
void FactoredQR<T>::TransposeSolution(const RealVector<T>& b, RealVector<T>* x) {
    this->beginSolve(b, x, this->numRows());
    QRTransposeSolution<T>(columns(), this->work_, x->elements());
}

template <std::floating_point T>
void FactoredQR<T>::getLeadingColumnsOfQ(int count, DenseMatrix<T>* Q, const char* label) {
    this->requireDimensions(this->numRows() >= this->numColumns(), label);
    this->PrepSolve();
    ChangeDimensions(this->numRows(), count, Q);
    Q->SetDiagonal(0, 1.0);
    columns().applyInReverse(blockOf(*Q));
}

template <std::floating_point T>
void FactoredQR<T>::GetOrvMatrixP(DenseMatrix<T>* P) {
    getLeadingColumnsOfQ(this->numRows(), P, " GetOrvMatrixP");
    Transpose(P);
}

template <std::floating_point T>
void FactoredQR<T>::GetOrvMatrixQ(DenseMatrix<T>* Q) {
    getLeadingColumnsOfQ(this->numColumns(), Q, " GetOrvMatrixQ");
}

/// Column k of A holds the part of column k of R above its pivot position, which is the number
/// of independent columns before it.
template <std::floating_point T>
void FactoredQR<T>::GetOrvMatrixR(TriangularMatrix<T, Triangle::upper>* R) {
    this->PrepSolve();
    const int n = this->numColumns();
    const DenseMatrix<T>& lines = this->factors();
    ChangeDimensions(n, n, R);
    for (int k = 1, pivot = 0; k <= n; ++k) {
        const std::span<const T> line = lines.rowAt(k - 1);
        for (int i = 1; i <= pivot; ++i) R->at(i, k) = line[i - 1];
        if (this->diagonal_[k - 1] != 0) R->at(++pivot, k) = this->diagonal_[k - 1];
    }
}

template <std::floating_point T>
void FactoredQR<T>::Residuals(RealVector<T>* r) {
    const int m = this->numRows();
    const int n = this->numColumns();
    ChangeDimensions(m, r);
    if (this->factorsAreCurrent() && n >= m) {
        OrvPrintIfEnabled("\nWith numRows == numColumns The residuals are not significant");
    } else if (!this->factorsAreCurrent() || std::ssize(this->work_) != m) {
        OrvPrintIfEnabled("%s%sResiduals\nMust have solved a system in order to have residuals!",
                          FactoredTraits<T>::classText, kind::function);
    } else {
        // Past the rows of R's independent columns, the solve left the residual's components.
        const int rank = this->numIndependentLines();
        std::copy(this->work_.begin() + rank, this->work_.end(), r->elements().begin() + rank);
        columns().applyInReverse(r->elements());
    }
}

// LQ

template <std::floating_point T>
void FactoredLQ<T>::requireWide(const char* label) const {
    this->requireDimensions(this->numRows() <= this->numColumns(), label);
}

template <std::floating_point T>
bool FactoredLQ<T>::Factorization() {
    requireWide("Factorization LQ");
    return LQFactorization<T>(rows(), this->precision_, this->norms_);
}

template <std::floating_point T>
void FactoredLQ<T>::Solution(const RealVector<T>& b, RealVector<T>* x) {
    this->beginSolve(b, x, this->numColumns());
    LQSolution<T>(rows(), this->work_, x->elements());
}

template <std::floating_point T>
void FactoredLQ<T>::TransposeSolution(const RealVector<T>& b, RealVector<T>* x) {
    this->beginSolve(b, x, this->numRows());
    LQTransposeSolution<T>(rows(), this->work_, x->elements());
}

template <std::floating_point T>
int FactoredLQ<T>::GetRank() {
    this->PrepSolve();
    return this->numIndependentLines();
}

/// Column i belongs to row i of A: the direction it added or, if it is dependent, the next one
/// from the null space. The rest of the null space follows.
template <std::floating_point T>
void FactoredLQ<T>::getLeadingColumnsOfP(int count, DenseMatrix<T>* P, const char* label) {
    requireWide(label);
    int nextInRange = 0;
    int nextInNullSpace = GetRank();
    ChangeDimensions(this->numColumns(), count, P);
    for (int i = 0; i < count; ++i) {
        const bool independent = i < this->numRows() && this->diagonal_[i] != 0;
        P->rowAt(independent ? nextInRange++ : nextInNullSpace++)[i] = 1;
    }
    rows().applyInReverse(blockOf(*P));
}

template <std::floating_point T>
void FactoredLQ<T>::GetOrvMatrixP(DenseMatrix<T>* P) {
    getLeadingColumnsOfP(this->numColumns(), P, " GetOrvMatrixP");
}

template <std::floating_point T>
void FactoredLQ<T>::GetOrvMatrixQ(DenseMatrix<T>* Q) {
    getLeadingColumnsOfP(this->numRows(), Q, " GetOrvMatrixQ");
    Transpose(Q);
}

/// An independent row holds its part of L in the pivot positions of the earlier independent
/// rows.
template <std::floating_point T>
void FactoredLQ<T>::GetOrvMatrixL(TriangularMatrix<T, Triangle::lower>* L) {
    this->PrepSolve();
    const int m = this->numRows();
    ChangeDimensions(m, m, L);
    std::vector<int> rowOfPivot;
    for (int i = 1; i <= m; ++i) {
        if (this->diagonal_[i - 1] == 0) continue;
        const std::span<const T> line = this->factors().rowAt(i - 1);
        for (std::size_t pivot = 0; pivot < rowOfPivot.size(); ++pivot) {
            L->at(i, rowOfPivot[pivot]) = line[pivot];
        }
        L->at(i, i) = this->diagonal_[i - 1];
        rowOfPivot.push_back(i);
    }
}

template <std::floating_point T>
void FactoredLQ<T>::GetOrvMatrixN(DenseMatrix<T>* N) {
    requireWide(" GetOrvMatrixN");
    const int rank = GetRank();
    ChangeDimensions(this->numColumns(), this->numColumns() - rank, N);
    if (rank == this->numColumns()) return;
    N->SetDiagonal(-rank, 1.0);
    rows().applyInReverse(blockOf(*N));
}

template <std::floating_point T>
void FactoredLQ<T>::NTProduct(const RealVector<T>& v, RealVector<T>* y) {
    requireWide("numRows > numColumns in NTProduct");
    this->requireDimensions(v.Size() == this->numColumns(), " NTProduct");
    const int rank = GetRank();
    std::vector<T> rotated(v.elements().begin(), v.elements().end());
    rows().applyInOrder(rotated);
    y->storage().assign(std::span<const T>(rotated).subspan(rank));
}

template <std::floating_point T>
void FactoredLQ<T>::NProduct(const RealVector<T>& w, RealVector<T>* y) {
    requireWide("numRows > numColumns in NProduct");
    const int rank = GetRank();
    this->requireDimensions(w.Size() == this->numColumns() - rank, " NProduct");
    std::vector<T> rotated(this->numColumns());
    std::ranges::copy(w.elements(), rotated.begin() + rank);
    rows().applyInReverse(rotated);
    y->storage().assign(rotated);
}

template class FactoredQRLQBase<double>;
template class FactoredQR<double>;
template class FactoredLQ<double>;
template class FactoredQRLQBase<float>;
template class FactoredQR<float>;
template class FactoredLQ<float>;

}  // namespace numlib
