// Reductions of a dense matrix: norms, sums, extreme elements with their positions, the condition
// number, and the normalisation and centring of rows and columns.
#pragma once

#include <concepts>

namespace numlib {

template <std::floating_point T>
class DenseMatrix;
template <std::floating_point T>
class RealVector;
class OrvVectorInt;

/// The members of DenseMatrix<T> that reduce it. Extremes take the first of equal values in row
/// order, and write their position through the pointers that are given; on an empty matrix they
/// give 0 and leave the positions alone. A row or column outside the matrix is fatal.
template <std::floating_point T>
class MatrixReductions {
public:
    using Vector = RealVector<T>;

    /// The largest row sum, column sum, of magnitudes; 0 for an empty matrix.
    double NormI() const;
    double Norm1() const;
    /// The Frobenius norm; fatal for an empty matrix.
    double NormF() const;
    /// The largest magnitude times the larger dimension.
    double NormBound() const;
    double GetSumElements() const;
    double GetSumAbsElements() const;
    /// The largest over the smallest singular value; 0 for an empty matrix. Double only.
    double ConditionNumber() const requires std::same_as<T, double>;
    /// The 2-norm, the largest singular value; 0 for an empty matrix. Single precision only.
    double Norm2() const requires std::same_as<T, float>;

    T Max(int* i = nullptr, int* j = nullptr) const;
    T MaxAbs(int* i = nullptr, int* j = nullptr) const;
    T Min(int* i = nullptr, int* j = nullptr) const;
    T MinAbs(int* i = nullptr, int* j = nullptr) const;

    T RowMax(int i, int* j = nullptr) const;
    T RowMaxAbs(int i, int* j = nullptr) const;
    T RowMin(int i, int* j = nullptr) const;
    T RowMinAbs(int i, int* j = nullptr) const;
    T ColumnMax(int j, int* i = nullptr) const;
    T ColumnMaxAbs(int j, int* i = nullptr) const;
    T ColumnMin(int j, int* i = nullptr) const;
    T ColumnMinAbs(int j, int* i = nullptr) const;

    /// Per row (column) the extreme and the column (row) where it stands.
    void GetRowsMax(Vector* values, OrvVectorInt* positions) const;
    void GetRowsMaxAbs(Vector* values, OrvVectorInt* positions) const;
    void GetRowsMin(Vector* values, OrvVectorInt* positions) const;
    void GetRowsMinAbs(Vector* values, OrvVectorInt* positions) const;
    void GetColumnsMax(Vector* values, OrvVectorInt* positions) const;
    void GetColumnsMaxAbs(Vector* values, OrvVectorInt* positions) const;
    void GetColumnsMin(Vector* values, OrvVectorInt* positions) const;
    void GetColumnsMinAbs(Vector* values, OrvVectorInt* positions) const;

    void GetRowsNorm2(Vector* v) const;
    void GetColumnsNorm2(Vector* v) const;
    void GetRowsSum(Vector* v) const;
    void GetColumnsSum(Vector* v) const;
    void GetRowsNorm1(Vector* v) const;
    void GetColumnsNorm1(Vector* v) const;

    /// Divides row i (column j) by its Euclidean norm, unless that is 0, and returns the norm.
    double NormalizeRow(int i);
    double NormalizeColumn(int j);
    /// Subtracts the mean of column j, and returns it.
    double CenterColumn(int j);
    /// Centres column j, then divides it by the norm of the centred column.
    void CenterAndNormalizeColumn(int j, T* mean, T* norm);

    // The names of the single-precision class.
    double NormEstimate() const requires std::same_as<T, float> { return NormBound(); }
    T MaxRow(int i, int* j = nullptr) const requires std::same_as<T, float> { return RowMax(i, j); }
    T MaxAbsRow(int i, int* j = nullptr) const requires std::same_as<T, float> {
        return RowMaxAbs(i, j);
    }
    T MinRow(int i, int* j = nullptr) const requires std::same_as<T, float> { return RowMin(i, j); }
    T MinAbsRow(int i, int* j = nullptr) const requires std::same_as<T, float> {
        return RowMinAbs(i, j);
    }
    T MaxColumn(int j, int* i = nullptr) const requires std::same_as<T, float> {
        return ColumnMax(j, i);
    }
    T MaxAbsColumn(int j, int* i = nullptr) const requires std::same_as<T, float> {
        return ColumnMaxAbs(j, i);
    }
    T MinColumn(int j, int* i = nullptr) const requires std::same_as<T, float> {
        return ColumnMin(j, i);
    }
    T MinAbsColumn(int j, int* i = nullptr) const requires std::same_as<T, float> {
        return ColumnMinAbs(j, i);
    }
    void MaxRows(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetRowsMax(values, positions);
    }
    void MaxAbsRows(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetRowsMaxAbs(values, positions);
    }
    void MinRows(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetRowsMin(values, positions);
    }
    void MinAbsRows(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetRowsMinAbs(values, positions);
    }
    void MaxColumns(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetColumnsMax(values, positions);
    }
    void MaxAbsColumns(Vector* values,
                       OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetColumnsMaxAbs(values, positions);
    }
    void MinColumns(Vector* values, OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetColumnsMin(values, positions);
    }
    void MinAbsColumns(Vector* values,
                       OrvVectorInt* positions) const requires std::same_as<T, float> {
        GetColumnsMinAbs(values, positions);
    }
    void GetRowsSumAbs(Vector* v) const requires std::same_as<T, float> { GetRowsNorm1(v); }
    void GetColumnsSumAbs(Vector* v) const requires std::same_as<T, float> { GetColumnsNorm1(v); }
    void NormalizeColumn(int j, T* mean, T* norm) requires std::same_as<T, float> {
        CenterAndNormalizeColumn(j, mean, norm);
    }

protected:
    MatrixReductions() = default;
    ~MatrixReductions() = default;

private:
    const DenseMatrix<T>& matrix() const;
    DenseMatrix<T>& matrix();
};

// Every row or column at once; the vectors are resized and receive what each had before.

template <class T>
void NormalizeRows(DenseMatrix<T>* A, RealVector<T>* norms = nullptr);
template <class T>
void NormalizeColumns(DenseMatrix<T>* A, RealVector<T>* norms = nullptr);
template <class T>
void CenterColumns(DenseMatrix<T>* A, RealVector<T>* means = nullptr);
template <class T>
void CenterAndNormalizeColumns(DenseMatrix<T>* A, RealVector<T>* means = nullptr,
                               RealVector<T>* norms = nullptr);

/// The name of the single-precision class.
inline void NormalizeColumns(DenseMatrix<float>* A, RealVector<float>* means,
                             RealVector<float>* norms) {
    CenterAndNormalizeColumns(A, means, norms);
}

}  // namespace numlib
