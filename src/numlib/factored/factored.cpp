// The stored matrix of a factorization, its life cycle, and the solves built on the factors.
#include "numlib/factored/factored.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lu/kernels.h"
#include "numlib/core/constants.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

constexpr const char* destroyed = "OrvMatrix Destroyed";

template <class T>
CLONED_PER_INSTRUCTION_SET double largestRowSum(Block<T> a) {
    double largest = 0;
    for (int i = 0; i < a.rows; ++i) {
        largest =
            std::max(largest, records::sumOf(a.columns, [&](int j) { return std::abs(a(i, j)); }));
    }
    return largest;
}

}  // namespace

// Construction and replacement

template <std::floating_point T>
Factored<T>::Factored(Uninitialized, int rows, int columns) {
    Matrix::skipNumbers(-2);  // the two members are storage, not matrices of the user's
    matrix_.reshape(rows, columns);
    numRows_ = matrix_.numRows();
    numColumns_ = matrix_.numColumns();
}

template <std::floating_point T>
Factored<T>::Factored(int rows, int columns) : Factored(uninitialized, rows, columns) {
    matrix_ = 0.0;
}

template <std::floating_point T>
Factored<T>::Factored(int rows, int columns, std::initializer_list<double> values)
    : Factored(uninitialized, rows, columns) {
    requireDimensions(values.size() == matrix_.elements().size(), "Initialize");
    std::ranges::transform(values, matrix_.elements().begin(), narrowTo<T>);
}

template <std::floating_point T>
Factored<T>::Factored(int rows, int columns, const T* values)
    : Factored(uninitialized, rows, columns) {
    std::copy_n(values, matrix_.elements().size(), matrix_.elements().begin());
}

template <std::floating_point T>
Factored<T>::Factored(int rows, int columns, const Matrix& A) : Factored() {
    copyBlock(rows, columns, 1, 1, A, reason::dimensionCheck);
}

template <std::floating_point T>
Factored<T>::Factored(int rows, int columns, int firstRow, int firstColumn, const Matrix& A)
    : Factored() {
    copyBlock(rows, columns, firstRow, firstColumn, A, reason::indexOutOfRange);
}

template <std::floating_point T>
void Factored<T>::copyBlock(int rows, int columns, int firstRow, int firstColumn, const Matrix& A,
                            const char* why) {
    if (!A.holdsBlock(rows, columns, firstRow, firstColumn)) {
        fail(Traits::classText, why, kind::constructor, Traits::subMatrixLabel);
    }
    *this = Matrix(rows, columns, firstRow, firstColumn, A);
}

template <std::floating_point T>
Factored<T>& Factored<T>::operator=(const Matrix& A) {
    reshape(A.numRows(), A.numColumns());
    matrix_ = A;
    return *this;
}

template <std::floating_point T>
void Factored<T>::takeOver(Matrix* A) {
    reshape(0, 0);
    matrix_.swap(*A);
    numRows_ = matrix_.numRows();
    numColumns_ = matrix_.numColumns();
}

template <std::floating_point T>
void Factored<T>::reshape(int rows, int columns) {
    matrixReplaced();
    if (factored_) SpecificDeinitialize();
    if (state_ == MatrixState::consumed) matrix_.swap(factors_);
    Delete(&factors_);
    matrix_.reshape(rows, columns);
    numRows_ = matrix_.numRows();
    numColumns_ = matrix_.numColumns();
    state_ = MatrixState::present;
    factored_ = false;
    singular_ = false;
}

template <std::floating_point T>
void Factored<T>::ClearMatrix() {
    if (state_ == MatrixState::consumed) {
        reshape(numRows_, numColumns_);
        state_ = MatrixState::cleared;
    }
    toWrite(true, "ClearMatrix") = 0.0;
}

// Elements

template <std::floating_point T>
void Factored<T>::requireDimensions(bool valid, const char* label) {
    if (!valid) fail(Traits::classText, reason::dimensionCheck, kind::function, label);
}

template <std::floating_point T>
void Factored<T>::requireMatrix() const {
    if (state_ == MatrixState::consumed) OrvFatalError("%s%s", Traits::classText, destroyed);
}

template <std::floating_point T>
auto Factored<T>::toRead(bool validIndex, const char* label) const -> const Matrix& {
    requireMatrix();
    if (!validIndex) fail(Traits::classText, reason::indexOutOfRange, kind::function, label);
    return matrix_;
}

template <std::floating_point T>
auto Factored<T>::toWrite(bool validIndex, const char* label) -> Matrix& {
    toRead(validIndex, label);
    if (factored_) state_ = MatrixState::changed;
    return matrix_;
}

