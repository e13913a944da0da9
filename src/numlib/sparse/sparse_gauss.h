// Gauss elimination with row interchanges on sparse rows, P A = L U, after a fill-reducing
// renumbering of the matrix.
#pragma once

#include <concepts>
#include <string>

#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// Holds a square sparse matrix, orders and factorizes it at the first solve, and solves with the
/// factors from then on. The rows become U; the multipliers go into L, with a unit diagonal.
template <std::floating_point T>
class SparseGauss : public OrvObject, public Numbered<SparseGauss<T>> {
    static constexpr bool isDouble = std::same_as<T, double>;
    static constexpr bool isFloat = std::same_as<T, float>;

public:
    using Node = SparseNode<T>;
    using Pool = SparseElementPool<T>;
    using Traits = SparseGaussTraits<T>;
    using Matrix = SparseMatrix<T>;
    using Vector = RealVector<T>;
    using Dense = DenseMatrix<T>;

    SparseGauss() { Initialize(0, 0); }
    /// Empty rows; rows must equal columns.
    SparseGauss(int rows, int columns) { Initialize(rows, columns); }
    explicit SparseGauss(const Matrix& A);
    /// Reads the text form of the sparse matrix.
    explicit SparseGauss(const std::string& fileName);
    /// Copying is refused.
    SparseGauss(const SparseGauss& F);
    SparseGauss& operator=(const SparseGauss&) = delete;
    ~SparseGauss() override { release(nullptr); }

    /// A new matrix: everything is released and every state goes back to 0.
    SparseGauss& operator=(const Matrix& A);
    /// F takes over A's rows without copying; A is left 0 x 0 without a table.
    friend void ReplaceOrvMatrixWithOrvFactored(Matrix* A, SparseGauss* F) { F->replace(A); }
    friend void ChangeDimensions(int rows, int columns, SparseGauss* F) {
        F->changeDimensions(rows, columns);
    }
    friend void Delete(SparseGauss* F) {
        F->release(nullptr);
        F->numRows_ = 0;
        F->numColumns_ = 0;
        F->rows_.clear();
    }

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }
    bool isFactored() const { return factored_ != 0; }
    int orderingState() const { return orderingState_; }
    const OrvVectorInt& rowPosition() const { return rowPosition_; }
    const OrvVectorInt& columnPosition() const { return columnPosition_; }

    // Building the matrix: refused once it is factored or consumed

    T& operator()(int i, int j);
    void InsertStoredElement(int i, int j, double value, Pool* pool);
    void RemoveElement(int i, int j);
    void CleanRow(int i);
    void RemoveSmallElements(double eps) requires std::same_as<T, double> { removeSmall(eps); }
    void CleanSmallElements(float threshold) requires std::same_as<T, float> {
        removeSmall(threshold);
    }
    /// Releases the matrix and the factors, the elements going to the pool.
    void CleanMatrix(Pool* pool) requires std::same_as<T, double> { release(pool); }
    void CleanMatrix() requires std::same_as<T, float> { release(nullptr); }
    void RemoveAllToPool(Pool* pool) requires std::same_as<T, float> { release(pool); }
    /// y = A x with the stored matrix.
    friend void Product(const SparseGauss& F, const Vector& x, Vector* y) { F.product(x, y); }
    friend Vector operator*(const SparseGauss& F, const Vector& x) {
        Vector y;
        F.product(x, &y);
        return y;
    }

    // The ordering

    /// Factorize in the given order.
    void NonOrdering();
    /// Take the matrix as ordered already: the next factorization does not order it, and the
    /// solves apply the positions held.
    void NonReordering();
    /// Orders the matrix now; a matrix ordered already is ordered on top of its orders.
    void OrderingGauss() requires std::same_as<T, float> { orderAgain(); }

    // Solving

    void PrepOnlySolve();
    friend void Solve(SparseGauss* F, Vector* bx) { F->solve(bx); }
    friend void Solve(SparseGauss* F, Dense* BX) { F->solveColumns(BX, false); }
    friend void TransposeSolve(SparseGauss* F, Vector* bx) { F->transposeSolve(bx); }
    friend void TransposeSolve(SparseGauss* F, Dense* BX) { F->solveColumns(BX, true); }
    /// One elimination of the matrix with b, keeping no factors; the matrix is consumed.
    friend void SolveAndDestroy(SparseGauss* F, Vector* bx) { F->solveAndDestroy(bx); }
    /// The exchanges and triangular solves with the factors, without orders.
    void SolveFactored(Vector* bx) requires std::same_as<T, float> { solution(bx); }
    void TransposeSolveFactored(Vector* bx) requires std::same_as<T, float> {
        transposeSolution(bx);
    }

    // Triangular solves on the object's rows

    void SolveRight(Vector* bx) const;
    /// As the matrix's, but elements right of the diagonal are ignored.
    void SolveLeft(Vector* bx) const;
    void TransposeSolveRight(Vector* bx) const;
    void TransposeSolveLeft(Vector* bx) const;

    // The accuracy check: the solution of A x = A 1 against 1

    /// The largest error over the type's epsilon; position and value of the worst component.
    double EvaluateAccuracy(int* position, double* value) requires std::same_as<T, double> {
        return accuracy(position, value);
    }
    int GetNumExactDigits() requires std::same_as<T, double> { return digits(); }
    double GetMaximumError() requires std::same_as<T, double> { return largestError(); }
    float CheckUnitSolution(int* worstIndex, float* worstValue) requires std::same_as<T, float>;
    int GetCorrectDigits() requires std::same_as<T, float> { return digits(); }
    float GetMaxUnitSolutionError() requires std::same_as<T, float> {
        return static_cast<float>(largestError());
    }

    // Norms of the matrix before its factorization

    void EvaluateNormI() requires std::same_as<T, float>;
    void EvaluateRowSums() requires std::same_as<T, float> { evaluateRowSums(); }
    float norm() const requires std::same_as<T, float> { return norm_; }
    /// Not available for this factorization: always fatal, after factorizing.
    float ConditionNumber() requires std::same_as<T, float>;
    float ConditionNumberEvaluation() requires std::same_as<T, float>;

    int CountElements() const;
    /// The elements of U and L.
    std::int64_t countFactorElements() const;

    void PrintObject() const override;
    void PrintStructure() const;
    void PrintElementsPositions() const requires std::same_as<T, double> { printPositions(); }
    void PrintPattern() const requires std::same_as<T, float> { printPositions(); }

