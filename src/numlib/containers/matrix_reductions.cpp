// Reductions of a dense matrix: norms, sums, extremes, condition number, normalisation.
#include "numlib/containers/matrix_reductions.h"

#include <algorithm>
#include <cmath>

#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_vector.h"
#include "numlib/factored/singular_value_decomposition.h"

namespace numlib {
namespace {

enum class Extreme { max, maxAbs, min, minAbs };

/// `count` elements `stride` apart.
template <class T>
struct Line {
    const T* first;
    std::ptrdiff_t stride;
    int count;

    T operator[](int k) const { return first[k * stride]; }
};

/// The extreme of a line and its position from 1; {0, 0} for an empty line.
template <class T>
std::pair<T, int> extremeOf(Line<T> line, Extreme which) {
    if (line.count == 0) return {T{0}, 0};
    const bool magnitude = which == Extreme::maxAbs || which == Extreme::minAbs;
    const bool largest = which == Extreme::max || which == Extreme::maxAbs;
    const auto key = [magnitude](T x) { return magnitude ? std::abs(x) : x; };
    T best = key(line[0]);
    int position = 1;
    for (int k = 1; k < line.count; ++k) {
        const T x = key(line[k]);
        if (largest ? x > best : x < best) {
            best = x;
            position = k + 1;
        }
    }
    return {best, position};
}

template <class T>
Line<T> rowOf(const DenseMatrix<T>& A, int i, const char* label) {
    if (i < 1 || i > A.numRows()) {
        fail(DenseMatrix<T>::Traits::classText, reason::indexOutOfRange, kind::function, label);
    }
    return {A.rowAt(i - 1).data(), 1, A.numColumns()};
}

template <class T>
Line<T> columnOf(const DenseMatrix<T>& A, int j, const char* label) {
    if (j < 1 || j > A.numColumns()) {
        fail(DenseMatrix<T>::Traits::classText, reason::indexOutOfRange, kind::function, label);
    }
    return {A.elements().data() + (j - 1), A.numColumns(), A.numRows()};
}

template <class T>
T lineExtreme(Line<T> line, Extreme which, int* position) {
    const auto [value, at] = extremeOf(line, which);
    if (position != nullptr && at > 0) *position = at;
    return value;
}

template <class T>
T wholeExtreme(const DenseMatrix<T>& A, Extreme which, int* i, int* j) {
    const auto elements = A.elements();
    const auto [value, at] =
        extremeOf<T>({elements.data(), 1, static_cast<int>(elements.size())}, which);
    if (at == 0) return value;
    if (i != nullptr) *i = (at - 1) / A.numColumns() + 1;
    if (j != nullptr) *j = (at - 1) % A.numColumns() + 1;
    return value;
}

/// For every row (or column) its extreme and where it stands.
template <class T>
void everyExtreme(const DenseMatrix<T>& A, bool rows, Extreme which, RealVector<T>* values,
                  OrvVectorInt* positions) {
    const int count = rows ? A.numRows() : A.numColumns();
    ChangeDimensions(count, values);
    ChangeDimensions(count, positions);
    for (int k = 1; k <= count; ++k) {
        const Line<T> line = rows ? rowOf(A, k, "") : columnOf(A, k, "");
        const auto [value, at] = extremeOf(line, which);
        (*values)[k] = value;
        (*positions)[k] = at;
    }
}

/// v(k) = the sum of f(element) over row (column) k, each partial sum stored as a T.
template <class T, class F>
void everySum(const DenseMatrix<T>& A, bool rows, F f, RealVector<T>* v) {
    const int count = rows ? A.numRows() : A.numColumns();
    ChangeDimensions(count, v);
    for (int k = 1; k <= count; ++k) {
        const Line<T> line = rows ? rowOf(A, k, "") : columnOf(A, k, "");
        T sum = 0;
        for (int l = 0; l < line.count; ++l) sum = narrowTo<T>(sum + f(line[l]));
        (*v)[k] = sum;
    }
}

/// The largest, over the rows (columns), of the sum of magnitudes.
template <class T>
double largestSum(const DenseMatrix<T>& A, bool rows) {
    const int count = rows ? A.numRows() : A.numColumns();
    double largest = 0;
    for (int k = 1; k <= count; ++k) {
        const Line<T> line = rows ? rowOf(A, k, "") : columnOf(A, k, "");
        double sum = 0;
        for (int l = 0; l < line.count; ++l) sum += std::abs(line[l]);
        largest = std::max(largest, clampTo<T>(sum));
    }
    return largest;
}

}  // namespace

template <std::floating_point T>
const DenseMatrix<T>& MatrixReductions<T>::matrix() const {
    return static_cast<const DenseMatrix<T>&>(*this);
}

template <std::floating_point T>
DenseMatrix<T>& MatrixReductions<T>::matrix() {
    return static_cast<DenseMatrix<T>&>(*this);
}

// Whole-matrix reductions

template <std::floating_point T>
double MatrixReductions<T>::NormI() const {
    return largestSum(matrix(), true);
}

template <std::floating_point T>
double MatrixReductions<T>::Norm1() const {
    return largestSum(matrix(), false);
}

template <std::floating_point T>
double MatrixReductions<T>::NormF() const {
    const auto elements = matrix().elements();
    return SqrtSumSqr(static_cast<int>(elements.size()), elements.data());
}

template <std::floating_point T>
double MatrixReductions<T>::NormBound() const {
    return double{MaxAbs()} * std::max(matrix().numRows(), matrix().numColumns());
}

template <std::floating_point T>
double MatrixReductions<T>::GetSumElements() const {
    double sum = 0;
    for (const T a : matrix().elements()) sum += a;
    return sum;
}

template <std::floating_point T>
double MatrixReductions<T>::GetSumAbsElements() const {
    double sum = 0;
    for (const T a : matrix().elements()) sum += std::abs(a);
    return sum;
}

namespace {

/// Hands `A`, or its transpose if it is wide, to the decomposition.
template <class T>
void decompose(const DenseMatrix<T>& A, FactoredSVD<T>* svd) {
    if (A.numRows() < A.numColumns()) {
        DenseMatrix<T> transpose = A;
        Transpose(&transpose);
        ReplaceOrvMatrixWithOrvFactored(&transpose, svd);
    } else {
        *svd = A;
    }
}

}  // namespace

template <std::floating_point T>
double MatrixReductions<T>::ConditionNumber() const requires std::same_as<T, double> {
    const DenseMatrix<T>& A = matrix();
    if (A.elements().empty()) return 0;
    FactoredSVD<T> svd;
    decompose(A, &svd);
    return svd.GetConditionNumber();
}

template <std::floating_point T>
double MatrixReductions<T>::Norm2() const requires std::same_as<T, float> {
    const DenseMatrix<T>& A = matrix();
    if (A.elements().empty()) return 0;
    FactoredSVD<T> svd;
    decompose(A, &svd);
    return svd.GetLargestSingularValue();
}

template <std::floating_point T>
T MatrixReductions<T>::Max(int* i, int* j) const {
    return wholeExtreme(matrix(), Extreme::max, i, j);
}

template <std::floating_point T>
T MatrixReductions<T>::MaxAbs(int* i, int* j) const {
    return wholeExtreme(matrix(), Extreme::maxAbs, i, j);
}

template <std::floating_point T>
T MatrixReductions<T>::Min(int* i, int* j) const {
    return wholeExtreme(matrix(), Extreme::min, i, j);
}

template <std::floating_point T>
T MatrixReductions<T>::MinAbs(int* i, int* j) const {
    return wholeExtreme(matrix(), Extreme::minAbs, i, j);
}

// One row or column

template <std::floating_point T>
T MatrixReductions<T>::RowMax(int i, int* j) const {
    return lineExtreme(rowOf(matrix(), i, "RowMax"), Extreme::max, j);
}

template <std::floating_point T>
T MatrixReductions<T>::RowMaxAbs(int i, int* j) const {
    return lineExtreme(rowOf(matrix(), i, "RowMaxAbs"), Extreme::maxAbs, j);
}

template <std::floating_point T>
T MatrixReductions<T>::RowMin(int i, int* j) const {
    return lineExtreme(rowOf(matrix(), i, "RowMin"), Extreme::min, j);
}

template <std::floating_point T>
T MatrixReductions<T>::RowMinAbs(int i, int* j) const {
    return lineExtreme(rowOf(matrix(), i, "RowMinAbs"), Extreme::minAbs, j);
}

template <std::floating_point T>
T MatrixReductions<T>::ColumnMax(int j, int* i) const {
    return lineExtreme(columnOf(matrix(), j, "ColumnMax"), Extreme::max, i);
}

template <std::floating_point T>
T MatrixReductions<T>::ColumnMaxAbs(int j, int* i) const {
    return lineExtreme(columnOf(matrix(), j, "ColumnMaxAbs"), Extreme::maxAbs, i);
}

template <std::floating_point T>
T MatrixReductions<T>::ColumnMin(int j, int* i) const {
    return lineExtreme(columnOf(matrix(), j, "ColumnMin"), Extreme::min, i);
}

template <std::floating_point T>
T MatrixReductions<T>::ColumnMinAbs(int j, int* i) const {
    return lineExtreme(columnOf(matrix(), j, "ColumnMinAbs"), Extreme::minAbs, i);
}

// Every row or column

template <std::floating_point T>
void MatrixReductions<T>::GetRowsMax(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), true, Extreme::max, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsMaxAbs(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), true, Extreme::maxAbs, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsMin(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), true, Extreme::min, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsMinAbs(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), true, Extreme::minAbs, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsMax(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), false, Extreme::max, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsMaxAbs(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), false, Extreme::maxAbs, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsMin(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), false, Extreme::min, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsMinAbs(Vector* values, OrvVectorInt* positions) const {
    everyExtreme(matrix(), false, Extreme::minAbs, values, positions);
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsNorm2(Vector* v) const {
    const DenseMatrix<T>& A = matrix();
    ChangeDimensions(A.numRows(), v);
    for (int i = 1; i <= A.numRows(); ++i) {
        (*v)[i] = narrowTo<T>(SqrtSumSqr(A.numColumns(), A.rowAt(i - 1).data()));
    }
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsNorm2(Vector* v) const {
    const DenseMatrix<T>& A = matrix();
    ChangeDimensions(A.numColumns(), v);
    Vector column;
    for (int j = 1; j <= A.numColumns(); ++j) {
        A.GetColumn(j, &column);
        (*v)[j] = narrowTo<T>(column.Norm2());
    }
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsSum(Vector* v) const {
    everySum(
        matrix(), true, [](T x) { return double{x}; }, v);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsSum(Vector* v) const {
    everySum(
        matrix(), false, [](T x) { return double{x}; }, v);
}

template <std::floating_point T>
void MatrixReductions<T>::GetRowsNorm1(Vector* v) const {
    everySum(
        matrix(), true, [](T x) { return std::abs(double{x}); }, v);
}

template <std::floating_point T>
void MatrixReductions<T>::GetColumnsNorm1(Vector* v) const {
    everySum(
        matrix(), false, [](T x) { return std::abs(double{x}); }, v);
}

// Normalisation and centring

template <std::floating_point T>
double MatrixReductions<T>::NormalizeRow(int i) {
    rowOf(matrix(), i, "NormalizeRow");
    Vector row = matrix().GetRow(i);
    const double norm = Normalize(&row);
    matrix().SetRow(i, row);
    return norm;
}

template <std::floating_point T>
double MatrixReductions<T>::NormalizeColumn(int j) {
    columnOf(matrix(), j, "NormalizeColumn");
    Vector column = matrix().GetColumn(j);
    const double norm = Normalize(&column);
    matrix().SetColumn(j, column);
    return norm;
}

template <std::floating_point T>
double MatrixReductions<T>::CenterColumn(int j) {
    columnOf(matrix(), j, "NormalizeColumn");
    Vector column = matrix().GetColumn(j);
    const double mean = SubtractMean(&column);
    if (mean != 0) matrix().SetColumn(j, column);
    return mean;
}

template <std::floating_point T>
void MatrixReductions<T>::CenterAndNormalizeColumn(int j, T* mean, T* norm) {
    columnOf(matrix(), j, "NormalizeColumn");
    Vector column = matrix().GetColumn(j);
    SubtractMeanAndNormalize(&column, mean, norm);
    matrix().SetColumn(j, column);
}

template <class T>
void NormalizeRows(DenseMatrix<T>* A, RealVector<T>* norms) {
    RealVector<T> values(A->numRows());
    for (int i = 1; i <= A->numRows(); ++i) values[i] = narrowTo<T>(A->NormalizeRow(i));
    if (norms != nullptr) *norms = values;
}

template <class T>
void NormalizeColumns(DenseMatrix<T>* A, RealVector<T>* norms) {
    RealVector<T> values(A->numColumns());
    for (int j = 1; j <= A->numColumns(); ++j) values[j] = narrowTo<T>(A->NormalizeColumn(j));
    if (norms != nullptr) *norms = values;
}

template <class T>
void CenterColumns(DenseMatrix<T>* A, RealVector<T>* means) {
    RealVector<T> values(A->numColumns());
    for (int j = 1; j <= A->numColumns(); ++j) values[j] = narrowTo<T>(A->CenterColumn(j));
    if (means != nullptr) *means = values;
}

template <class T>
void CenterAndNormalizeColumns(DenseMatrix<T>* A, RealVector<T>* means, RealVector<T>* norms) {
    RealVector<T> centres(A->numColumns());
    RealVector<T> sizes(A->numColumns());
    for (int j = 1; j <= A->numColumns(); ++j) {
        A->CenterAndNormalizeColumn(j, &centres[j], &sizes[j]);
    }
    if (means != nullptr) *means = centres;
    if (norms != nullptr) *norms = sizes;
}

template class MatrixReductions<double>;
template class MatrixReductions<float>;

template void NormalizeRows(DenseMatrix<double>*, RealVector<double>*);
template void NormalizeColumns(DenseMatrix<double>*, RealVector<double>*);
template void CenterColumns(DenseMatrix<double>*, RealVector<double>*);
template void CenterAndNormalizeColumns(DenseMatrix<double>*, RealVector<double>*,
                                        RealVector<double>*);
template void NormalizeRows(DenseMatrix<float>*, RealVector<float>*);
template void NormalizeColumns(DenseMatrix<float>*, RealVector<float>*);
template void CenterColumns(DenseMatrix<float>*, RealVector<float>*);
template void CenterAndNormalizeColumns(DenseMatrix<float>*, RealVector<float>*,
                                        RealVector<float>*);

}  // namespace numlib
