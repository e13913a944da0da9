// The square diagonal matrix, stored as the vector of its diagonal, and its arithmetic with
// vectors, dense matrices and other diagonal matrices. Indices count from 1; spans from 0.
// The result comes last or is the operand given by pointer; it may be one of the operands.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>

#include "numlib/containers/dense_matrix.h"
#include "numlib/structured/diagonal_traits.h"

namespace numlib {

/// An order below 1 gives the empty matrix. Assignment keeps the object's number and, if the order
/// stays, its memory.
template <std::floating_point T>
class DiagonalMatrix : public OrvObject, public Numbered<DiagonalMatrix<T>> {
public:
    using Element = T;
    using Traits = DiagonalTraits<T>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;

    DiagonalMatrix() = default;
    DiagonalMatrix(Uninitialized, int n) : storage_(Traits::classText, n) {}
    /// All zeros.
    explicit DiagonalMatrix(int n);
    /// The n elements; a float matrix saturates those beyond its range.
    DiagonalMatrix(int n, std::initializer_list<double> values);
    DiagonalMatrix(int n, const T* values);
    explicit DiagonalMatrix(const Vector& v) : DiagonalMatrix(v.Size(), v.GetHandle()) {}
    explicit DiagonalMatrix(const std::string& fileName);
    DiagonalMatrix(Binary, const std::string& fileName);

    DiagonalMatrix(const DiagonalMatrix&) = default;
    DiagonalMatrix(DiagonalMatrix&& source) noexcept;
    DiagonalMatrix& operator=(const DiagonalMatrix&) = default;
    DiagonalMatrix& operator=(DiagonalMatrix&& source) noexcept;
    ~DiagonalMatrix() override = default;

    /// Takes the elements of `v` as the diagonal.
    DiagonalMatrix& operator=(const Vector& v);
    /// Sets every element.
    DiagonalMatrix& operator=(double c);

    int numRows() const { return storage_.size(); }
    int numColumns() const { return storage_.size(); }
    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }
    /// New order; the elements are unset if it changes.
    void resize(int n) { storage_.resize(n); }
    void swap(DiagonalMatrix& other) { storage_.swap(other.storage_); }

    T& operator()(int i) { return elements()[offsetOf(i, kind::op, "()")]; }
    T operator()(int i) const { return elements()[offsetOf(i, kind::op, "()")]; }
    T GetValue(int i) const { return elements()[offsetOf(i, kind::function, "GetValue")]; }
    void SetValue(int i, T x) { elements()[offsetOf(i, kind::function, "SetValue")] = x; }
    /// Unchecked.
    T& operator[](int i) { return storage_.data()[i - 1]; }
    T operator[](int i) const { return storage_.data()[i - 1]; }

    // Extremes: the first of equal ones gives the position. An empty matrix gives 0 and leaves the
    // position unwritten.

    T Max(int* position = nullptr) const;
    T Min(int* position = nullptr) const;
    T MaxAbs(int* position = nullptr) const;
    T MinAbs(int* position = nullptr) const;

    /// The largest magnitude; 0 for an empty matrix. Norm1 and NormI are the same.
    T NormMax() const { return MaxAbs(); }
    T Norm1() const { return MaxAbs(); }
    T NormI() const { return MaxAbs(); }
    /// n times the largest magnitude.
    double NormSizeMax() const requires std::same_as<T, double> { return sizeTimesLargest(); }
    double NormEstimate() const requires std::same_as<T, float> { return sizeTimesLargest(); }
    /// The Euclidean norm of the diagonal; fatal for an empty matrix.
    T NormF() const;
    /// 1 for an empty matrix.
    double Determinant() const;
    /// The largest magnitude over the smallest, or the largest number the type stands for
    /// infinity with if an element is 0; 1 for an empty matrix.
    T ConditionNumber() const;

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;

    /// The full matrix, 0 off the diagonal.
    void writeDense(Matrix* A) const;

private:
    int offsetOf(int i, const char* where, const char* label) const {
        if (i < 1 || i > numRows()) fail(Traits::classText, reason::indexOutOfRange, where, label);
        return i - 1;
    }
    double sizeTimesLargest() const { return static_cast<double>(numRows()) * MaxAbs(); }

    Storage<T> storage_{Traits::classText, 0};
};

using OrvMatrixDoubleDiagonal = DiagonalMatrix<double>;
using OrvMatrixDiagonal = DiagonalMatrix<float>;

// Housekeeping, comparison and files

/// Byte for byte, so +0 and -0 differ; two empty matrices are equal.
template <class T>
bool operator==(const DiagonalMatrix<T>& D1, const DiagonalMatrix<T>& D2);

/// Gives `D` order n. All elements become 0, even if the order stays, unless `noZero`.
template <class T>
void ChangeDimensions(int n, DiagonalMatrix<T>* D, bool noZero = false) {
    D->resize(n);
    if (!noZero) *D = 0.0;
}

template <class T>
void Delete(DiagonalMatrix<T>* D) {
    D->resize(0);
}

/// Exchanges the elements; the numbers stay.
template <class T>
void Swap(DiagonalMatrix<T>* D1, DiagonalMatrix<T>* D2) {
    D1->swap(*D2);
}

/// Replaces each element by its reciprocal. A zero element stays 0, with a note in the print
/// file; the result is then false.
template <class T>
bool Inverse(DiagonalMatrix<T>* D);

template <class T>
void Load(DiagonalMatrix<T>* D, const std::string& fileName);
template <class T>
void Load(DiagonalMatrix<T>* D, Binary, const std::string& fileName);

