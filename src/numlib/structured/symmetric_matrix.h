// The square symmetric matrix, of which only the lower triangle is stored, packed row by row:
// (1,1), (2,1), (2,2), (3,1) ... Element (i, j) and element (j, i) are one stored value.
// Indices count from 1; spans from 0. The result comes last or is the operand given by pointer;
// it may be one of the operands.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "numlib/containers/dense_matrix.h"
#include "numlib/structured/symmetric_traits.h"

namespace numlib {

/// A dimension below 1 gives the empty matrix; two others must be equal. Assignment keeps the
/// object's number and, if the order stays, its memory.
template <std::floating_point T>
class SymmetricMatrix : public OrvObject, public Numbered<SymmetricMatrix<T>> {
public:
    using Element = T;
    using Traits = SymmetricTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    SymmetricMatrix() = default;
    SymmetricMatrix(Uninitialized, int rows, int columns) { reshape(rows, columns, "Initialize"); }
    /// All zeros.
    SymmetricMatrix(int rows, int columns);
    /// The n(n+1)/2 elements of the lower triangle, row by row; a float matrix saturates those
    /// beyond its range.
    SymmetricMatrix(int rows, int columns, std::initializer_list<double> values);
    SymmetricMatrix(int rows, int columns, const T* values);
    explicit SymmetricMatrix(const std::string& fileName);
    SymmetricMatrix(Binary, const std::string& fileName);

    SymmetricMatrix(const SymmetricMatrix&) = default;
    SymmetricMatrix(SymmetricMatrix&& source) noexcept;
    SymmetricMatrix& operator=(const SymmetricMatrix&) = default;
    SymmetricMatrix& operator=(SymmetricMatrix&& source) noexcept;
    ~SymmetricMatrix() override = default;

    /// Starts afresh under a new number, with unset elements.
    void Initialize(int rows, int columns) requires std::same_as<T, float> {
        reshape(rows, columns, "Initialize");
        this->drawNumber();
    }

    int numRows() const { return n_; }
    int numColumns() const { return n_; }
    /// The stored triangle, row by row.
    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }
    /// The position in `elements()` of element (i, j), 1 <= j <= i, and the count for order n.
    static std::int64_t offsetOf(int i, int j) { return std::int64_t{i} * (i - 1) / 2 + j - 1; }
    static std::int64_t countFor(int n) {
        return n < 1 ? 0 : std::int64_t{n} * (std::int64_t{n} + 1) / 2;
    }
    /// Row i of the stored triangle: elements (i, 1) ... (i, i).
    std::span<T> rowAt(int i) { return elements().subspan(offsetOf(i, 1), i); }
    std::span<const T> rowAt(int i) const { return elements().subspan(offsetOf(i, 1), i); }
    /// New dimensions, which must be equal if both are positive; the elements are unset if the
    /// order changes.
    void reshape(int rows, int columns, const char* label);
    void swap(SymmetricMatrix& other);

    T& operator()(int i, int j) { return elements()[folded(i, j, kind::op, "()")]; }
    T operator()(int i, int j) const { return elements()[folded(i, j, kind::op, "()")]; }
    T GetValue(int i, int j) const { return elements()[folded(i, j, kind::function, "GetValue")]; }
    /// Changes (i, j) and (j, i).
    void SetValue(int i, int j, T x) { elements()[folded(i, j, kind::function, "SetValue")] = x; }

    /// Row i of the full matrix; a column is the same.
    void GetRow(int i, Vector* v) const;
    void GetColumn(int j, Vector* v) const { GetRow(j, v); }
    /// Diagonal k, 1 - n <= k <= n - 1: its n - |k| elements (t + |k|, t); k and -k are the same.
    void GetDiagonal(int k, Vector* v) const;

    SymmetricMatrix& operator*=(double c);