template <std::floating_point T>
bool Factored<T>::hasDiagonal(int k, const char* label) const {
    requireMatrix();
    if (numRows_ != numColumns_) {
        OrvFatalError("%sNo Square OrvMatrix in %s", Traits::classText, label);
    }
    return k > -numRows_ && k < numRows_;
}

template <std::floating_point T>
T Factored<T>::GetValue(int i, int j) const {
    return toRead(hasRow(i) && hasColumn(j), "GetValue")(i, j);
}

template <std::floating_point T>
auto Factored<T>::GetRow(int i) const -> Vector {
    return toRead(hasRow(i), "GetRow").GetRow(i);
}

template <std::floating_point T>
auto Factored<T>::GetColumn(int j) const -> Vector {
    return toRead(hasColumn(j), "GetColumn").GetColumn(j);
}

template <std::floating_point T>
auto Factored<T>::GetDiagonal(int k) const -> Vector {
    return toRead(hasDiagonal(k, "GetDiagonal"), "GetDiagonal").GetDiagonal(k);
}

template <std::floating_point T>
T& Factored<T>::operator()(int i, int j) {
    requireMatrix();
    if (!hasRow(i) || !hasColumn(j)) {
        OrvFatalError("%s%s", Traits::classText, reason::dimensionCheck);
    }
    return elementsToWrite()(i - 1, j - 1);
}

template <std::floating_point T>
void Factored<T>::SetRow(int i, double x) {
    toWrite(hasRow(i), "SetRow").SetRow(i, x);
}

template <std::floating_point T>
void Factored<T>::SetRow(int i, const Vector& v) {
    toWrite(hasRow(i) && v.Size() == numColumns_, "SetRow").SetRow(i, v);
}

template <std::floating_point T>
void Factored<T>::SetColumn(int j, double x) {
    toWrite(hasColumn(j), "SetColumn").SetColumn(j, x);
}

template <std::floating_point T>
void Factored<T>::SetColumn(int j, const Vector& v) {
    toWrite(hasColumn(j) && v.Size() == numRows_, "SetColumn").SetColumn(j, v);
}

template <std::floating_point T>
void Factored<T>::SetDiagonal(int k, double x) {
    toWrite(hasDiagonal(k, Traits::scalarDiagonalLabel), "SetDiagonal").SetDiagonal(k, x);
}

template <std::floating_point T>
void Factored<T>::SetDiagonal(int k, const Vector& v) {
    const bool fits = hasDiagonal(k, "SetDiagonal") && v.Size() == numRows_ - std::abs(k);
    toWrite(fits, "SetDiagonal").SetDiagonal(k, v);
}

template <std::floating_point T>
Block<T> Factored<T>::elementsToWrite() {
    return blockOf(toWrite(true, ""));
}

template <std::floating_point T>
void Factored<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d", Traits::name, this->objectNumber());
    if (state_ == MatrixState::consumed) {
        OrvPrintToFile("\n%s Destroyed", Matrix::Traits::name);
        return;
    }
    OrvPrintToFile("\nrows %d columns %d\n", numRows_, numColumns_);
    for (int i = 0; i < numRows_; ++i) {
        for (const T element : matrix_.rowAt(i)) OrvPrintToFile(Traits::printFormat, element);
        OrvPrintToFile("\n");
    }
}

// Factorizing

template <std::floating_point T>
void Factored<T>::factorize() {
    factored_ = false;
    SpecificInitialize();
    infinityNorm_ = narrowTo<T>(largestRowSum(blockOf(factors_)));
    singular_ = Factorization();
    factored_ = true;
}

template <std::floating_point T>
void Factored<T>::PrepOnlySolve() {
    if (state_ == MatrixState::consumed) {
        if (!factored_) fail(Traits::classText, destroyed, kind::function, "PrepOnlySolve");
        return;
    }
    const bool current = factorsAreCurrent();
    if (!current) factors_.swap(matrix_);
    Delete(&matrix_);
    state_ = MatrixState::consumed;
    if (!current) factorize();
}

template <std::floating_point T>
void Factored<T>::PrepSolve() {
    if (factorsAreCurrent()) return;
    if (state_ == MatrixState::consumed || state_ == MatrixState::cleared) {
        fail(Traits::classText, destroyed, kind::function, "PrepSolve");
    }
    factors_ = matrix_;
    state_ = MatrixState::present;
    factorize();
}

