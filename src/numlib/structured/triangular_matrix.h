// The square triangular matrices: the upper ("right") and the lower ("left") one, packed by rows.
// Indices count from 1; spans count from 0.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "numlib/containers/dense_matrix.h"
#include "numlib/structured/triangular_traits.h"

namespace numlib {

template <std::floating_point T>
class SymmetricMatrix;

/// A matrix of order n keeps the n(n+1)/2 elements of its triangle, row after row: each row of
/// the upper one runs from the diagonal to column n, each row of the lower one from column 1 to
/// the diagonal. The other elements read as 0 and cannot be written. An order below 1 gives the
/// empty matrix. Assignment keeps the object's number and, if the order stays, its memory.
template <std::floating_point T, Triangle triangle>
class TriangularMatrix : public OrvObject, public Numbered<TriangularMatrix<T, triangle>> {
public:
    using Element = T;
    using Traits = TriangularTraits<T, triangle>;
    using Vector = RealVector<T>;
    using Matrix = DenseMatrix<T>;
    static constexpr bool isUpper = triangle == Triangle::upper;

    TriangularMatrix() = default;
    /// Elements unset. Different dimensions, both at least 1, are fatal.
    TriangularMatrix(Uninitialized, int rows, int columns);
    /// All zeros.
    TriangularMatrix(int rows, int columns);
    /// From n(n+1)/2 values in the order of storage; rows = columns >= 1.
    TriangularMatrix(int rows, int columns, std::initializer_list<double> values);
    TriangularMatrix(int rows, int columns, const T* values);
    explicit TriangularMatrix(const std::string& fileName);
    TriangularMatrix(Binary, const std::string& fileName);

    TriangularMatrix(const TriangularMatrix&) = default;
    TriangularMatrix(TriangularMatrix&& source) noexcept;
    TriangularMatrix& operator=(const TriangularMatrix&) = default;
    TriangularMatrix& operator=(TriangularMatrix&& source) noexcept;
    ~TriangularMatrix() override = default;

    /// Sets every stored element.
    TriangularMatrix& operator=(double c);

    // Shape and raw access

    int numRows() const { return order_; }
    int numColumns() const { return order_; }
    bool hasShapeOf(const TriangularMatrix& other) const { return order_ == other.order_; }
    void takeShapeOf(const TriangularMatrix& other) { reshape(other.order_, other.order_); }
    /// A new order; the elements are unset if it changes. `label` names the operation in the
    /// error for different dimensions.
    void reshape(int rows, int columns, const char* label = "ChangeDimensions");
    void swap(TriangularMatrix& other);

    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }

    /// The stored columns of row i, and the stored rows of column j; unchecked.
    int firstColumn(int i) const { return isUpper ? i : 1; }
    int lastColumn(int i) const { return isUpper ? order_ : i; }
    int firstRow(int j) const { return isUpper ? 1 : j; }
    int lastRow(int j) const { return isUpper ? j : order_; }
    /// The stored elements of row i, from firstColumn(i); unchecked.
    std::span<T> row(int i) { return elements().subspan(rowStart(i), rowLength(i)); }
    std::span<const T> row(int i) const { return elements().subspan(rowStart(i), rowLength(i)); }
    /// A stored element; unchecked.
    T& at(int i, int j) { return elements()[rowStart(i) + j - firstColumn(i)]; }
    T at(int i, int j) const { return elements()[rowStart(i) + j - firstColumn(i)]; }

    // Checked access

    /// 0 outside the triangle.
    T GetValue(int i, int j) const;
    void SetValue(int i, int j, T x);
    T& operator()(int i, int j) { return elements()[offsetOf(i, j)]; }
    T operator()(int i, int j) const { return elements()[offsetOf(i, j)]; }

    // Reductions

    /// The product of the diagonal; 1 for the empty matrix.
    double Determinant() const;
    /// An estimate of the condition number in the infinity norm, by one substitution with a
    /// right-hand side of signs chosen on the way; `Traits::big` if the diagonal holds a zero.
    double ConditionEstimate() const;
    T ConditionNumberEstimate() const requires std::same_as<T, float> {
        return static_cast<T>(ConditionEstimate());
    }
    /// S = R^T R and S = R R^T (triangular_products.cpp).
    void TProduct(SymmetricMatrix<T>* S) const;
    void ProductT(SymmetricMatrix<T>* S) const;
    void TProductToSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, float> {
        TProduct(S);
    }
    void ProductTToSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, float> {
        ProductT(S);
    }