    /// The eigenvalues, in no particular order; the matrix stays as it is. Column k of V is the
    /// normalised eigenvector of d(k). A matrix whose iteration does not converge, or that holds
    /// a NaN or an infinity, is fatal. Elements near either end of the range are worked on scaled
    /// by a power of two; a float eigenvalue beyond the range saturates.
    void EigenValues(Vector* d) const;
    void EigenValuesAndVectors(Vector* d, Matrix* V) const;
    void GetEigenvalues(Vector* d) const requires std::same_as<T, float> { EigenValues(d); }
    void GetEigenvaluesAndEigenvectors(Vector* d, Matrix* V) const requires std::same_as<T, float> {
        EigenValuesAndVectors(d, V);
    }

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;

    void writeDense(Matrix* A) const;

private:
    std::int64_t folded(int i, int j, const char* where, const char* label) const {
        if (i < 1 || i > n_ || j < 1 || j > n_) {
            fail(Traits::classText, reason::indexOutOfRange, where, label);
        }
        return i >= j ? offsetOf(i, j) : offsetOf(j, i);
    }

    Storage<T> storage_{Traits::classText, 0};
    int n_ = 0;
};

using OrvMatrixDoubleSymmetric = SymmetricMatrix<double>;
using OrvMatrixSymmetric = SymmetricMatrix<float>;

// Housekeeping, comparison and files

/// The same object, or the same order and the same bytes, so +0 and -0 differ.
template <class T>
bool operator==(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2);

/// Gives `S` these dimensions, which must be equal. All elements become 0, even if the order
/// stays, unless `noZero`.
template <class T>
void ChangeDimensions(int rows, int columns, SymmetricMatrix<T>* S, bool noZero = false);

template <class T>
void Delete(SymmetricMatrix<T>* S) {
    S->reshape(0, 0, "Delete");
}

/// Exchanges the elements and the orders; the numbers stay.
template <class T>
void Swap(SymmetricMatrix<T>* S1, SymmetricMatrix<T>* S2) {
    S1->swap(*S2);
}

template <class T>
void Load(SymmetricMatrix<T>* S, const std::string& fileName);
template <class T>
void Load(SymmetricMatrix<T>* S, Binary, const std::string& fileName);

// Arithmetic of symmetric matrices and vectors

template <class T>
SymmetricMatrix<T> operator+(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2);
template <class T>
SymmetricMatrix<T> operator-(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2);
template <class T>
SymmetricMatrix<T> operator*(double c, const SymmetricMatrix<T>& S);

/// y = S x, reading every stored element once.
template <class T>
void Product(const SymmetricMatrix<T>& S, const RealVector<T>& x, RealVector<T>* y);

template <class T>
void Product(const SymmetricMatrix<T>& S, RealVector<T>* x) {
    Product(S, *x, x);
}

template <class T>
RealVector<T> operator*(const SymmetricMatrix<T>& S, const RealVector<T>& x);

// Sums and differences with a square dense A of the same order, element by element

