// The LU factorization of a square matrix, P A = L U, with scaled partial pivoting.
#pragma once

#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/factored/elimination.h"
#include "numlib/factored/factored.h"

namespace numlib {

/// The parts of a Gauss factorization, as files carry them.
template <std::floating_point T>
struct GaussFactors {
    DenseMatrix<T> matrix;  ///< the matrix factorized, empty when its storage became the factors
    DenseMatrix<T>
        factors;  ///< L below the diagonal and U on and above it, in the solves' row order
    std::vector<int> pivots;  ///< at step k, row k was exchanged with row pivots[k] (1-based, >= k)
    bool matrixConsumed = false;
    bool matrixChanged = false;  ///< the matrix was written to after it was factorized
    bool singular = false;
    T infinityNorm = 0;  ///< the largest row sum of magnitudes of the matrix
};

/// Everything that works on finished factors. The unknowns of zero pivots come out as 0, with a
/// note in the print file.
template <std::floating_point T>
class FactoredGaussBase : public Factored<T> {
public:
    using Factored<T>::Factored;
    using Factored<T>::operator=;

    /// The equations whose pivot came out zero, ascending. Does nothing before a factorization.
    void FindDependentEquations(OrvVectorInt* dependent);

    /// The parts of the factorization; empty factors and pivots if it is not factorized.
    GaussFactors<T> savedFactors() const;
    /// Takes the parts of a factorization, which then solves without factorizing again. Factors
    /// that are not square, or a kept matrix of another shape, are the dimension error of
    /// SpecificInitialize; exchanges other than with a later row are the index error of
    /// RestoreFactors. Nothing changes on an error.
    void RestoreFactors(GaussFactors<T> saved);

protected:
    Elimination<T> elimination() { return {triangles(), pivots_, scales_}; }
    Block<T> triangles() { return blockOf(this->factors()); }
    bool hasZeroPivot();

private:
    void SpecificInitialize() override;
    void SpecificDeinitialize() override;
    void Solution(const RealVector<T>& b, RealVector<T>* x) override;
    void TransposeSolution(const RealVector<T>& b, RealVector<T>* x) override;
    double ConditionNumberEvaluation() override;
    double DeterminantEvaluation() override;

    template <class X>
    void substitute(std::span<X> x);
    template <class X>
    void substituteTransposedLower(std::span<X> x);

    std::vector<int> pivots_;
    std::vector<T> scales_;
};

/// By Gauss elimination: the class to use.
template <std::floating_point T>
class FactoredGauss final : public FactoredGaussBase<T> {
public:
    using FactoredGaussBase<T>::FactoredGaussBase;
    using FactoredGaussBase<T>::operator=;

    /// The solve of `Solve(F, bx)`: from 100 rows on, a matrix with at most one element in ten
    /// not zero is first renumbered by the sparse Gauss ordering into a band-like dense matrix.
    void solveLargeSystem(RealVector<T>* bx);
    /// Whether the last analysis found the matrix too full to renumber.
    bool solvedAsDense() const { return denseFlag_ != 0; }

private:
    bool Factorization() override;
    /// The orders belong to the matrix that was analysed.
    void matrixReplaced() override {
        rowOrder_.clear();
        columnPosition_.clear();
    }

    std::vector<int> rowOrder_;        ///< row k of the renumbered matrix is row rowOrder_[k]
    std::vector<int> columnPosition_;  ///< column j sits at columnPosition_[j]
    int denseFlag_ = 0;
};

/// The large-system solve; the other forms of Solve do not renumber.
template <std::floating_point T>
void Solve(FactoredGauss<T>* F, RealVector<T>* bx) {
    F->solveLargeSystem(bx);
}

/// By Crout elimination, which always takes the largest scaled candidate as the pivot.
template <std::floating_point T>
class FactoredGaussKeep final : public FactoredGaussBase<T> {
public:
    using FactoredGaussBase<T>::FactoredGaussBase;
    using FactoredGaussBase<T>::operator=;

private:
    bool Factorization() override;
};

using OrvFactoredDoubleGaussBase = FactoredGaussBase<double>;
using OrvFactoredDoubleGauss = FactoredGauss<double>;
using OrvFactoredDoubleGaussKeep = FactoredGaussKeep<double>;
using OrvFactoredGaussBase = FactoredGaussBase<float>;
using OrvFactoredGauss = FactoredGauss<float>;
using OrvFactoredGaussKeep = FactoredGaussKeep<float>;

/// F = c F + I for the stored matrix, which must be square. The single-precision twin has neither.
template <DoublePrecision T>
void ScaleAndAddIdentity(double c, Factored<T>* F);

/// The same with `a` in the rows whose flag is 1; the other rows are only multiplied, by `b`.
template <DoublePrecision T>
void ScaleRowsAndAddIdentity(double a, double b, const OrvVectorInt& flags, Factored<T>* F);

}  // namespace numlib
