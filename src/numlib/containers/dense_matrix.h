// The dense matrix, stored row after row in one block.
// Indices count from 1; spans count from 0.
#pragma once

#include <concepts>
#include <initializer_list>
#include <utility>

#include "numlib/containers/matrix_reductions.h"
#include "numlib/containers/matrix_transformations.h"
#include "numlib/containers/real_vector.h"

namespace numlib {

/// A structured matrix (diagonal, symmetric, triangular, ...) that writes itself, in full, into a
/// dense one.
template <class Shape, class T>
concept WritesDenseMatrix = requires(const Shape& S, DenseMatrix<T>* A) {
    S.writeDense(A);
};

template <std::floating_point T>
class SymmetricMatrix;

/// S = A^T A and S = A A^T, summed in double; in structured/symmetric_products.cpp.
template <class T>
void TProductSymmetric(const DenseMatrix<T>& A, SymmetricMatrix<T>* S);
template <class T>
void ProductTSymmetric(const DenseMatrix<T>& A, SymmetricMatrix<T>* S);

/// A dimension below 1 gives the empty, 0 x 0 matrix. Assignment keeps the object's number and,
/// if the number of elements stays, its memory.
template <std::floating_point T>
class DenseMatrix : public OrvObject,
                    public Numbered<DenseMatrix<T>>,
                    public MatrixReductions<T>,
                    public MatrixTransformations<T> {
public:
    using Element = T;
    using Traits = MatrixTraits<T>;
    using Vector = RealVector<T>;

    DenseMatrix() = default;
    DenseMatrix(Uninitialized, int rows, int columns) { reshape(rows, columns); }
    /// All zeros.
    DenseMatrix(int rows, int columns);
    /// From rows x columns values, row by row.
    DenseMatrix(int rows, int columns, std::initializer_list<double> values);
    DenseMatrix(int rows, int columns, const T* values);
    /// The upper-left block of `A`.
    DenseMatrix(int rows, int columns, const DenseMatrix& A);
    /// The block of `A` that starts at (firstRow, firstColumn).
    DenseMatrix(int rows, int columns, int firstRow, int firstColumn, const DenseMatrix& A);
    /// A single column.
    explicit DenseMatrix(const Vector& v) : DenseMatrix(v.Size(), 1, v.GetHandle()) {}
    explicit DenseMatrix(const std::string& fileName);
    DenseMatrix(const std::string& fileName, Sparse);
    DenseMatrix(Binary, const std::string& fileName);
    /// The full matrix of a structured one.
    template <class Shape>
    requires WritesDenseMatrix<Shape, T> DenseMatrix(const Shape& S) { S.writeDense(this); }

    DenseMatrix(const DenseMatrix&) = default;
    DenseMatrix(DenseMatrix&& source) noexcept;
    DenseMatrix& operator=(const DenseMatrix&) = default;
    DenseMatrix& operator=(DenseMatrix&& source) noexcept;
    ~DenseMatrix() override = default;

    /// Becomes a single column.
    DenseMatrix& operator=(const Vector& v);
    /// Sets every element.
    DenseMatrix& operator=(double c);
    void SetAllValues(const T& c) requires SinglePrecision<T> { *this = c; }
    template <class Shape>
    requires WritesDenseMatrix<Shape, T> DenseMatrix& operator=(const Shape& S) {
        S.writeDense(this);
        return *this;
    }

    // Shape and raw access

    int numRows() const { return numRows_; }
    int numColumns() const { return numColumns_; }
    bool isSquare() const { return numRows_ == numColumns_; }
    bool hasShapeOf(const DenseMatrix& other) const {
        return numRows_ == other.numRows_ && numColumns_ == other.numColumns_;
    }
    /// Whether a block of that size, starting at (firstRow, firstColumn), lies within the matrix.
    bool holdsBlock(int rows, int columns, int firstRow, int firstColumn) const {
        return std::min({rows, columns, firstRow, firstColumn}) >= 1 &&
               rows <= numRows_ - firstRow + 1 && columns <= numColumns_ - firstColumn + 1;
    }
    /// New dimensions; the elements are unset if their number changes.
    void reshape(int rows, int columns);
    void takeShapeOf(const DenseMatrix& other) { reshape(other.numRows_, other.numColumns_); }
    /// New dimensions and values, row by row.
    void assign(int rows, int columns, std::span<const T> values);
    /// Exchanges blocks and dimensions; the numbers stay.
    void swap(DenseMatrix& other);

    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }
    /// The row at a 0-based offset, unchecked.
    std::span<T> rowAt(int offset) { return elements().subspan(offset * numColumns_, numColumns_); }
    std::span<const T> rowAt(int offset) const {
        return elements().subspan(offset * numColumns_, numColumns_);
    }

