// Gauss elimination of a square band matrix, with scaled partial pivoting inside the band.
#pragma once

#include <vector>

#include "numlib/band/band_matrix.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/factored.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// Holds a band matrix with room for the fill-in of row exchanges, and factorizes it in place at
/// the first solve. Indices count from 1.
///
/// A matrix whose lower band is wider than its upper one, both non-zero, is stored transposed, so
/// that the narrower side is eliminated; access by element and the solves still see A. The store
/// has the lower band l, the upper band u and the fill width w = min(l + u, n - 1), or 0 when u
/// is 0: a triangular or diagonal store needs no elimination. Rows are exchanged only for a
/// candidate whose scaled element exceeds the scaled diagonal by more than 1/0.9; the multipliers
/// stay in the rows where they were made.
///
/// A zero pivot is no error: the solves give 0 for its unknown, with a note in the print file.
template <std::floating_point T>
class BandGauss : public OrvObject, public Numbered<BandGauss<T>> {
public:
    using Traits = BandTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;
    using Band = BandMatrix<T>;

    BandGauss() = default;
    /// A zero matrix. Bands of n or more are cut to n - 1, negative ones to 0.
    BandGauss(int rows, int columns, int lowerBand, int upperBand) {
        setUp(rows, columns, lowerBand, upperBand, "Initialize");
    }
    explicit BandGauss(const Band& A);
    /// The bands of S's stored elements; S must be square.
    explicit BandGauss(const SparseMatrix<T>& S);
    /// Fatal once the source is factored.
    BandGauss(const BandGauss& source);
    BandGauss& operator=(const BandGauss& source);
    BandGauss& operator=(const Band& A);
    BandGauss& operator=(const SparseMatrix<T>& S);
    ~BandGauss() override = default;

    /// Starts afresh under a new number.
    void Initialize(int rows, int columns, int lowerBand,
                    int upperBand) requires std::same_as<T, float> {
        this->drawNumber();
        setUp(rows, columns, lowerBand, upperBand, "Initialize");
    }
    /// Keeps the number and, when the stored sizes stay, the storage, which is zero-filled.
    void ReInitialize(int rows, int columns, int lowerBand, int upperBand);

    int numRows() const { return n_; }
    int numColumns() const { return n_; }
    /// The bands of the store, after any exchange.
    int lowerBand() const { return lower_; }
    int upperBand() const { return upper_; }
    int fillWidth() const { return fill_; }
    bool isTransposed() const { return transposed_; }
    bool isFactored() const { return factored_; }

    // The matrix, until it is factored; then every access is fatal.

    T& operator()(int i, int j);
    /// Diagonal k of A (of the store, up to the fill width, in single precision).
    void SetDiagonal(int k, double value);
    void SetDiagonal(int k, float value) { SetDiagonal(k, static_cast<double>(value)); }
    /// `v` has n - |k| elements, the first for the top of the diagonal.
    void SetDiagonal(int k, const Vector& v);
    /// All values 0, and the next solve factorizes again.
    void SetToZero();
    void SetMatrixToZero() { SetToZero(); }

    /// Does nothing once factored.
    void Factorize();

    /// Behind the free functions below: overwrite `x` with A^-1 x or A^-T x.
    void solve(Orientation orientation, std::span<T> x);
    void PrintObject() const override;

private:
    void setUp(int rows, int columns, int lowerBand, int upperBand, const char* label);
    void copyIn(const Band& A);
    void copyIn(const SparseMatrix<T>& S);
    /// Refuses access once factored.
    void requireMatrix() const;
    int slotOf(int i, int j) const { return lower_ + (i - 1) * (width_ - 1) + j; }
    T& at(int i, int j) { return store_.data()[slotOf(i, j)]; }
    T at(int i, int j) const { return store_.data()[slotOf(i, j)]; }
    int lastInFactor(int i) const { return std::min(n_, i + fill_); }
    int lastInMatrix(int i) const { return std::min(n_, i + upper_); }
    int lastInColumn(int k) const { return std::min(n_, k + lower_); }
    int firstInColumnOfFactor(int k) const { return std::max(1, k - fill_); }

    void settle(int k, double sum, bool incompatible, std::span<T> x) const;
    void solveDiagonal(std::span<T> x) const;
    void solveLower(Orientation orientation, std::span<T> x) const;
    void solveUpper(Orientation orientation, std::span<T> x) const;
    void solveWithFactors(std::span<T> x) const;
    void solveWithTransposedFactors(std::span<T> x) const;

    Storage<T> store_{Traits::gaussClassText, 0};
    std::vector<int> pivots_;  ///< The row exchanged with row i at step i, from entry 1.
    int n_ = 0;
    int lower_ = 0;
    int upper_ = 0;
    int fill_ = 0;
    int width_ = 0;  ///< lower + fill + 1 slots per row
    bool factored_ = false;
    bool transposed_ = false;
    bool singular_ = false;
};

using OrvFactoredDoubleBandGauss = BandGauss<double>;
using OrvFactoredBandGauss = BandGauss<float>;

// The solves factorize at the first call; a right-hand side may be the result.

template <class T>
void Solve(BandGauss<T>* F, RealVector<T>* bx) {
    F->solve(Orientation::plain, bx->elements());
}

template <class T>
void TransposeSolve(BandGauss<T>* F, RealVector<T>* bx) {
    F->solve(Orientation::transposed, bx->elements());
}

template <class T>
void Solve(BandGauss<T>* F, const RealVector<T>& b, RealVector<T>* x);
template <class T>
void TransposeSolve(BandGauss<T>* F, const RealVector<T>& b, RealVector<T>* x);
/// Column by column.
template <class T>
void Solve(BandGauss<T>* F, DenseMatrix<T>* BX);
template <class T>
void TransposeSolve(BandGauss<T>* F, DenseMatrix<T>* BX);
template <class T>
void Solve(BandGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X);
template <class T>
void TransposeSolve(BandGauss<T>* F, const DenseMatrix<T>& B, DenseMatrix<T>* X);

/// F = A, and A is left empty.
template <class T>
void ReplaceOrvMatrixWithOrvFactored(BandMatrix<T>* A, BandGauss<T>* F) {
    *F = *A;
    Delete(A);
}

/// F = S, and S is left empty.
template <class T>
void ReplaceOrvMatrixWithOrvFactored(SparseMatrix<T>* S, BandGauss<T>* F) {
    *F = *S;
    Delete(S);
}

/// Leaves F empty; its number stays.
template <class T>
void Delete(BandGauss<T>* F) {
    F->ReInitialize(0, 0, 0, 0);
}

}  // namespace numlib
