// The factorizations of a symmetric matrix held as its packed lower triangle: Cholesky, L D L^T
// without square roots, modified Cholesky, and the indefinite factorization with interchanges.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/factored/factored.h"
#include "numlib/factored/symmetric_factorization_traits.h"
#include "numlib/structured/symmetric_matrix.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

/// Filled like a symmetric matrix, it factorizes at the first request: in place, consuming the
/// matrix, when solved through a pointer; on a copy when solved through a reference. A write to an
/// element of a factorized object makes the next request factorize again. Indices count from 1.
/// The L D L^T classes keep a unit lower L below the diagonal and D on it.
template <std::floating_point T>
class FactoredSymmetricBase : public OrvObject, public Numbered<FactoredSymmetricBase<T>> {
public:
    using Traits = SymmetricFactorizationTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;
    using Symmetric = SymmetricMatrix<T>;

    FactoredSymmetricBase(const FactoredSymmetricBase&) = delete;
    FactoredSymmetricBase& operator=(const FactoredSymmetricBase&) = delete;
    ~FactoredSymmetricBase() override = default;

    int numRows() const { return n_; }
    int numColumns() const { return numRows(); }

    /// A new matrix; the factors go.
    FactoredSymmetricBase& operator=(const Symmetric& A);
    /// Takes the storage of `A`, which is left empty.
    void takeOver(Symmetric* A);
    /// New dimensions, which must be equal; the elements are unset unless the order stays.
    void reshape(int rows, int columns);

    /// Element (i, j) or (j, i). Counts as a write.
    T& operator()(int i, int j);
    /// All elements 0. Counts as a write.
    void zero();

    // These factorize if need be and keep the matrix.

    /// An estimate of the condition number in the infinity norm, ||A|| times an estimate of
    /// ||A^-1|| from solves with the factors: never above the condition number where no pivot was
    /// raised, and independent of the matrix's scale. The largest double (the float range) for a
    /// zero pivot.
    virtual T ConditionNumber();
    /// The product of the pivots.
    virtual T Determinant();
    /// 1, or -1 (float: 255) when the modified factorization had to raise a pivot.
    signed char GetPositiveDefiniteFlag();
    void Inverse(Matrix* inverse);
    Matrix Inverse();

    // Behind the free functions below. The result may be the right-hand side.

    void solve(MatrixUse use, const Vector& b, Vector* x);
    void solve(MatrixUse use, const Matrix& B, Matrix* X);
    void solveWithRefinement(Vector b, Vector* x);
    /// A + a v v^T, in the matrix unless consumed, and in the factors while they are current;
    /// v is overwritten when the factors are updated.
    void sumRankOne(double a, Vector& v);

    void PrintObject() const override;

    // The names of the single-precision classes.
    unsigned char IsPositiveDefinite() requires std::same_as<T, float> {
        return static_cast<unsigned char>(GetPositiveDefiniteFlag());  // 255 when raised
    }

protected:
    FactoredSymmetricBase() = default;
    FactoredSymmetricBase(int rows, int columns);
    FactoredSymmetricBase(int rows, int columns, std::initializer_list<double> values);
    FactoredSymmetricBase(int rows, int columns, const T* values);
    explicit FactoredSymmetricBase(const Symmetric& A) { *this = A; }

    /// Turns `factors_` from the matrix into its factors.
    virtual void Factorization() = 0;
    /// Solves in place with the factors.
    virtual void solveWithFactors(std::span<T> b) const = 0;
    /// The factors of A + a z z^T from those of A; z is overwritten.
    virtual void updateFactors(double a, std::span<T> z) = 0;

    /// Fatal for a non-positive pivot.
    [[noreturn]] static void failNotPositive();
    [[noreturn]] static void failSingular();

    void PrepOnlySolve();
    void PrepSolve();
    bool factorsAreCurrent() const { return factored_ && state_ != MatrixState::changed; }
    /// The matrix being factorized, unless the factorization consumes it.
    const Symmetric* keptMatrix() const { return consumed() ? nullptr : &matrix_; }