template <std::floating_point T>
void Factored<T>::restoreFactors(Matrix* matrix, Matrix* factors, bool consumed, bool changed,
                                 bool singular, T infinityNorm) {
    reshape(0, 0);
    numRows_ = factors->numRows();
    numColumns_ = factors->numColumns();
    factors_.swap(*factors);
    if (!consumed) matrix_.swap(*matrix);
    SpecificInitialize();
    state_ =
        consumed ? MatrixState::consumed : (changed ? MatrixState::changed : MatrixState::present);
    factored_ = true;
    singular_ = singular;
    infinityNorm_ = infinityNorm;
}

template <std::floating_point T>
void Factored<T>::releaseFactors() {
    if (!factored_ || state_ == MatrixState::consumed) return;
    SpecificDeinitialize();
    Delete(&factors_);
    factored_ = false;
    singular_ = false;
    state_ = MatrixState::present;
}

// Solving

template <std::floating_point T>
void Factored<T>::prepare(MatrixUse use, Orientation orientation, int rightHandSize) {
    if (orientation == Orientation::plain) {
        requireDimensions(rightHandSize == numRows_, "Solve");
    } else {
        requireDimensions(rightHandSize == numColumns_, "TransposeSolve");
    }
    use == MatrixUse::consume ? PrepOnlySolve() : PrepSolve();
}

template <std::floating_point T>
void Factored<T>::applyFactors(Orientation orientation, const Vector& b, Vector* x) {
    orientation == Orientation::plain ? Solution(b, x) : TransposeSolution(b, x);
}

template <std::floating_point T>
void Factored<T>::solve(MatrixUse use, Orientation orientation, const Vector& b, Vector* x) {
    prepare(use, orientation, b.Size());
    applyFactors(orientation, b, x);
}

template <std::floating_point T>
void Factored<T>::solve(MatrixUse use, Orientation orientation, const Matrix& B, Matrix* X) {
    prepare(use, orientation, B.numRows());
    const int unknowns = orientation == Orientation::plain ? numColumns_ : numRows_;
    Matrix solutions(uninitialized, unknowns, B.numColumns());
    Vector column;
    for (int j = 1; j <= B.numColumns(); ++j) {
        B.GetColumn(j, &column);
        applyFactors(orientation, column, &column);
        solutions.SetColumn(j, column);
    }
    *X = std::move(solutions);
}

template <std::floating_point T>
auto Factored<T>::residuals(const Vector& b, const Vector& x) const -> Vector {
    Vector r = b;
    for (int i = 0; i < numRows_; ++i) {
        r[i + 1] = narrowTo<T>(b[i + 1] -
                               OrvArrayDot(numColumns_, matrix_.rowAt(i).data(), x.GetHandle()));
    }
    return r;
}

template <std::floating_point T>
void Factored<T>::solveWithRefinement(const Vector b, Vector* x) {
    constexpr int maxSteps = 10;
    requireMatrix();
    solve(MatrixUse::keep, Orientation::plain, b, x);
    double previous = 0;
    for (int step = 1; step <= maxSteps; ++step) {
        Vector correction;
        Solution(residuals(b, *x), &correction);
        const double change = correction.NormI();
        const double size = x->NormI();
        const bool diverges = step == 1 ? change > 0.5 * size : change >= previous;
        if (diverges) return;
        *x += correction;
        if (change < 10 * Traits::epsilon * size) return;
        previous = change;
    }
}

template <std::floating_point T>
T Factored<T>::ConditionNumber() {
    requireDimensions(numRows_ == numColumns_, "ConditionNumber");
    PrepSolve();
    if (singular_ || infinityNorm_ == 0) return narrowTo<T>(orvBig);
    const records::MaskedFloatingPointFaults masked;
    const double estimate = ConditionNumberEvaluation();
    return narrowTo<T>(std::isfinite(estimate) ? estimate : orvBig);
}

template <std::floating_point T>
T Factored<T>::Determinant() {
    requireDimensions(numRows_ == numColumns_, "Determinant");
    PrepSolve();
    return narrowTo<T>(DeterminantEvaluation());
}

template <std::floating_point T>
bool Factored<T>::IsSingular() {
    PrepSolve();
    return singular_;
}

template <std::floating_point T>
void Factored<T>::Inverse(Matrix* inverse) {
    requireDimensions(numRows_ == numColumns_, "Determinant");
    ChangeDimensions(numRows_, numRows_, inverse);
    inverse->SetDiagonal(0, 1.0);
    Solve(*this, inverse);
}

template <std::floating_point T>
auto Factored<T>::Inverse() -> Matrix {
    return computed<Matrix>([this](Matrix* inverse) { Inverse(inverse); });
}

template class Factored<double>;
template class Factored<float>;

}  // namespace numlib