private:
    void Initialize(int rows, int columns);
    void release(Pool* pool);
    void replace(Matrix* A);
    void changeDimensions(int rows, int columns);
    void refuseDestroyed() const;
    void removeSmall(double eps);
    void product(const Vector& x, Vector* y) const;
    void order();
    void orderAgain();
    void prepare();
    void evaluateRowSums();
    void Factorization();
    /// Eliminates below the diagonal; with b, as SolveAndDestroy does.
    void eliminate(Vector* b);
    template <class Preferred>
    int choosePivotRow(int i, const std::vector<int>& candidates, Preferred preferred) const;
    void solve(Vector* bx);
    void transposeSolve(Vector* bx);
    void solveColumns(Dense* BX, bool transposed);
    void solution(Vector* bx);
    void transposeSolution(Vector* bx);
    void solveAndDestroy(Vector* bx);
    void requireSize(const Vector& bx) const;
    double accuracy(int* position, double* value);
    int digits();
    double largestError();
    void printPositions() const;
    std::span<Node* const> rowSpan() const { return rows_; }

    int factored_ = 0;
    int matrixState_ = 0;
    int orderingState_ = 0;
    int numRows_ = 0;
    int numColumns_ = 0;
    RowTable<T> rows_;
    Matrix lower_;
    std::vector<int> pivots_;
    int accuracyDone_ = 0;
    int exactDigits_ = 0;
    int worstPosition_ = 0;
    double errorRatio_ = 0;
    double largestError_ = 0;
    double worstValue_ = 0;
    OrvVectorInt rowPosition_;
    OrvVectorInt columnPosition_;
    Vector rowSums_;
    float norm_ = 0;
};

using OrvFactoredDoubleSparseGauss = SparseGauss<double>;
using OrvFactoredSparseGauss = SparseGauss<float>;

}  // namespace numlib