    /// The L D L^T factors: L(i, j) below the diagonal, D(i) on it.
    T& factor(int i, int j) { return factors_.rowAt(i)[j - 1]; }
    T factor(int i, int j) const { return factors_.rowAt(i)[j - 1]; }
    /// The L D L^T solve, the Cholesky L D L^T factorization (by square roots) and its update.
    void solveLowerDiagonal(std::span<T> b, bool clampDivision) const;
    /// Without a floor a pivot at or below 0 is fatal. With one, a pivot at or below it stops the
    /// factorization, which returns its row: the rows before it then hold factors, the rows after
    /// it the matrix. Each row is first copied to its place in `copy`, where one is given. Returns
    /// 0 when done.
    int choleskyByRoots(std::optional<double> floor, std::span<T> copy = {});
    /// Elimination without square roots; a non-positive pivot is fatal when `positive`.
    void eliminateWithoutRoots(bool positive);
    void updateLowerDiagonal(double a, std::span<T> z);
    /// x = A^-1 x by the L D L^T factors, in double.
    void solveInDouble(std::span<double> x) const;
    /// A lower bound of ||A^-1||_inf, as a rule within a small factor of it.
    double inverseNormEstimate() const;

    Symmetric factors_;
    double threshold_ = Traits::minimumPivot;
    signed char positiveFlag_ = 1;

private:
    enum class MatrixState { present, consumed, changed };
    bool consumed() const { return state_ == MatrixState::consumed; }
    void requireMatrix() const;
    void factorize();

    Symmetric matrix_;
    int n_ = 0;
    MatrixState state_ = MatrixState::present;
    bool factored_ = false;
    double norm_ = 0;
};

/// For positive definite matrices: a non-positive pivot is fatal. A matrix that has at least n
/// zeros in its first two columns is factorized without square roots.
template <std::floating_point T>
class FactoredCholesky : public FactoredSymmetricBase<T> {
public:
    using Base = FactoredSymmetricBase<T>;
    FactoredCholesky() = default;
    FactoredCholesky(int rows, int columns) : Base(rows, columns) {}
    FactoredCholesky(int rows, int columns, std::initializer_list<double> values)
        : Base(rows, columns, values) {}
    explicit FactoredCholesky(const typename Base::Symmetric& A) : Base(A) {}
    using Base::operator=;

    /// Consumes the matrix. d = D, L = the unit lower factor.
    void GetLeftAndDiagonal(RealVector<T>* d, TriangularMatrix<T, Triangle::lower>* L);
    void GetFactors(RealVector<T>* d,
                    TriangularMatrix<T, Triangle::lower>* L) requires std::same_as<T, float> {
        GetLeftAndDiagonal(d, L);
    }

private:
    void Factorization() override;
    void solveWithFactors(std::span<T> b) const override { this->solveLowerDiagonal(b, false); }
    void updateFactors(double a, std::span<T> z) override { this->updateLowerDiagonal(a, z); }
};

/// L D L^T without square roots or a test of sign; a zero pivot is fatal.
template <std::floating_point T>
class FactoredSymmetricPositive final : public FactoredSymmetricBase<T> {
public:
    using Base = FactoredSymmetricBase<T>;
    FactoredSymmetricPositive() { this->threshold_ = 0; }
    FactoredSymmetricPositive(int rows, int columns) : Base(rows, columns) { this->threshold_ = 0; }
    FactoredSymmetricPositive(int rows, int columns, std::initializer_list<double> values)
        : Base(rows, columns, values) {
        this->threshold_ = 0;
    }
    explicit FactoredSymmetricPositive(const typename Base::Symmetric& A) : Base(A) {
        this->threshold_ = 0;
    }
    using Base::operator=;

private:
    void Factorization() override { this->eliminateWithoutRoots(false); }
    void solveWithFactors(std::span<T> b) const override { this->solveLowerDiagonal(b, false); }
    void updateFactors(double a, std::span<T> z) override { this->updateLowerDiagonal(a, z); }
};

