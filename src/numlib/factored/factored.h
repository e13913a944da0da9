// The base of the dense factorizations: a matrix that factorizes itself when first asked to solve.
#pragma once

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/block.h"
#include "numlib/factored/traits.h"

namespace numlib {

template <class T>
Block<T> blockOf(DenseMatrix<T>& A) {
    return {A.elements().data(), A.numRows(), A.numColumns()};
}

/// Which of A x = b and A^T x = b to solve.
enum class Orientation { plain, transposed };

/// What a factorization does with the stored matrix.
enum class MatrixUse {
    consume,  ///< The factors overwrite it; any later access to an element is fatal.
    keep,     ///< The factors are a copy; it can be read, changed and factorized again.
};

/// Indices count from 1. A singular matrix is no error: see the derived classes.
template <std::floating_point T>
class Factored : public OrvObject, public Numbered<Factored<T>> {
public:
    using Traits = FactoredTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    // The constructors are those of the matrix.
    Factored() : Factored(uninitialized, 0, 0) {}
    Factored(Uninitialized, int rows, int columns);
    Factored(int rows, int columns);
    Factored(int rows, int columns, std::initializer_list<double> values);
    Factored(int rows, int columns, const T* values);
    explicit Factored(const Matrix& A) : Factored() { *this = A; }
    Factored(int rows, int columns, const Matrix& A);
    Factored(int rows, int columns, int firstRow, int firstColumn, const Matrix& A);
    Factored(const Factored&) = delete;
    Factored& operator=(const Factored&) = delete;

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }

    // Elements. After a write, the next solve factorizes again.

    T GetValue(int i, int j) const;
    Vector GetRow(int i) const;
    Vector GetColumn(int j) const;
    /// Diagonal k of a square matrix: 0 is the main one, positive ones lie above it.
    Vector GetDiagonal(int k) const;
    /// Counts as a write.
    T& operator()(int i, int j);
    void SetValue(int i, int j, T x) { (*this)(i, j) = x; }
    void SetRow(int i, double x);
    void SetRow(int i, const Vector& v);
    void SetColumn(int j, double x);
    void SetColumn(int j, const Vector& v);
    void SetDiagonal(int k, double x);
    void SetDiagonal(int k, const Vector& v);
    /// All elements at once, 0-based. Counts as a write.
    Block<T> elementsToWrite();

    // A new matrix. Refilling with the same dimensions allocates nothing.

    Factored& operator=(const Matrix& A);
    /// Takes the storage of `A`, which is left empty.
    void takeOver(Matrix* A);
    /// Drops the factors. The elements are unset unless the dimensions stay and the matrix is
    /// there.
    void reshape(int rows, int columns);
    /// All zeros. A consumed matrix can then be refilled, but only for solves that consume it.
    void ClearMatrix();
    void SetMatrixToZero() requires SinglePrecision<T> { ClearMatrix(); }

    // These factorize if need be and keep the matrix. All but IsSingular need a square one.

    /// An estimate; `orvBig` for a singular matrix.
    T ConditionNumber();
    T Determinant();
    bool IsSingular();
    void Inverse(Matrix* inverse);
    Matrix Inverse();

    // Behind the free functions below. The result may be the right-hand side.

    void solve(MatrixUse use, Orientation orientation, const Vector& b, Vector* x);
    void solve(MatrixUse use, Orientation orientation, const Matrix& B, Matrix* X);
    void solveWithRefinement(Vector b, Vector* x);

    void PrintObject() const override;

protected:
    /// Checks the shape and sizes the derived class's arrays, before every factorization.
    virtual void SpecificInitialize() = 0;
    virtual void SpecificDeinitialize() = 0;
    /// Turns `factors()` from the matrix into its factors; returns whether it is singular.
    virtual bool Factorization() = 0;
    /// `b` has the right size; `x` is resized as needed and may be `b`.
    virtual void Solution(const Vector& b, Vector* x) = 0;
    virtual void TransposeSolution(const Vector& b, Vector* x) = 0;
    /// Called for square, regular matrices only, with floating-point faults masked.
    virtual double ConditionNumberEvaluation() = 0;
    virtual double DeterminantEvaluation() = 0;

    /// Make the factors current, consuming or keeping the matrix.
    void PrepOnlySolve();
    void PrepSolve();
    /// Drops factors made by PrepSolve, so that the next request factorizes the matrix again.
    void releaseFactors();
    /// Called whenever the matrix is replaced or dropped, for what the derived class keeps of it.
    virtual void matrixReplaced() {}