// With vectors and diagonal matrices

/// y = D x
template <class T>
void Product(const DiagonalMatrix<T>& D, const RealVector<T>& x, RealVector<T>* y);

template <class T>
void Product(const DiagonalMatrix<T>& D, RealVector<T>* x) {
    Product(D, *x, x);
}

template <class T>
RealVector<T> operator*(const DiagonalMatrix<T>& D, const RealVector<T>& x) {
    return computed<RealVector<T>>([&](auto* y) { Product(D, x, y); });
}

/// D3 = D1 D2, element by element.
template <class T>
void Product(const DiagonalMatrix<T>& D1, const DiagonalMatrix<T>& D2, DiagonalMatrix<T>* D3);

template <class T>
void Product(DiagonalMatrix<T>* D1, const DiagonalMatrix<T>& D2) {
    Product(*D1, D2, D1);
}

template <class T>
void Product(const DiagonalMatrix<T>& D1, DiagonalMatrix<T>* D2) {
    Product(D1, *D2, D2);
}

/// Squares every element.
template <class T>
void Product(DiagonalMatrix<T>* D) {
    Product(*D, *D, D);
}

// Diagonal systems. A zero element gives 0 in its row, with a note in the print file.

/// bx = D^-1 bx
template <class T>
void Solve(const DiagonalMatrix<T>& D, RealVector<T>* bx);

template <class T>
void Solve(const DiagonalMatrix<T>& D, const RealVector<T>& b, RealVector<T>* x);

/// BX = D^-1 BX
template <class T>
void Solve(const DiagonalMatrix<T>& D, DenseMatrix<T>* BX);

template <class T>
void Solve(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* X);

/// y = D^-1 x, as Solve.
template <class T>
void IProduct(const DiagonalMatrix<T>& D, const RealVector<T>& x, RealVector<T>* y);

template <class T>
void IProduct(const DiagonalMatrix<T>& D, RealVector<T>* x) {
    Solve(D, x);
}

// Sums and differences with a square dense A of the same order

template <class T>
void Sum(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void Sum(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    Sum(*A, D, A);
}

template <class T>
void Sum(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    Sum(A, D, C);
}

template <class T>
void Sum(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    Sum(*A, D, A);
}

template <class T>
void Difference(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void Difference(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    Difference(*A, D, A);
}

template <class T>
void Difference(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C);

template <class T>
void Difference(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    Difference(D, *A, A);
}

// Products with a dense matrix: D on the right scales the columns, on the left the rows.

/// C = A D
template <class T>
void Product(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void Product(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    Product(*A, D, A);
}

/// C = D A
template <class T>
void Product(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C);

template <class T>
void Product(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    Product(D, *A, A);
}

/// C = A^T D
template <class T>
void TProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void TProduct(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    TProduct(*A, D, A);
}

/// C = D^T A = D A
template <class T>
void TProduct(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    Product(D, A, C);
}

template <class T>
void TProduct(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    Product(D, A);
}

/// C = A D^T = A D
template <class T>
void ProductT(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    Product(A, D, C);
}

template <class T>
void ProductT(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    Product(A, D);
}

/// C = D A^T
template <class T>
void ProductT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C);

template <class T>
void ProductT(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    ProductT(D, *A, A);
}

// Products with the inverse of D. A zero element is fatal: IProduct meets it row by row, with the
// rows before it written; ProductI tests all elements first.

/// C = D^-1 A
template <class T>
void IProduct(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C);

template <class T>
void IProduct(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    IProduct(D, *A, A);
}

/// C = D^-T A = D^-1 A
template <class T>
void ITProduct(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    IProduct(D, A, C);
}

template <class T>
void ITProduct(const DiagonalMatrix<T>& D, DenseMatrix<T>* A) {
    IProduct(D, A);
}

/// C = A D^-1
template <class T>
void ProductI(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void ProductI(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    ProductI(*A, D, A);
}

/// C = A D^-T = A D^-1
template <class T>
void ProductIT(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    ProductI(A, D, C);
}

template <class T>
void ProductIT(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    ProductI(A, D);
}

/// C = D^-1 B^T
template <class T>
void IProductT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C);

template <class T>
void IProductT(const DiagonalMatrix<T>& D, DenseMatrix<T>* B) {
    IProductT(D, *B, B);
}

/// C = B^T D^-1
template <class T>
void TProductI(const DenseMatrix<T>& B, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);

template <class T>
void TProductI(DenseMatrix<T>* B, const DiagonalMatrix<T>& D) {
    TProductI(*B, D, B);
}

// Products with the inverse of a dense matrix, through a Gauss factorization of a copy of it and
// a dense copy of D. Since D^T = D, the transposed forms reduce to the plain ones.

template <class T>
void IProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);
template <class T>
void IProduct(DenseMatrix<T>* A, const DiagonalMatrix<T>& D);
template <class T>
void ITProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);
template <class T>
void ITProduct(DenseMatrix<T>* A, const DiagonalMatrix<T>& D);
template <class T>
void IProductT(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C);
template <class T>
void IProductT(DenseMatrix<T>* A, const DiagonalMatrix<T>& D);
template <class T>
void ProductI(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void ProductI(const DiagonalMatrix<T>& D, DenseMatrix<T>* B);
template <class T>
void ProductIT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void ProductIT(const DiagonalMatrix<T>& D, DenseMatrix<T>* B);
template <class T>
void TProductI(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C);
template <class T>
void TProductI(const DiagonalMatrix<T>& D, DenseMatrix<T>* B);

}  // namespace numlib
