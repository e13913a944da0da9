// The square band matrix: the diagonals from `lowerBand` below to `upperBand` above the main one,
// stored row after row, each row a run of the same width, in one block.
// Indices count from 1.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>

#include "numlib/band/traits.h"
#include "numlib/containers/container_file.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_vector.h"
#include "numlib/containers/storage.h"
#include "numlib/core/errors.h"
#include "numlib/core/object.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// The largest i - j and j - i over the stored elements of S, each at least 0.
template <std::floating_point T>
std::pair<int, int> bandWidthsOf(const SparseMatrix<T>& S);

template <class T>
concept BandElement = std::same_as<T, int> || std::floating_point<T>;

/// Row i holds the columns i - lowerBand ... i + upperBand in `bandWidth()` consecutive slots; the
/// block starts with one slot that belongs to no element. The slots left of column 1 and right of
/// column n (the padding) belong to no element either. A set-up with fewer than one row gives the
/// empty matrix; bands of n or more are cut to n - 1, negative ones to 0. Every set-up zero-fills.
template <BandElement T>
class BandMatrix : public OrvObject, public Numbered<BandMatrix<T>> {
public:
    using Element = T;
    using Traits = BandTraits<T>;
    using Vector = typename Traits::Vector;
    using Sparse = typename Traits::Sparse;
    /// The type of a value handed to SetDiagonal.
    using Scalar = std::conditional_t<std::same_as<T, int>, int, double>;

    BandMatrix() = default;
    BandMatrix(int rows, int columns, int lowerBand, int upperBand) {
        Initialize(rows, columns, lowerBand, upperBand);
    }
    /// Fatal for fewer than one row, or negative bands.
    explicit BandMatrix(const std::string& fileName);
    BandMatrix(Binary, const std::string& fileName);
    /// The bands of S's stored elements; S must be square.
    template <std::same_as<Sparse> S>
    requires std::floating_point<T>
    explicit BandMatrix(const S& sparse) { *this = sparse; }
    BandMatrix(const BandMatrix&) = default;
    BandMatrix(BandMatrix&& source) noexcept;
    /// Keeps the object's number; a matrix assigned to itself stays as it is.
    BandMatrix& operator=(const BandMatrix& source);
    BandMatrix& operator=(BandMatrix&& source) noexcept;
    template <std::same_as<Sparse> S>
    requires std::floating_point<T> BandMatrix& operator=(const S& sparse) {
        const auto [lower, upper] = bandWidthsOf(sparse);
        Initialize(sparse.numRows(), sparse.numColumns(), lower, upper);
        copyFrom(sparse);
        return *this;
    }
    ~BandMatrix() override = default;

    /// Keeps the storage, and only zero-fills it, when all four sizes are those of now.
    void Initialize(int rows, int columns, int lowerBand, int upperBand);

    // Shape and raw access

    int numRows() const { return numRows_; }
    int numColumns() const { return numRows_; }
    int lowerBand() const { return lowerBand_; }
    int upperBand() const { return upperBand_; }
    int bandWidth() const { return width_; }
    /// Slots of the block, the first included; 0 when empty.
    int size() const { return storage_.size(); }
    /// The first and last columns that row i holds within the matrix.
    int firstColumn(int i) const { return std::max(1, i - lowerBand_); }
    int lastColumn(int i) const { return std::min(numRows_, i + upperBand_); }
    bool holds(int i, int j) const {
        return i >= 1 && i <= numRows_ && j >= firstColumn(i) && j <= lastColumn(i);
    }
    /// The slot of (i, j), which may be padding, unchecked.
    int slotOf(int i, int j) const { return lowerBand_ + (i - 1) * (width_ - 1) + j; }
    std::span<T> elements() { return storage_.span(); }
    std::span<const T> elements() const { return storage_.span(); }
    /// Exchanges blocks and sizes; the numbers stay.
    void swap(BandMatrix& other) noexcept;

    // Elements

    T& operator()(int i, int j) { return storage_.data()[checkedSlot(i, j)]; }
    T operator()(int i, int j) const { return storage_.data()[checkedSlot(i, j)]; }
    /// Diagonal k, below the main one for k < 0, must lie within the band.
    void SetDiagonal(int k, Scalar value);
    void SetDiagonal(int k, float value) requires std::floating_point<T> {
        SetDiagonal(k, static_cast<double>(value));
    }
    /// `v` has n - |k| elements, the first for the top of the diagonal.
    void SetDiagonal(int k, const Vector& v);
    void SetToZero() { storage_.fill(0); }
    /// S's stored elements into the band as it is; one outside the band is fatal.
    template <std::same_as<Sparse> S>
    requires std::same_as<T, float>
    void CopyFromSparse(const S& sparse) { copyFrom(sparse); }