    Matrix& factors() { return factors_; }
    const Matrix& factors() const { return factors_; }
    /// The stored matrix; empty once the factors have consumed it.
    const Matrix& storedMatrix() const { return matrix_; }
    bool matrixConsumed() const { return state_ == MatrixState::consumed; }
    bool matrixChanged() const { return state_ == MatrixState::changed; }
    /// Takes factors made elsewhere, which solve at once. `matrix` is the matrix they came from,
    /// ignored when `consumed` (its storage became the factors); `changed` says that it was
    /// written to since, so that the next solve factorizes it again.
    void restoreFactors(Matrix* matrix, Matrix* factors, bool consumed, bool changed, bool singular,
                        T infinityNorm);
    /// For factors that grow a row at a time in storage with room for more rows (see
    /// restoreFactors): the number of rows in use, and whether they are singular.
    void useRows(int rows) { numRows_ = rows; }
    void markSingular(bool singular) { singular_ = singular; }
    /// Whether there are factors, even if the matrix has been changed since.
    bool isFactored() const { return factored_; }
    bool factorsAreCurrent() const { return factored_ && state_ != MatrixState::changed; }
    bool singular() const { return singular_; }
    /// The largest row sum of magnitudes of the matrix that was factorized.
    double infinityNorm() const { return infinityNorm_; }

    static void requireDimensions(bool valid, const char* label);

private:
    enum class MatrixState {
        present,
        consumed,
        changed,  ///< written to since it was factorized
        cleared,  ///< consumed, then brought back by ClearMatrix
    };

    void copyBlock(int rows, int columns, int firstRow, int firstColumn, const Matrix& A,
                   const char* why);
    void factorize();
    void prepare(MatrixUse use, Orientation orientation, int rightHandSize);
    void applyFactors(Orientation orientation, const Vector& b, Vector* x);
    Vector residuals(const Vector& b, const Vector& x) const;

    bool hasRow(int i) const { return i >= 1 && i <= numRows_; }
    bool hasColumn(int j) const { return j >= 1 && j <= numColumns_; }
    bool hasDiagonal(int k, const char* label) const;
    void requireMatrix() const;
    const Matrix& toRead(bool validIndex, const char* label) const;
    Matrix& toWrite(bool validIndex, const char* label);

    Matrix matrix_;
    Matrix factors_;
    int numRows_ = 0;
    int numColumns_ = 0;
    MatrixState state_ = MatrixState::present;
    bool factored_ = false;
    bool singular_ = false;
    T infinityNorm_ = 0;
};

using OrvFactoredDouble = Factored<double>;
using OrvFactored = Factored<float>;

// A x = b and A^T x = b for a vector, or for every column of a matrix. Given by pointer, the
// factorization consumes its matrix; given by reference, it keeps it.

template <class T, class Values>
void Solve(Factored<T>* F, const Values& b, Values* x) {
    F->solve(MatrixUse::consume, Orientation::plain, b, x);
}

template <class T, class Values>
void Solve(Factored<T>& F, const Values& b, Values* x) {
    F.solve(MatrixUse::keep, Orientation::plain, b, x);
}

template <class T, class Values>
void TransposeSolve(Factored<T>* F, const Values& b, Values* x) {
    F->solve(MatrixUse::consume, Orientation::transposed, b, x);
}

template <class T, class Values>
void TransposeSolve(Factored<T>& F, const Values& b, Values* x) {
    F.solve(MatrixUse::keep, Orientation::transposed, b, x);
}

template <class T, class Values>
void Solve(Factored<T>* F, Values* bx) {
    Solve(F, *bx, bx);
}

template <class T, class Values>
void Solve(Factored<T>& F, Values* bx) {
    Solve(F, *bx, bx);
}

template <class T, class Values>
void TransposeSolve(Factored<T>* F, Values* bx) {
    TransposeSolve(F, *bx, bx);
}

template <class T, class Values>
void TransposeSolve(Factored<T>& F, Values* bx) {
    TransposeSolve(F, *bx, bx);
}

/// Solves, then corrects up to 10 times from the residuals; fatal for a consumed matrix.
template <class T>
void SolveWithRefinement(Factored<T>& F, const RealVector<T>& b, RealVector<T>* x) {
    F.solveWithRefinement(b, x);
}

template <class T>
void SolveWithRefinement(Factored<T>& F, RealVector<T>* bx) {
    F.solveWithRefinement(*bx, bx);
}

template <SinglePrecision T>
void ImprovedSolve(Factored<T>& F, const RealVector<T>& b, RealVector<T>* x) {
    F.solveWithRefinement(b, x);
}

template <SinglePrecision T>
void ImprovedSolve(Factored<T>& F, RealVector<T>* bx) {
    F.solveWithRefinement(*bx, bx);
}

/// `F` takes the storage of `A`, which is returned empty.
template <class T>
DenseMatrix<T>& ReplaceOrvMatrixWithOrvFactored(DenseMatrix<T>* A, Factored<T>* F) {
    F->takeOver(A);
    return *A;
}

template <class T>
void ChangeDimensions(int rows, int columns, Factored<T>* F, bool noZero = false) {
    F->reshape(rows, columns);
    if (!noZero) F->ClearMatrix();
}

template <class T>
void Delete(Factored<T>* F) {
    F->reshape(0, 0);
}

}  // namespace numlib