template <class T>
void Sum(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void Sum(DenseMatrix<T>* A, const SymmetricMatrix<T>& S) {
    Sum(*A, S, A);
}
template <class T>
void Sum(const SymmetricMatrix<T>& S, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    Sum(A, S, C);
}
template <class T>
void Sum(const SymmetricMatrix<T>& S, DenseMatrix<T>* A) {
    Sum(*A, S, A);
}

template <class T>
void Difference(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void Difference(DenseMatrix<T>* A, const SymmetricMatrix<T>& S) {
    Difference(*A, S, A);
}
template <class T>
void Difference(const SymmetricMatrix<T>& S, const DenseMatrix<T>& A, DenseMatrix<T>* C);
template <class T>
void Difference(const SymmetricMatrix<T>& S, DenseMatrix<T>* A) {
    Difference(S, *A, A);
}

// Products with dense matrices, through the full matrix of S and the dense products, whose checks
// apply. Since S^T = S, a T beside S changes nothing.

template <class T>
void Product(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void Product(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
template <class T>
void Product(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void Product(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);

/// C = A^T S
template <class T>
void TProduct(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void TProduct(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
template <class T>
void TProduct(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void TProduct(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);

/// C = S B^T
template <class T>
void ProductT(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void ProductT(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
template <class T>
void ProductT(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void ProductT(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);

// Products with the inverse of a dense matrix, through a Gauss factorization of a copy of it

/// C = A^-1 S
template <class T>
void IProduct(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void IProduct(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
/// C = A^-T S
template <class T>
void ITProduct(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void ITProduct(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
/// C = A^-1 S^T = A^-1 S
template <class T>
void IProductT(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void IProductT(DenseMatrix<T>* A, const SymmetricMatrix<T>& S);
/// C = S B^-1
template <class T>
void ProductI(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void ProductI(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);
/// C = S B^-T
template <class T>
void ProductIT(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void ProductIT(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);
/// C = S^T B^-1 = S B^-1
template <class T>
void TProductI(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void TProductI(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);

// Products with the inverse of S and its systems, through a symmetric factorization of a copy of
// S, whose checks and treatment of a singular matrix apply. Since S^-T = S^-1, a T beside S
// changes nothing.

/// C = S^-1 B
template <class T>
void IProduct(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void IProduct(const SymmetricMatrix<T>& S, DenseMatrix<T>* B);
template <class T>
void ITProduct(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    IProduct(S, B, C);
}
template <class T>
void ITProduct(const SymmetricMatrix<T>& S, DenseMatrix<T>* B) {
    IProduct(S, B);
}

/// C = B S^-1
template <class T>
void ProductI(const DenseMatrix<T>& B, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void ProductI(DenseMatrix<T>* B, const SymmetricMatrix<T>& S) {
    ProductI(*B, S, B);
}
template <class T>
void ProductIT(const DenseMatrix<T>& B, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) {
    ProductI(B, S, C);
}
template <class T>
void ProductIT(DenseMatrix<T>* B, const SymmetricMatrix<T>& S) {
    ProductI(*B, S, B);
}

/// C = S^-1 B^T
template <class T>
void IProductT(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void IProductT(const SymmetricMatrix<T>& S, DenseMatrix<T>* B) {
    IProductT(S, *B, B);
}

/// C = B^T S^-1
template <class T>
void TProductI(const DenseMatrix<T>& B, const SymmetricMatrix<T>& S, DenseMatrix<T>* C);
template <class T>
void TProductI(DenseMatrix<T>* B, const SymmetricMatrix<T>& S) {
    TProductI(*B, S, B);
}

/// x = S^-1 b; the result may be b.
template <class T>
void solveSymmetric(const SymmetricMatrix<T>& S, const RealVector<T>& b, RealVector<T>* x);

template <class T>
requires std::same_as<T, double>
void Solve(const SymmetricMatrix<T>& S, const RealVector<T>& b, RealVector<T>* x) {
    solveSymmetric(S, b, x);
}
template <class T>
requires std::same_as<T, double>
void Solve(const SymmetricMatrix<T>& S, RealVector<T>* bx) {
    solveSymmetric(S, *bx, bx);
}
template <class T>
requires std::same_as<T, float>
void IProduct(const SymmetricMatrix<T>& S, const RealVector<T>& b, RealVector<T>* x) {
    solveSymmetric(S, b, x);
}
template <class T>
requires std::same_as<T, float>
void IProduct(const SymmetricMatrix<T>& S, RealVector<T>* bx) {
    solveSymmetric(S, *bx, bx);
}

/// For an n x 2 matrix A, n >= 2, and the weights d(1), d(2): d becomes the two eigenvalues of
/// A diag(d) A^T and A the orthonormal eigenvectors that belong to them. The larger eigenvalue
/// comes first, unless the weighted triangle of A's QR factorization is already diagonal.
template <class T>
void AutoRank(RealVector<T>* d, DenseMatrix<T>* A);

}  // namespace numlib
