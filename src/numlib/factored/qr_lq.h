// The Householder factorizations A = Q R and A = L Q of an m x n matrix, without pivoting.
#pragma once

#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/factored/factored.h"
#include "numlib/factored/householder.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

class OrvMatrixDoubleSparseLockedByRows;

/// Unless stated, the getters factorize if need be and keep the matrix.
template <std::floating_point T>
class FactoredQRLQBase : public Factored<T> {
public:
    using Factored<T>::Factored;
    using Factored<T>::operator=;

    /// The relative threshold of linear dependence. Too late, with a warning, once factorized.
    void SetPrecision(double precision);
    double precision() const { return precision_; }
    /// The diagonal of R or L; 0 marks a dependent column or row.
    void GetFactorDiagonal(RealVector<T>* diagonal);

protected:
    Reflections<T> reflections(DependentLine dependent) {
        return {blockOf(this->factors()), diagonal_, dependent};
    }
    void getNorms(RealVector<T>* norms);
    /// Ascending; none before a factorization.
    OrvVectorInt dependentLines() const;
    void printDependentLines(const char* title) const;
    int numIndependentLines() const;
    /// Copies b into `work_`, and gives x its size.
    void beginSolve(const RealVector<T>& b, RealVector<T>* x, int unknowns);

    std::vector<T> diagonal_;
    std::vector<T> norms_;  ///< of the columns (QR) or rows (LQ) of A
    std::vector<T> work_;   ///< the last right-hand side, as its solve left it
    T precision_ = orvQRLQPrecision;

private:
    void SpecificInitialize() override;
    void SpecificDeinitialize() override;
    double ConditionNumberEvaluation() override;
    double DeterminantEvaluation() override;
};

/// For m >= n. Solve gives the least-squares solution, TransposeSolve that of minimum norm. The
/// unknown of a column that depends on earlier ones is 0.
template <std::floating_point T>
class FactoredQR final : public FactoredQRLQBase<T> {
public:
    using FactoredQRLQBase<T>::FactoredQRLQBase;
    using FactoredQRLQBase<T>::operator=;

    void GetColumnNorms(RealVector<T>* norms) { this->getNorms(norms); }
    /// m x m and orthogonal, with P A = [R; 0].
    void GetOrvMatrixP(DenseMatrix<T>* P);
    /// m x n with orthonormal columns.
    void GetOrvMatrixQ(DenseMatrix<T>* Q);
    /// n x n, with A = Q R. Its rows are those of the independent columns, in order, and then
    /// zeros: after a dependent column the diagonal value of the next independent one lies above
    /// the diagonal of R.
    void GetOrvMatrixR(TriangularMatrix<T, Triangle::upper>* R);
    void GetRightFactor(TriangularMatrix<T, Triangle::upper>* R) requires std::same_as<T, float> {
        GetOrvMatrixR(R);
    }

    // These do not factorize: until then there are no dependent columns and the rank is 0.
    OrvVectorInt GetDependentColumns() const { return this->dependentLines(); }
    void GetDependentColumns(OrvVectorInt* list) const { *list = GetDependentColumns(); }
    void PrintDependentColumns() const { this->printDependentLines("Columns"); }
    int GetRank() const { return this->numIndependentLines(); }

    /// b - A x of the last solve if that was one for least squares; else zeros, with a note.
    void Residuals(RealVector<T>* r);

private:
    bool Factorization() override;
    void Solution(const RealVector<T>& b, RealVector<T>* x) override;
    void TransposeSolution(const RealVector<T>& b, RealVector<T>* x) override;

    Reflections<T> columns() { return this->reflections(DependentLine::changesASign); }
    void getLeadingColumnsOfQ(int count, DenseMatrix<T>* Q, const char* label);
};

/// For m <= n. Solve gives the solution of minimum norm, ignoring the equations that depend on
/// earlier ones; TransposeSolve gives the least-squares solution.
template <std::floating_point T>
class FactoredLQ final : public FactoredQRLQBase<T> {
public:
    using FactoredQRLQBase<T>::FactoredQRLQBase;
    using FactoredQRLQBase<T>::operator=;

    void GetRowNorms(RealVector<T>* norms) { this->getNorms(norms); }
    /// n x n and orthogonal, with A P = [L 0] when no row is dependent.
    void GetOrvMatrixP(DenseMatrix<T>* P);
    /// m x n with orthonormal rows.
    void GetOrvMatrixQ(DenseMatrix<T>* Q);
    /// m x m, with A = L Q when no row is dependent. The row and column of a dependent row are 0.
    void GetOrvMatrixL(TriangularMatrix<T, Triangle::lower>* L);
    void GetLeftFactor(TriangularMatrix<T, Triangle::lower>* L) requires std::same_as<T, float> {
        GetOrvMatrixL(L);
    }
    /// n x (n - rank), an orthonormal basis of the null space.
    void GetOrvMatrixN(DenseMatrix<T>* N);
    int GetRank();