    // Checked access

    T& operator()(int i, int j) { return elements()[offsetOf(i, j, kind::op, "()")]; }
    T operator()(int i, int j) const { return elements()[offsetOf(i, j, kind::op, "()")]; }
    T GetValue(int i, int j) const {
        return elements()[offsetOf(i, j, kind::function, "GetValue")];
    }
    void SetValue(int i, int j, T x) { elements()[offsetOf(i, j, kind::function, "SetValue")] = x; }

    Vector GetRow(int i) const;
    void GetRow(int i, Vector* v) const { gather(row(i, "GetRow"), v); }
    void SetRow(int i, const Vector& v) { scatter(v, row(i, "SetRow"), "SetRow"); }
    void SetRow(int i, double c) { fill(row(i, "SetRow"), c); }

    Vector GetColumn(int j) const;
    void GetColumn(int j, Vector* v) const { gather(column(j, "GetColumn"), v); }
    void SetColumn(int j, const Vector& v) { scatter(v, column(j, "SetColumn"), "SetColumn"); }
    void SetColumn(int j, double c) { fill(column(j, "SetColumn"), c); }

    /// Diagonal k of a square matrix: 0 is the main one, positive ones lie above it.
    Vector GetDiagonal(int k) const;
    void GetDiagonal(int k, Vector* v) const { gather(squareDiagonal(k, "GetDiagonal"), v); }
    void SetDiagonal(int k, const Vector& v) {
        scatter(v, squareDiagonal(k, "SetDiagonal"), "SetDiagonal");
    }
    /// For any shape and any k: places outside the matrix are skipped.
    void SetDiagonal(int k, double c) { fill(diagonal(k), c); }

    /// Make `v` an alias of all elements, row by row (returning `v`), or of row i. It must not be
    /// used after the matrix has been resized or destroyed.
    Vector* UseMatrixAsVector(Vector* v);
    void UseMatrixRowAsVector(int i, Vector* v);

    /// Multiply row i, or column j, by the matching element of `v`.
    void ScaleRows(const Vector& v);
    void ScaleColumns(const Vector& v);

    /// S = A^T A and S = A A^T.
    void TProductSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, double> {
        numlib::TProductSymmetric(*this, S);
    }
    void ProductTSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, double> {
        numlib::ProductTSymmetric(*this, S);
    }
    void TProductToSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, float> {
        numlib::TProductSymmetric(*this, S);
    }
    void ProductTToSymmetric(SymmetricMatrix<T>* S) const requires std::same_as<T, float> {
        numlib::ProductTSymmetric(*this, S);
    }

    // Editing, in containers/matrix_editing.cpp. A change of shape keeps the object's number.