/// Cholesky of the matrix with its diagonal raised where needed to 0.01 times its largest
/// magnitude, so that it always succeeds; the amounts added are kept. Where a pivot has to be
/// raised, the whole factorization is the bounded one of Gill, Murray and Wright, which also raises
/// a pivot whose column below would give multipliers beyond the matrix's scale.
template <std::floating_point T>
class FactoredModifiedCholesky final : public FactoredSymmetricBase<T> {
public:
    using Base = FactoredSymmetricBase<T>;
    FactoredModifiedCholesky() = default;
    FactoredModifiedCholesky(int rows, int columns) : Base(rows, columns) {}
    FactoredModifiedCholesky(int rows, int columns, std::initializer_list<double> values)
        : Base(rows, columns, values) {}
    explicit FactoredModifiedCholesky(const typename Base::Symmetric& A) : Base(A) {}
    using Base::operator=;

    /// Zero if nothing was raised; else L^-T e_k for the first largest amount k. Returns the flag.
    signed char NegativeCurvatureDirection(RealVector<T>* z);
    signed char GetNegativeCurvatureDirection(RealVector<T>* z) requires std::same_as<T, float> {
        return NegativeCurvatureDirection(z);
    }
    /// The amounts added to the pivots.
    const std::vector<T>& increments() const { return increments_; }

private:
    void Factorization() override;
    void solveWithFactors(std::span<T> b) const override {
        this->solveLowerDiagonal(b, std::same_as<T, float>);
    }
    void updateFactors(double a, std::span<T> z) override;
    /// L D L^T of the matrix in the factors, each pivot d_j = max(floor, |c_jj|, theta_j^2 /
    /// beta^2): c the reduced matrix, theta_j the largest magnitude below c_jj in its column.
    void boundedFactorization(double floor);

    std::vector<T> increments_;
    std::vector<T> rows_;  ///< the rows of a consumed matrix, as they were before factorization
};

/// Indefinite matrices: symmetric interchanges with pivots of order 1 and 2. A zero pivot is no
/// error: the solves give 0 for it.
template <std::floating_point T>
class FactoredSymmetric final : public FactoredCholesky<T> {
public:
    using Base = FactoredSymmetricBase<T>;
    FactoredSymmetric() { this->threshold_ = 0; }
    FactoredSymmetric(int rows, int columns) : FactoredCholesky<T>(rows, columns) {
        this->threshold_ = 0;
    }
    FactoredSymmetric(int rows, int columns, std::initializer_list<double> values)
        : FactoredCholesky<T>(rows, columns, values) {
        this->threshold_ = 0;
    }
    explicit FactoredSymmetric(const typename Base::Symmetric& A) : FactoredCholesky<T>(A) {
        this->threshold_ = 0;
    }
    using Base::operator=;

    /// Not offered.
    T ConditionNumber() override;
    T Determinant() override;
    /// 1 if a positive pivot was met, + 2 for a negative one, + 4 for a zero one.
    int inertiaCode() const { return inertia_; }
    /// Its factors are not L D L^T.
    void GetLeftAndDiagonal(RealVector<T>*, TriangularMatrix<T, Triangle::lower>*) = delete;
    void GetFactors(RealVector<T>*, TriangularMatrix<T, Triangle::lower>*) = delete;

private:
    void Factorization() override;
    void solveWithFactors(std::span<T> b) const override;
    void updateFactors(double a, std::span<T> z) override;
    void interchange(int p, int q);
    void noteSign(double pivot);
    void pivotSingle(int i);
    bool pivotPair(int i);

    std::vector<int> pivots2_;      ///< where the 2 x 2 pivots start
    std::vector<int> permutation_;  ///< from 1: row i was exchanged with permutation_[i]
    std::vector<T> e_;
    std::vector<T> E_;
    std::vector<T> u_;  ///< columns i and i + 1 of the elimination in progress
    std::vector<T> v_;
    bool positive_ = false;
    bool negative_ = false;
    bool zero_ = false;
    int inertia_ = 0;
};