    // Extremes, scanned row by row, and the position of the one found. A real matrix starts from
    // -3.4028234663852886e38 (Max), 0 (MaxAbs) or +3.4028234663852886e38 (Min, MinAbs), takes the
    // first of equal extremes and leaves the position unwritten if nothing beats the start. The
    // int matrix starts from element (1, 1) and takes the last of equal ones; the magnitude of the
    // smallest int is the largest and wraps round to itself. Without a position, the float matrix
    // scans its whole block from the first slot, padding included.

    T Max(int* i = nullptr, int* j = nullptr) const;
    T MaxAbs(int* i = nullptr, int* j = nullptr) const;
    T Min(int* i = nullptr, int* j = nullptr) const;
    T MinAbs(int* i = nullptr, int* j = nullptr) const;

    // Files and printing. The text holds the elements of the band row by row; the binary form the
    // whole block after four int32 sizes.

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    /// A file of fewer than one row gives the empty matrix.
    void Load(const std::string& fileName);
    void Load(Binary, const std::string& fileName);
    void PrintObject() const override;

private:
    int checkedSlot(int i, int j) const {
        if (!holds(i, j)) fail(Traits::classText, reason::dimensionCheck, kind::op, "()");
        return slotOf(i, j);
    }
    bool holdsDiagonal(int k) const { return k >= -lowerBand_ && k <= upperBand_; }
    template <class S>
    void copyFrom(const S& sparse) {
        for (int i = 1; i <= sparse.numRows() && sparse.hasTable(); ++i) {
            for (const auto* e = sparse.GetRowElements(i); e != nullptr; e = e->next) {
                (*this)(i, e->column) = e->value;
            }
        }
    }
    template <class Better>
    T extreme(T start, Better better, int* i, int* j) const;
    void read(const std::string& fileName, Encoding encoding, const char* where, const char* label,
              const char* openLabel);

    Storage<T> storage_{Traits::classText, 0};
    int numRows_ = 0;
    int lowerBand_ = 0;
    int upperBand_ = 0;
    int width_ = 0;
};

using OrvMatrixDoubleBand = BandMatrix<double>;

using OrvMatrixBand = BandMatrix<float>;
using OrvMatrixIntBand = BandMatrix<int>;

template <class T>
void ChangeDimensions(int rows, int columns, int lowerBand, int upperBand, BandMatrix<T>* A) {
    A->Initialize(rows, columns, lowerBand, upperBand);
}

template <class T>
void Delete(BandMatrix<T>* A) {
    A->Initialize(0, 0, 0, 0);
}

template <class T>
void Swap(BandMatrix<T>* A, BandMatrix<T>* B) {
    A->swap(*B);
}

template <class T>
void Load(BandMatrix<T>* A, const std::string& fileName) {
    A->Load(fileName);
}

template <class T>
void Load(BandMatrix<T>* A, Binary, const std::string& fileName) {
    A->Load(binaryFile, fileName);
}

// Products. Every sum runs over the indices where both factors have elements, in ascending order.
// A result may be an operand.

/// B = c A; A = c A. Every slot is scaled, padding included.
template <std::floating_point T>
void Product(double c, const BandMatrix<T>& A, BandMatrix<T>* B);
template <std::floating_point T>
void Product(double c, BandMatrix<T>* A);

/// y = A x; x = A x.
template <std::floating_point T>
void Product(const BandMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);
template <std::floating_point T>
void Product(const BandMatrix<T>& A, RealVector<T>* x) {
    Product(A, *x, x);
}

/// y = A^T x; x = A^T x.
template <std::floating_point T>
void TProduct(const BandMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y);
template <std::floating_point T>
void TProduct(const BandMatrix<T>& A, RealVector<T>* x) {
    TProduct(A, *x, x);
}

/// C = A B, whose bands are the sums of those of A and B.
template <std::floating_point T>
void Product(const BandMatrix<T>& A, const BandMatrix<T>& B, BandMatrix<T>* C);
template <std::floating_point T>
void Product(BandMatrix<T>* A, const BandMatrix<T>& B) {
    Product(*A, B, A);
}
template <std::floating_point T>
void Product(const BandMatrix<T>& A, BandMatrix<T>* B) {
    Product(A, *B, B);
}
template <std::floating_point T>
void Product(BandMatrix<T>* A) {
    Product(*A, *A, A);
}

/// C = M A and M = M A, for a dense M.
template <std::floating_point T>
void Product(const DenseMatrix<T>& M, const BandMatrix<T>& A, DenseMatrix<T>* C);
template <std::floating_point T>
void Product(DenseMatrix<T>* M, const BandMatrix<T>& A) {
    Product(*M, A, M);
}

/// C = A M and M = A M, for a dense M.
template <std::floating_point T>
void Product(const BandMatrix<T>& A, const DenseMatrix<T>& M, DenseMatrix<T>* C);
template <std::floating_point T>
void Product(const BandMatrix<T>& A, DenseMatrix<T>* M) {
    Product(A, *M, M);
}

}  // namespace numlib