    /// A new row at position i: first for i <= 1, last beyond the end. An empty matrix becomes
    /// max(i, 1) rows of v's size, the last being v; with a constant it stays empty.
    void InsertRow(int i, const Vector& v);
    void InsertRow(int i, double c);
    /// A new column at position j, clamped to 1 .. numColumns + 1; an empty matrix as above.
    void InsertColumn(int j, const Vector& v);
    void InsertColumn(int j, double c);
    void AppendRow(const Vector& v) { InsertRow(numRows_ + 1, v); }
    void AppendRow(double c) { InsertRow(numRows_ + 1, c); }
    void AppendColumn(const Vector& v) { InsertColumn(numColumns_ + 1, v); }
    void AppendColumn(double c) { InsertColumn(numColumns_ + 1, c); }
    /// Appends the rows rows(1), rows(2), ... of `B`.
    void AppendRowsFromMatrix(const OrvVectorInt& rows, const DenseMatrix& B);
    /// An index outside the matrix changes nothing.
    void DeleteRow(int i);
    void DeleteColumn(int j);
    /// An index listed twice is fatal; those outside the matrix are skipped.
    void DeleteRows(const OrvVectorInt& rows);
    void DeleteColumns(const OrvVectorInt& columns);
    /// An index outside the matrix changes nothing.
    void SwapRows(int i, int j);
    void SwapColumns(int i, int j);
    /// Resamples bilinearly onto newRows x newColumns >= 2 x 2 equally spaced points, the corners
    /// kept; each sampling point lies 1e-6 of an old step beyond the exact place.
    void Stretch(int newRows, int newColumns);

    /// Byte for byte, so +0 and -0 differ.
    bool operator==(const DenseMatrix& other) const {
        return hasShapeOf(other) && storage_ == other.storage_;
    }

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;

private:
    /// A row, column or diagonal: `count` elements `stride` apart from the offset `first`.
    struct Line {
        int first;
        int stride;
        int count;
    };

    void requireIndex(bool valid, const char* where, const char* label) const {
        if (!valid) fail(Traits::classText, reason::indexOutOfRange, where, label);
    }
    int offsetOf(int i, int j, const char* where, const char* label) const {
        requireIndex(i >= 1 && i <= numRows_ && j >= 1 && j <= numColumns_, where, label);
        return (i - 1) * numColumns_ + (j - 1);
    }
    Line row(int i, const char* label) const;
    Line column(int j, const char* label) const;
    Line diagonal(int k) const;
    Line squareDiagonal(int k, const char* label) const;
    void gather(Line line, Vector* v) const;
    void scatter(const Vector& v, Line line, const char* label);
    void fill(Line line, double c);
    void copyBlock(int rows, int columns, int firstRow, int firstColumn, const DenseMatrix& A,
                   const char* why);

    Storage<T> storage_{Traits::classText, 0};
    int numRows_ = 0;
    int numColumns_ = 0;
};

using OrvMatrixDouble = DenseMatrix<double>;
using OrvMatrix = DenseMatrix<float>;

/// Gives `A` these dimensions. All elements become 0, even if the dimensions stay, unless `noZero`.
template <class T>
void ChangeDimensions(int rows, int columns, DenseMatrix<T>* A, bool noZero = false) {
    A->reshape(rows, columns);
    if (!noZero) *A = 0.0;
}

template <class T>
void Delete(DenseMatrix<T>* A) {
    A->reshape(0, 0);
}

template <class T>
void Swap(DenseMatrix<T>* A, DenseMatrix<T>* B) {
    A->swap(*B);
}

template <class T>
void Transpose(DenseMatrix<T>* A);

/// The rows of `A` above those of `B`.
template <class T>
DenseMatrix<T> operator&&(const DenseMatrix<T>& A, const DenseMatrix<T>& B);

/// The columns of `A` to the left of those of `B`.
template <class T>
DenseMatrix<T> operator||(const DenseMatrix<T>& A, const DenseMatrix<T>& B);

template <class T>
void Load(DenseMatrix<T>* A, const std::string& fileName);
template <class T>
void Load(DenseMatrix<T>* A, Binary, const std::string& fileName);
template <class T>
void Load(DenseMatrix<T>* A, Sparse, const std::string& fileName);

}  // namespace numlib