using OrvFactoredDoubleSymmetricBase = FactoredSymmetricBase<double>;
using OrvFactoredDoubleCholesky = FactoredCholesky<double>;
using OrvFactoredDoubleSymmetricPositive = FactoredSymmetricPositive<double>;
using OrvFactoredDoubleModifiedCholesky = FactoredModifiedCholesky<double>;
using OrvFactoredDoubleSymmetric = FactoredSymmetric<double>;
using OrvFactoredSymmetricBase = FactoredSymmetricBase<float>;
using OrvFactoredCholesky = FactoredCholesky<float>;
using OrvFactoredSymmetricPositive = FactoredSymmetricPositive<float>;
using OrvFactoredModifiedCholesky = FactoredModifiedCholesky<float>;
using OrvFactoredSymmetric = FactoredSymmetric<float>;

// Solves by pointer consume the matrix; by reference they keep it. The result may be the
// right-hand side.

template <class T, class Values>
void Solve(FactoredSymmetricBase<T>* F, const Values& b, Values* x) {
    F->solve(MatrixUse::consume, b, x);
}
template <class T, class Values>
void Solve(FactoredSymmetricBase<T>& F, const Values& b, Values* x) {
    F.solve(MatrixUse::keep, b, x);
}
template <class T, class Values>
void Solve(FactoredSymmetricBase<T>* F, Values* bx) {
    F->solve(MatrixUse::consume, *bx, bx);
}
template <class T, class Values>
void Solve(FactoredSymmetricBase<T>& F, Values* bx) {
    F.solve(MatrixUse::keep, *bx, bx);
}

/// Solves, then corrects up to 10 times from the residuals; fatal for a consumed matrix.
template <class T>
void SolveWithRefinement(FactoredSymmetricBase<T>& F, const RealVector<T>& b, RealVector<T>* x) {
    F.solveWithRefinement(b, x);
}
template <class T>
void SolveWithRefinement(FactoredSymmetricBase<T>& F, RealVector<T>* bx) {
    F.solveWithRefinement(*bx, bx);
}
inline void ImprovedSolve(OrvFactoredSymmetricBase& F, const OrvVector& b, OrvVector* x) {
    F.solveWithRefinement(b, x);
}
inline void ImprovedSolve(OrvFactoredSymmetricBase& F, OrvVector* bx) {
    F.solveWithRefinement(*bx, bx);
}

/// A + a v v^T; v is overwritten when the factors are updated.
template <class T>
void SumRankOne(FactoredSymmetricBase<T>* F, double a, RealVector<T>& v) {
    F->sumRankOne(a, v);
}
/// A + a p p^T + b q q^T, the larger coefficient first; a coefficient within the epsilon of 0 is
/// skipped.
template <class T>
void SumRankOne(FactoredSymmetricBase<T>* F, double a, RealVector<T>& p, double b,
                RealVector<T>& q);
/// The same on copies of the vectors, with the names of the single-precision class.
inline void UpdateRankOne(OrvFactoredSymmetricBase* F, float alpha, const OrvVector& z) {
    OrvVector copy = z;
    F->sumRankOne(alpha, copy);
}
inline void UpdateRankTwo(OrvFactoredSymmetricBase* F, float alpha, const OrvVector& z, float beta,
                          const OrvVector& w) {
    OrvVector p = z;
    OrvVector q = w;
    SumRankOne(F, alpha, p, beta, q);
}

template <class T>
void ReplaceOrvMatrixWithOrvFactored(SymmetricMatrix<T>* A, FactoredSymmetricBase<T>* F) {
    F->takeOver(A);
}
template <class T>
void ChangeDimensions(int rows, int columns, FactoredSymmetricBase<T>* F, bool noZero = false);
template <class T>
void Delete(FactoredSymmetricBase<T>* F) {
    F->reshape(0, 0);
}

}  // namespace numlib
