// The singular value decomposition A = U W V^T of an m x n matrix with m >= n, and what it gives:
// truncated least squares, null space, range, pseudo-inverse, 2-norm and condition number.
#pragma once

#include <vector>

#include "numlib/factored/factored.h"
#include "numlib/factored/singular_value_traits.h"

namespace numlib {

/// U (m x n) overwrites the factors; W and V (n x n) are held apart. The solves drop the singular
/// values below max(m, n) epsilons times the largest, the size of the rounding of the
/// decomposition itself; IsSingular tells whether the smallest is one of them. The queries that
/// read only part of the decomposition compute only that part, and leave an object that was not
/// factored unfactored.
template <std::floating_point T>
class FactoredSVD final : public Factored<T> {
public:
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;
    using Traits = SingularValueTraits<T>;

    using Factored<T>::Factored;
    using Factored<T>::operator=;

    /// What the next factorization computes, for every object: 1 the singular values, 2 with V,
    /// 3 with U, 4 all. The queries change it for their own factorization only.
    static inline int required = 4;

    /// With this threshold in place of the default one; 0 gives zeros. Keep the matrix.
    void Solution(const Vector& b, Vector* x, T threshold);
    void TransposeSolution(const Vector& b, Vector* x, T threshold);
    /// Keeps the singular values not below the k-th largest one (or, if that is 0, the non-zero
    /// ones); k is taken into 1..n. Behind the free functions below.
    void solveTruncated(MatrixUse use, Orientation orientation, const Vector& b, Vector* x, int k);

    T GetLargestSingularValue();
    T GetSmallestSingularValue();
    /// The largest over the smallest singular value; `orvBig` (the float range) if that is 0, and
    /// 0 for an empty matrix.
    T ConditionNumber();
    T GetConditionNumber() { return ConditionNumber(); }

    /// In the order of the decomposition; U is m x n, V n x n.
    void GetSingularValues(Vector* w);
    void GetSingularValuesAndV(Vector* w, Matrix* V);
    void GetSingularValuesAndU(Vector* w, Matrix* U);
    /// Keeps the object factored.
    void GetDecomposition(Vector* w, Matrix* V, Matrix* U);
    /// The same, by decreasing singular value, each with its columns of U and V.
    void GetSortedDecomposition(Vector* w, Matrix* V, Matrix* U);

    /// The columns of V of the singular values that the solves drop (0 x 0 if none).
    void GetNullSpace(Matrix* N);
    /// The columns of U of the singular values that the solves keep and that are not below the
    /// single-precision epsilon times the largest.
    void GetRangeSpace(Matrix* R);
    /// V W^-1 U^T over the largest singular values that the solves keep, at most `count` of them.
    /// Returns how many were used.
    int PseudoInverse(Matrix* X, int count);
    int PseudoInverse(Matrix* X) { return PseudoInverse(X, this->numColumns()); }

    // The names of the single-precision class.
    T GetMaxSingularValue() requires std::same_as<T, float> { return GetLargestSingularValue(); }
    T GetMinSingularValue() requires std::same_as<T, float> { return GetSmallestSingularValue(); }
    void GetSingularValuesAndRightVectors(Vector* w, Matrix* V) requires std::same_as<T, float> {
        GetSingularValuesAndV(w, V);
    }
    void GetSingularValuesAndLeftVectors(Vector* w, Matrix* U) requires std::same_as<T, float> {
        GetSingularValuesAndU(w, U);
    }
    void GetSingularValuesAndVectors(Vector* w, Matrix* V,
                                     Matrix* U) requires std::same_as<T, float> {
        GetDecomposition(w, V, U);
    }
    void GetSortedSingularValuesAndVectors(Vector* w, Matrix* V,
                                           Matrix* U) requires std::same_as<T, float> {
        GetSortedDecomposition(w, V, U);
    }
    void GetRange(Matrix* R) requires std::same_as<T, float> { GetRangeSpace(R); }
    int GetPseudoInverse(Matrix* P, int maxRank) requires std::same_as<T, float> {
        return PseudoInverse(P, maxRank);
    }
    int GetPseudoInverse(Matrix* P) requires std::same_as<T, float> { return PseudoInverse(P); }

private:
    void SpecificInitialize() override;
    void SpecificDeinitialize() override;
    bool Factorization() override;
    void Solution(const Vector& b, Vector* x) override;
    void TransposeSolution(const Vector& b, Vector* x) override;
    double ConditionNumberEvaluation() override;
    double DeterminantEvaluation() override;

    /// Calls `read` with singular values (and, as `what` asks, U and V) of the current matrix.
    template <class Read>
    void temporarily(int what, Read read);
    /// x = V W^-1 U^T b, or U W^-1 V^T b, over the singular values w >= threshold > 0.
    void backSubstitute(Orientation orientation, const Vector& b, Vector* x, double threshold);
    void requireTall(const char* label) const;
    /// max(m, n) epsilons: the rounding of the decomposition, relative to the largest value.
    double roundingTolerance() const;
    /// Below it the solves drop a singular value.
    double defaultThreshold() const { return roundingTolerance() * largest_; }
    std::vector<int> decreasingOrder() const;
    /// The sorted decomposition, and how many of its values stand above tolerance times the first.
    int sortedRank(double tolerance, Vector* w, Matrix* V, Matrix* U);

    std::vector<T> w_;
    std::vector<T> v_;  ///< n x n, by rows
    T largest_ = 0;
    T smallest_ = 0;
};

using OrvFactoredDoubleSVD = FactoredSVD<double>;
using OrvFactoredSVD = FactoredSVD<float>;

/// Truncated solves, keeping the k largest singular values; `x` must not be `b`. By pointer the
/// factorization consumes its matrix, by reference it keeps it.
template <class T>
void Solve(FactoredSVD<T>* F, const RealVector<T>& b, RealVector<T>* x, int k) {
    F->solveTruncated(MatrixUse::consume, Orientation::plain, b, x, k);
}
template <class T>
void Solve(FactoredSVD<T>& F, const RealVector<T>& b, RealVector<T>* x, int k) {
    F.solveTruncated(MatrixUse::keep, Orientation::plain, b, x, k);
}
template <class T>
void TransposeSolve(FactoredSVD<T>* F, const RealVector<T>& b, RealVector<T>* x, int k) {
    F->solveTruncated(MatrixUse::consume, Orientation::transposed, b, x, k);
}
template <class T>
void TransposeSolve(FactoredSVD<T>& F, const RealVector<T>& b, RealVector<T>* x, int k) {
    F.solveTruncated(MatrixUse::keep, Orientation::transposed, b, x, k);
}

/// The transposed solve of a matrix is not offered.
template <class T>
[[noreturn]] void TransposeSolve(FactoredSVD<T>*, const DenseMatrix<T>&, DenseMatrix<T>*) {
    OrvFatalError("%s%s", FactoredTraits<T>::classText, reason::notImplemented);
}
template <class T>
[[noreturn]] void TransposeSolve(FactoredSVD<T>&, const DenseMatrix<T>&, DenseMatrix<T>*) {
    OrvFatalError("%s%s", FactoredTraits<T>::classText, reason::notImplemented);
}
template <class T>
[[noreturn]] void TransposeSolve(FactoredSVD<T>* F, DenseMatrix<T>* BX) {
    TransposeSolve(F, *BX, BX);
}
template <class T>
[[noreturn]] void TransposeSolve(FactoredSVD<T>& F, DenseMatrix<T>* BX) {
    TransposeSolve(F, *BX, BX);
}

}  // namespace numlib