    /// The largest over the smallest singular value, by a decomposition of a dense copy;
    /// 1.7976931348623153e308 if the smallest is 0.
    double ConditionNumber() const requires std::same_as<T, double>;
    /// The largest singular value, by the same decomposition.
    T Norm2() const requires std::same_as<T, float>;
    /// The largest row sum, and the largest column sum, of magnitudes.
    T NormI() const;
    T Norm1() const;
    /// Of the stored elements; fatal for the empty matrix.
    T NormF() const { return static_cast<T>(SqrtSumSqr(std::ssize(elements()), storage_.data())); }
    /// n times the largest magnitude; in single precision not limited to the float range.
    double NormSizeMax() const;
    double NormEstimate() const requires std::same_as<T, float> { return NormSizeMax(); }
    /// Without a position, over the stored elements from (1, 1). With one, row after row from 0
    /// (Max, MaxAbs) or `Traits::big` (Min, MinAbs) at (1, 1), so that Max of a triangle of
    /// negative values is 0 there. Only a strictly better element replaces the one found.
    T Max(int* i = nullptr, int* j = nullptr) const;
    T MaxAbs(int* i = nullptr, int* j = nullptr) const;
    T Min(int* i = nullptr, int* j = nullptr) const;
    T MinAbs(int* i = nullptr, int* j = nullptr) const;

    /// The same object, or the same order and the same bytes, so +0 and -0 differ.
    friend bool operator==(const TriangularMatrix& A, const TriangularMatrix& B) {
        return &A == &B || (A.order_ == B.order_ && A.storage_ == B.storage_);
    }

    /// The dense square matrix, with zeros outside the triangle.
    void writeDense(Matrix* A) const;

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;

private:
    std::ptrdiff_t rowStart(int i) const {
        const std::ptrdiff_t before = i - 1;
        return isUpper ? before * order_ - before * (before - 1) / 2 : before * i / 2;
    }
    int rowLength(int i) const { return isUpper ? order_ - i + 1 : i; }
    bool holds(int i, int j) const {
        return i >= 1 && i <= order_ && j >= firstColumn(i) && j <= lastColumn(i);
    }
    bool holdsIndices(int i, int j) const { return i >= 1 && i <= order_ && j >= 1 && j <= order_; }
    /// Of a stored element; anything else is the index error of "()".
    std::ptrdiff_t offsetOf(int i, int j) const;
    template <class Better>
    T search(T start, T (*value)(T), Better better, int* i, int* j) const;

    Storage<T> storage_{Traits::classText, 0};
    int order_ = 0;
};

using OrvMatrixDoubleRight = TriangularMatrix<double, Triangle::upper>;
using OrvMatrixDoubleLeft = TriangularMatrix<double, Triangle::lower>;
using OrvMatrixRight = TriangularMatrix<float, Triangle::upper>;
using OrvMatrixLeft = TriangularMatrix<float, Triangle::lower>;

/// Gives `A` this order. All elements become 0, even if the order stays, unless `noZero`.
template <class T, Triangle triangle>
void ChangeDimensions(int rows, int columns, TriangularMatrix<T, triangle>* A,
                      bool noZero = false) {
    A->reshape(rows, columns);
    if (!noZero) *A = 0.0;
}

template <class T, Triangle triangle>
void Delete(TriangularMatrix<T, triangle>* A) {
    A->reshape(0, 0);
}

template <class T, Triangle triangle>
void Swap(TriangularMatrix<T, triangle>* A, TriangularMatrix<T, triangle>* B) {
    A->swap(*B);
}

/// Replaces `A` by its inverse. A zero on the diagonal makes that row a unit row of the result,
/// with a note; the result is then false.
template <class T, Triangle triangle>
bool Inverse(TriangularMatrix<T, triangle>* A);

template <class T, Triangle triangle>
void Load(TriangularMatrix<T, triangle>* A, const std::string& fileName);
template <class T, Triangle triangle>
void Load(TriangularMatrix<T, triangle>* A, Binary, const std::string& fileName);

}  // namespace numlib
