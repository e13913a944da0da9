// Editing the shape of dense matrices: inserting, appending, deleting, exchanging and reordering
// rows and columns, refilling from a vector, and resampling onto other grids.
#include "numlib/containers/matrix_editing.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "numlib/containers/int_vector.h"
#include "numlib/core/constants.h"

namespace numlib {
namespace {

template <class T>
void requireEdit(bool valid, const char* label) {
    if (!valid) fail(MatrixTraits<T>::classText, reason::dimensionCheck, kind::function, label);
}

/// Takes the values as the matrix's new content; like the local matrix of an edit, that uses up
/// one object number.
template <class T>
void rebuild(DenseMatrix<T>* A, int rows, int columns, std::span<const T> values) {
    A->assign(rows, columns, values);
    A->skipNumbers(1);
}

/// The listed indices, largest first; an index listed twice is fatal.
template <class T>
std::vector<int> descendingDistinct(const OrvVectorInt& list) {
    std::vector<int> indices(list.elements().begin(), list.elements().end());
    std::ranges::sort(indices, std::greater());
    if (std::ranges::adjacent_find(indices) != indices.end()) {
        OrvFatalError("%sThe elements in OrvVectorInt must be different%sDeleteElements",
                      MatrixTraits<T>::classText, kind::function);
    }
    return indices;
}

}  // namespace

// Insertion and deletion

template <std::floating_point T>
void DenseMatrix<T>::InsertRow(int i, const Vector& v) {
    const std::span<const T> row = v.elements();
    if (numRows_ == 0) {
        const int rows = std::max(i, 1);
        std::vector<T> values(std::size_t(rows) * v.Size(), T{0});
        std::ranges::copy(row, values.end() - v.Size());
        rebuild<T>(this, rows, v.Size(), values);
        return;
    }
    requireEdit<T>(v.Size() == numColumns_, "InsertRow");
    const int before = std::clamp(i - 1, 0, numRows_);
    std::vector<T> values(elements().begin(), elements().end());
    values.insert(values.begin() + std::ptrdiff_t{before} * numColumns_, row.begin(), row.end());
    rebuild<T>(this, numRows_ + 1, numColumns_, values);
}

template <std::floating_point T>
void DenseMatrix<T>::InsertRow(int i, double c) {
    if (numRows_ == 0) return;
    Vector constant(numColumns_);
    constant = c;
    InsertRow(i, constant);
}

template <std::floating_point T>
void DenseMatrix<T>::InsertColumn(int j, const Vector& v) {
    if (numRows_ == 0) {
        const int columns = std::max(j, 1);
        std::vector<T> values(std::size_t(columns) * v.Size(), T{0});
        for (int i = 1; i <= v.Size(); ++i) values[std::size_t(i) * columns - 1] = v[i];
        rebuild<T>(this, v.Size(), columns, values);
        return;
    }
    requireEdit<T>(v.Size() == numRows_, "InsertColumn");
    const int before = std::clamp(j - 1, 0, numColumns_);
    std::vector<T> values;
    values.reserve(std::size_t(numRows_) * (numColumns_ + 1));
    for (int i = 0; i < numRows_; ++i) {
        const std::span<const T> old = rowAt(i);
        values.insert(values.end(), old.begin(), old.begin() + before);
        values.push_back(v[i + 1]);
        values.insert(values.end(), old.begin() + before, old.end());
    }
    rebuild<T>(this, numRows_, numColumns_ + 1, values);
}

template <std::floating_point T>
void DenseMatrix<T>::InsertColumn(int j, double c) {
    if (numRows_ == 0) return;
    Vector constant(numRows_);
    constant = c;
    InsertColumn(j, constant);
}

template <std::floating_point T>
void DenseMatrix<T>::AppendRowsFromMatrix(const OrvVectorInt& rows, const DenseMatrix& B) {
    const bool listed =
        std::ranges::all_of(rows.elements(), [&](int r) { return r >= 1 && r <= B.numRows_; });
    const bool fits = numRows_ == 0 || B.numColumns_ == numColumns_;
    requireEdit<T>(listed && fits, "AppendRowsFromMatrix");
    std::vector<T> values(elements().begin(), elements().end());
    for (const int r : rows.elements()) {
        const std::span<const T> added = B.rowAt(r - 1);
        values.insert(values.end(), added.begin(), added.end());
    }
    rebuild<T>(this, numRows_ + rows.Size(), B.numColumns_, values);
}

template <std::floating_point T>
void DenseMatrix<T>::DeleteRow(int i) {
    if (i < 1 || i > numRows_) return;
    std::vector<T> values(elements().begin(), elements().end());
    const auto first = values.begin() + std::ptrdiff_t{i - 1} * numColumns_;
    values.erase(first, first + numColumns_);
    rebuild<T>(this, numRows_ - 1, numColumns_, values);
}

template <std::floating_point T>
void DenseMatrix<T>::DeleteColumn(int j) {
    if (j < 1 || j > numColumns_) return;
    std::vector<T> values;
    for (int i = 0; i < numRows_; ++i) {
        const std::span<const T> old = rowAt(i);
        values.insert(values.end(), old.begin(), old.begin() + (j - 1));
        values.insert(values.end(), old.begin() + j, old.end());
    }
    rebuild<T>(this, numRows_, numColumns_ - 1, values);
}

template <std::floating_point T>
void DenseMatrix<T>::DeleteRows(const OrvVectorInt& rows) {
    for (const int i : descendingDistinct<T>(rows)) DeleteRow(i);
}

template <std::floating_point T>
void DenseMatrix<T>::DeleteColumns(const OrvVectorInt& columns) {
    for (const int j : descendingDistinct<T>(columns)) DeleteColumn(j);
}

template <std::floating_point T>
void DenseMatrix<T>::SwapRows(int i, int j) {
    if (i < 1 || i > numRows_ || j < 1 || j > numRows_ || i == j) return;
    std::ranges::swap_ranges(rowAt(i - 1), rowAt(j - 1));
}

template <std::floating_point T>
void DenseMatrix<T>::SwapColumns(int i, int j) {
    if (i < 1 || i > numColumns_ || j < 1 || j > numColumns_) return;
    for (int r = 0; r < numRows_; ++r) std::swap(rowAt(r)[i - 1], rowAt(r)[j - 1]);
}

// Reordering and refilling

template <class T>
void ReorderRows(DenseMatrix<T>* A, const OrvVectorInt& order) {
    const int rows = A->numRows();
    requireEdit<T>(order.Size() >= rows, "ReorderRows");
    std::vector<T> values;
    values.reserve(A->elements().size());
    for (int i = 1; i <= rows; ++i) {
        const int from = order[i];
        if (from < 1 || from > rows) {
            fail(MatrixTraits<T>::classText, reason::indexOutOfRange, kind::function, "GetRow");
        }
        const std::span<const T> row = A->rowAt(from - 1);
        values.insert(values.end(), row.begin(), row.end());
    }
    rebuild<T>(A, rows, A->numColumns(), values);
}

template <class T>
void ReorderColumns(DenseMatrix<T>* A, const OrvVectorInt& order) {
    const int columns = A->numColumns();
    requireEdit<T>(order.Size() >= columns, "ReorderColumns");
    for (int j = 1; j <= columns; ++j) {
        if (order[j] < 1 || order[j] > columns) {
            fail(MatrixTraits<T>::classText, reason::indexOutOfRange, kind::function, "GetColumn");
        }
    }
    std::vector<T> values;
    values.reserve(A->elements().size());
    for (int i = 0; i < A->numRows(); ++i) {
        const std::span<const T> row = A->rowAt(i);
        for (int j = 1; j <= columns; ++j) values.push_back(row[order[j] - 1]);
    }
    rebuild<T>(A, A->numRows(), columns, values);
}

template <class T>
void CopyDataFromVector(DenseMatrix<T>* A, const RealVector<T>& v) {
    if (std::ssize(A->elements()) != v.Size()) {
        OrvFatalError("%sCopyDataFromVector", reason::dimensionCheck);
    }
    const Operand<T> source(v.elements(), A->elements());
    std::copy_n(source.data(), v.Size(), A->elements().begin());
}

// Resampling

namespace {

/// A sampling point of the old grid: the old index w and the weight f of index w + 1.
struct Sample {
    int w;
    double f;
};

Sample sampleAt(int i, double step) {
    const double x = (i - 1) * step + 1.000001;
    const int w = static_cast<int>(x);
    return {w, x - w};
}

/// The bilinear value between the four old elements around (row, column).
template <class T>
double bilinear(const DenseMatrix<T>& A, Sample row, Sample column) {
    const double e = A(row.w, column.w);
    const double g = A(row.w + 1, column.w);
    const double h = A(row.w, column.w + 1);
    const double k = A(row.w + 1, column.w + 1);
    if constexpr (SinglePrecision<T>) {
        // The same value, centred on the middle of the four.
        const double p = 2 * row.f - 1;
        const double q = 2 * column.f - 1;
        return 0.25 * (e + g + h + k + p * (g + k - e - h) + q * (h + k - e - g) +
                       p * q * (e + k - g - h));
    } else {
        const double f = row.f;
        const double s = column.f;
        return (1 - f) * (1 - s) * e + f * (1 - s) * g + (1 - f) * s * h + f * s * k;
    }
}

}  // namespace

template <std::floating_point T>
void DenseMatrix<T>::Stretch(int newRows, int newColumns) {
    if (newRows < 2 || newColumns < 2) OrvFatalError("Stretch requires n > 2");
    if (newRows == numRows_ && newColumns == numColumns_) return;
    const DenseMatrix& A = *this;
    const int r = numRows_;
    const int c = numColumns_;
    const double rowStep = (r - 1.0) / (newRows - 1);
    const double columnStep = (c - 1.0) / (newColumns - 1);
    DenseMatrix B(newRows, newColumns);
    B(1, 1) = A(1, 1);
    B(1, newColumns) = A(1, c);
    B(newRows, 1) = A(r, 1);
    B(newRows, newColumns) = A(r, c);
    for (int i = 2; i < newRows; ++i) {
        const auto [w, f] = sampleAt(i, rowStep);
        B(i, 1) = narrowTo<T>(f * A(w + 1, 1) + (1 - f) * A(w, 1));
        B(i, newColumns) = narrowTo<T>(f * A(w + 1, c) + (1 - f) * A(w, c));
    }
    for (int j = 2; j < newColumns; ++j) {
        const auto [v, g] = sampleAt(j, columnStep);
        B(1, j) = narrowTo<T>(g * A(1, v + 1) + (1 - g) * A(1, v));
        B(newRows, j) = narrowTo<T>(g * A(r, v + 1) + (1 - g) * A(r, v));
    }
    for (int i = 2; i < newRows; ++i) {
        for (int j = 2; j < newColumns; ++j) {
            B(i, j) = narrowTo<T>(bilinear(A, sampleAt(i, rowStep), sampleAt(j, columnStep)));
        }
    }
    swap(B);
}

namespace {

/// The lines of A (rows, or columns) resampled from xOld to xNew into B.
template <class T>
void stretchLines(bool rows, const RealVector<T>& xOld, const DenseMatrix<T>& A,
                  const RealVector<T>& xNew, DenseMatrix<T>* B, T s) {
    const char* const label = rows ? "StretchRows" : "StretchColumns";
    const int length = rows ? A.numColumns() : A.numRows();
    const int m = xNew.Size();
    if (length != xOld.Size() || length < 1 || m < 1) {
        OrvFatalError("%s%s%s", reason::dimensionCheck, kind::function, label);
    }
    if (xOld[1] != xNew[1] || xOld[length] != xNew[m]) {
        OrvFatalError("%s: xOld and xNew exteme values must be equal", label);
    }
    const int lines = rows ? A.numRows() : A.numColumns();
    DenseMatrix<T> result(rows ? lines : m, rows ? m : lines);
    RealVector<T> line;
    RealVector<T> resampled;
    for (int k = 1; k <= lines; ++k) {
        if (rows) {
            A.GetRow(k, &line);
        } else {
            A.GetColumn(k, &line);
        }
        Stretch(xOld, line, xNew, &resampled, s);
        if (rows) {
            result.SetRow(k, resampled);
        } else {
            result.SetColumn(k, resampled);
        }
    }
    B->swap(result);
}

}  // namespace

template <class T>
void StretchRows(const RealVector<T>& xOld, const DenseMatrix<T>& A, const RealVector<T>& xNew,
                 DenseMatrix<T>* B, std::type_identity_t<T> s) {
    stretchLines(true, xOld, A, xNew, B, s);
}

template <class T>
void StretchColumns(const RealVector<T>& xOld, const DenseMatrix<T>& A, const RealVector<T>& xNew,
                    DenseMatrix<T>* B, std::type_identity_t<T> s) {
    stretchLines(false, xOld, A, xNew, B, s);
}

#define NUMLIB_MATRIX_EDITING(T)                                                                 \
    template void DenseMatrix<T>::InsertRow(int, const Vector&);                                 \
    template void DenseMatrix<T>::InsertRow(int, double);                                        \
    template void DenseMatrix<T>::InsertColumn(int, const Vector&);                              \
    template void DenseMatrix<T>::InsertColumn(int, double);                                     \
    template void DenseMatrix<T>::AppendRowsFromMatrix(const OrvVectorInt&, const DenseMatrix&); \
    template void DenseMatrix<T>::DeleteRow(int);                                                \
    template void DenseMatrix<T>::DeleteColumn(int);                                             \
    template void DenseMatrix<T>::DeleteRows(const OrvVectorInt&);                               \
    template void DenseMatrix<T>::DeleteColumns(const OrvVectorInt&);                            \
    template void DenseMatrix<T>::SwapRows(int, int);                                            \
    template void DenseMatrix<T>::SwapColumns(int, int);                                         \
    template void DenseMatrix<T>::Stretch(int, int);                                             \
    template void ReorderRows(DenseMatrix<T>*, const OrvVectorInt&);                             \
    template void ReorderColumns(DenseMatrix<T>*, const OrvVectorInt&);                          \
    template void CopyDataFromVector(DenseMatrix<T>*, const RealVector<T>&);                     \
    template void StretchRows(const RealVector<T>&, const DenseMatrix<T>&, const RealVector<T>&, \
                              DenseMatrix<T>*, T);                                               \
    template void StretchColumns(const RealVector<T>&, const DenseMatrix<T>&,                    \
                                 const RealVector<T>&, DenseMatrix<T>*, T);

NUMLIB_MATRIX_EDITING(double)
NUMLIB_MATRIX_EDITING(float)
#undef NUMLIB_MATRIX_EDITING

}  // namespace numlib
