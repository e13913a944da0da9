// The Householder factorizations A = Q R and A = L Q of an m x n matrix, without pivoting.
#pragma once

#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/factored/factored.h"
#include "numlib/factored/householder.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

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
    /// n x n, with A = Q R.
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

    Reflections<T> columns() { return this->reflections(DependentLine::keepsItsPivot); }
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

private:
    bool Factorization() override;
    void Solution(const RealVector<T>& b, RealVector<T>* x) override;
    void TransposeSolution(const RealVector<T>& b, RealVector<T>* x) override;

    Reflections<T> rows() { return this->reflections(DependentLine::isSkipped); }
    void requireWide(const char* label) const;
    void getLeadingColumnsOfP(int count, DenseMatrix<T>* P, const char* label);
};

using OrvFactoredDoubleQRLQBase = FactoredQRLQBase<double>;
using OrvFactoredDoubleQR = FactoredQR<double>;
using OrvFactoredDoubleLQ = FactoredLQ<double>;
using OrvFactoredQRLQBase = FactoredQRLQBase<float>;
using OrvFactoredQR = FactoredQR<float>;
using OrvFactoredLQ = FactoredLQ<float>;

}  // namespace numlib
