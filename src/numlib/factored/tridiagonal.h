// The LU factorizations of a tridiagonal matrix held as its three diagonals, without and with row
// interchanges.
#pragma once

#include <string>
#include <vector>

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/tridiagonal_traits.h"

namespace numlib {

/// A tridiagonal matrix of order n >= 3: `lower`(i) = A(i+1, i), `diagonal`(i) = A(i, i),
/// `upper`(i) = A(i, i+1). The object takes over the caller's vectors, and factorizes them in place
/// at the first solve or determinant, so the matrix itself is gone from then on. A zero pivot is
/// fatal.
template <std::floating_point T>
class FactoredTridiagonal : public OrvObject, public Numbered<FactoredTridiagonal<T>> {
public:
    using Traits = TridiagonalTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    FactoredTridiagonal(const FactoredTridiagonal&) = delete;
    FactoredTridiagonal& operator=(const FactoredTridiagonal&) = delete;
    ~FactoredTridiagonal() override = default;

    int numRows() const { return n_; }
    bool isFactored() const { return factored_; }

    /// Takes over three new diagonals, which come back empty; the object is not factored.
    virtual void ReplaceDiagonals(Vector* lower, Vector* diagonal, Vector* upper);
    void SetDiagonals(Vector* lower, Vector* diagonal,
                      Vector* upper) requires std::same_as<T, float> {
        ReplaceDiagonals(lower, diagonal, upper);
    }

    /// Factorizes if not yet done.
    void Factorize();
    T Determinant();

    /// Behind the free functions below: `x` (or `X`) may be the right-hand side.
    void solve(const Vector& b, Vector* x);
    void solve(const Matrix& B, Matrix* X);

    void PrintObject() const override;

protected:
    /// An empty object, to be given its diagonals by ReplaceDiagonals.
    FactoredTridiagonal() = default;
    /// Reads "n, then the non-zero elements row by row" from a text file.
    void readFile(const std::string& fileName);

    virtual void Factorization() = 0;
    /// x holds b on entry and the solution on exit.
    virtual void Solution(std::span<T> x) = 0;

    [[noreturn]] static void failSingular();

    Vector lower_;
    Vector diagonal_;
    Vector upper_;
    int n_ = 0;
    int sign_ = 1;

private:
    static void requireOrder(bool valid, const char* why, const char* label);
    void requireFactors();

    bool factored_ = false;
};

/// Without interchanges: for diagonally dominant and positive definite matrices.
template <std::floating_point T>
class FactoredTridiagonalWithoutPivoting final : public FactoredTridiagonal<T> {
public:
    using Vector = RealVector<T>;

    FactoredTridiagonalWithoutPivoting() = default;
    FactoredTridiagonalWithoutPivoting(Vector* lower, Vector* diagonal, Vector* upper) {
        this->ReplaceDiagonals(lower, diagonal, upper);
    }
    explicit FactoredTridiagonalWithoutPivoting(const std::string& fileName) {
        this->readFile(fileName);
    }

private:
    void Factorization() override;
    void Solution(std::span<T> x) override;
};

/// With interchanges of neighbouring rows by scaled partial pivoting, which fill a second upper
/// diagonal.
template <std::floating_point T>
class FactoredTridiagonalWithPivoting final : public FactoredTridiagonal<T> {
public:
    using Vector = RealVector<T>;

    FactoredTridiagonalWithPivoting() = default;
    FactoredTridiagonalWithPivoting(Vector* lower, Vector* diagonal, Vector* upper) {
        ReplaceDiagonals(lower, diagonal, upper);
    }
    explicit FactoredTridiagonalWithPivoting(const std::string& fileName);

    void ReplaceDiagonals(Vector* lower, Vector* diagonal, Vector* upper) override;

private:
    void Factorization() override;
    void Solution(std::span<T> x) override;

    std::vector<T> upper2_;    ///< upper2_[i] = U(i, i+2), from 0
    std::vector<char> swaps_;  ///< whether rows i and i+1 were exchanged at step i, from 0
};

using OrvFactoredDoubleTridiagonal = FactoredTridiagonal<double>;
using OrvFactoredDoubleTridiagonalWithoutPivoting = FactoredTridiagonalWithoutPivoting<double>;
using OrvFactoredDoubleTridiagonalWithPivoting = FactoredTridiagonalWithPivoting<double>;
using OrvFactoredTridiagonal = FactoredTridiagonal<float>;
using OrvFactoredTridiagonalWithoutPivoting = FactoredTridiagonalWithoutPivoting<float>;
using OrvFactoredTridiagonalWithPivoting = FactoredTridiagonalWithPivoting<float>;

// The solves factorize on first use. `x` may be `b`.

template <class T, class Values>
void Solve(FactoredTridiagonal<T>* F, const Values& b, Values* x) {
    F->solve(b, x);
}

template <class T, class Values>
void Solve(FactoredTridiagonal<T>* F, Values* bx) {
    F->solve(*bx, bx);
}

}  // namespace numlib