    /// y = N^T v and y = N w, without forming N.
    void NTProduct(const RealVector<T>& v, RealVector<T>* y);
    void NTProduct(RealVector<T>* v) { NTProduct(*v, v); }
    void NProduct(const RealVector<T>& w, RealVector<T>* y);
    void NProduct(RealVector<T>* w) { NProduct(*w, w); }

    // These do not factorize: until then there are no dependent equations.
    OrvVectorInt GetDependentEquations() const { return this->dependentLines(); }
    void GetDependentEquations(OrvVectorInt* list) const { *list = GetDependentEquations(); }
    void PrintDependentEquations() const { this->printDependentLines("Equations"); }

    // The incremental system: starting equations factorized once, equations appended one at a
    // time, each for one reflection, and dropped again last first. Solves give the solution of
    // minimum norm of the equations present. The system is the object's factorization, of a
    // consumed matrix with a row for each equation present: Solve, GetDependentEquations and the
    // other operations on the factors see those rows.

    /// Starts afresh (the matrix and factors go) with the m <= n rows of A, in storage for n rows;
    /// returns whether one of them depends on the others, in which case no row can be appended.
    char StartingSystem(const DenseMatrix<T>& A);
    /// The same from a matrix stored by rows in compressed form.
    char StartingSystem(
        const OrvMatrixDoubleSparseLockedByRows& S) requires std::same_as<T, double>;
    /// Appends `row` (n elements) and solves with the m + 1 right-hand sides in bx: 0. A row that
    /// depends on the present ones changes nothing: 1.
    char AddRowAndSolve(const RealVector<T>& row, RealVector<T>* bx);
    /// bx: the m right-hand sides, then the n unknowns. Returns the flag of StartingSystem.
    char SolveSystem(RealVector<T>* bx);
    /// Back to the starting equations.
    void ResetSystem();
    /// Drops the last appended equation, if any.
    void DeleteLastRow();
    bool systemStarted() const { return systemStarted_; }
    /// The number of starting equations, and of those present.
    int startingRows() const { return startingRows_; }
    int systemRows() const { return this->numRows(); }

    // The names of the single-precision class, which transforms the row in place.
    char StartLinProMat(const DenseMatrix<T>& A) requires std::same_as<T, float> {
        return StartingSystem(A);
    }
    char AddRowLinProMat(RealVector<T>* row, RealVector<T>* x) requires std::same_as<T, float>;
    void SolveLinProMat(RealVector<T>* bx) requires std::same_as<T, float> { SolveSystem(bx); }
    void ResetLinProMat() requires std::same_as<T, float> { ResetSystem(); }

private:
    bool Factorization() override;
    void Solution(const RealVector<T>& b, RealVector<T>* x) override;
    void TransposeSolution(const RealVector<T>& b, RealVector<T>* x) override;

    /// Those of the rows in use: the storage of the incremental system has room for more.
    Reflections<T> rows() {
        Reflections<T> lines = this->reflections(DependentLine::isSkipped);
        lines.lines.rows = this->numRows();
        return lines;
    }
    void requireWide(const char* label) const;
    void getLeadingColumnsOfP(int count, DenseMatrix<T>* P, const char* label);
    void matrixReplaced() override { ResetQRLQ(); }
    /// Forgets the incremental system.
    void ResetQRLQ();
    void requireSystem(const char* operation) const;
    /// Keeps the first `count` rows of the system.
    void keepRows(int count);
    /// Transforms `row` by the present reflections and reflects the rest: 1 if it depends on them.
    char appendRow(std::span<T> row, RealVector<T>* bx);

    int startingRows_ = 0;
    bool systemStarted_ = false;
};

/// For A (m x n, m >= n): row i of X (m - n + 1 x n) solves the first n - 1 equations together
/// with equation n - 1 + i, from one LQ factorization of those n - 1.
template <class T>
void SolveSquare(const DenseMatrix<T>& A, const RealVector<T>& b, DenseMatrix<T>* X);

using OrvFactoredDoubleQRLQBase = FactoredQRLQBase<double>;
using OrvFactoredDoubleQR = FactoredQR<double>;
using OrvFactoredDoubleLQ = FactoredLQ<double>;
using OrvFactoredQRLQBase = FactoredQRLQBase<float>;
using OrvFactoredQR = FactoredQR<float>;
using OrvFactoredLQ = FactoredLQ<float>;

}  // namespace numlib
