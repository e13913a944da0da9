// Fixtures of the sparse tests: random patterns with fixed seeds and their dense equivalents.
#pragma once

#include <random>
#include <string>

#include "numlib/library_checks.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// The precisions that the typed tests run in.
using SparsePrecisions = testing::Types<double, float>;

/// A matrix with about `perRow` elements in each row at random columns, values in [-1, 1], and,
/// with `withDiagonal`, a diagonal that dominates its row.
template <class T>
SparseMatrix<T> randomSparse(int rows, int columns, int perRow, unsigned seed,
                             bool withDiagonal = false) {
    std::minstd_rand generator(seed);
    std::uniform_int_distribution<int> column(1, columns);
    std::uniform_real_distribution<double> value(-1, 1);
    SparseMatrix<T> A(rows, columns);
    for (int i = 1; i <= rows; ++i) {
        for (int k = 0; k < perRow; ++k) A(i, column(generator)) = static_cast<T>(value(generator));
        if (withDiagonal && i <= columns) A(i, i) = static_cast<T>(perRow + 1);
    }
    return A;
}

template <class T>
DenseMatrix<T> denseOf(const SparseMatrix<T>& A) {
    DenseMatrix<T> D(A.numRows(), A.numColumns());
    for (int i = 1; i <= A.numRows(); ++i) {
        for (int j = 1; j <= A.numColumns(); ++j) D(i, j) = A.GetValue(i, j);
    }
    return D;
}

template <class T>
RealVector<T> randomVectorOf(int n, unsigned seed) {
    std::minstd_rand generator(seed);
    RealVector<T> v(n);
    for (int i = 1; i <= n; ++i) {
        v[i] = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
    }
    return v;
}

/// Builds a matrix from (row, column, value) triples.
template <class T>
SparseMatrix<T> sparseOf(int rows, int columns,
                         std::initializer_list<std::tuple<int, int, double>> elements) {
    SparseMatrix<T> A(rows, columns);
    for (const auto& [i, j, value] : elements) A.SetValue(i, j, value);
    return A;
}

/// The twins' ordered copies under their own names: by the Gauss ordering, or the diagonal one.
template <class T, class Target>
void orderedCopy(const SparseMatrix<T>& A, Target* D, OrvVectorInt* rows, OrvVectorInt* columns) {
    constexpr bool sparse = std::same_as<Target, SparseMatrix<T>>;
    if constexpr (std::same_as<T, double> && sparse) {
        A.CopyToOrderedOrvMatrixDoubleSparse(D, rows, columns);
    } else if constexpr (std::same_as<T, double>) {
        A.CopyToOrderedOrvMatrixDouble(D, rows, columns);
    } else if constexpr (sparse) {
        A.CopyToOrderedOrvMatrixSparse(D, rows, columns);
    } else {
        A.CopyToOrderedOrvMatrix(D, rows, columns);
    }
}

template <class T, class Target>
void diagonalOrderedCopy(const SparseMatrix<T>& A, Target* D, OrvVectorInt* rows,
                         OrvVectorInt* columns) {
    constexpr bool sparse = std::same_as<Target, SparseMatrix<T>>;
    if constexpr (std::same_as<T, double> && sparse) {
        A.CopyToDiagonalOrderedOrvMatrixDoubleSparse(D, rows, columns);
    } else if constexpr (std::same_as<T, double>) {
        A.CopyToDiagonalOrderedOrvMatrixDouble(D, rows, columns);
    } else if constexpr (sparse) {
        A.CopyToSymmetricOrderedOrvMatrixSparse(D, rows, columns);
    } else {
        A.CopyToSymmetricOrderedOrvMatrix(D, rows, columns);
    }
}

// The members that the twins name differently, called under either name.

template <class T>
void removeSmall(SparseMatrix<T>* A, double eps) {
    if constexpr (std::same_as<T, double>) {
        A->RemoveSmallElements(eps);
    } else {
        A->CleanSmallElements(static_cast<float>(eps));
    }
}

template <class T>
void solveLeftUnit(const SparseMatrix<T>& A, RealVector<T>* x) {
    if constexpr (std::same_as<T, double>) {
        A.SolveLeftUnit(x);
    } else {
        A.SolveUnitLeft(x);
    }
}

template <class T>
void transposeSolveUnit(const SparseMatrix<T>& A, RealVector<T>* x, bool right) {
    if constexpr (std::same_as<T, double>) {
        right ? A.TransposeSolveRightUnit(x) : A.TransposeSolveLeftUnit(x);
    } else {
        right ? A.TransposeSolveUnitRight(x) : A.TransposeSolveUnitLeft(x);
    }
}

template <class T>
void outsideBands(const SparseMatrix<T>& A, int* below, int* above, OrvVectorInt* belowBand,
                  OrvVectorInt* aboveBand) {
    if constexpr (std::same_as<T, double>) {
        A.CountElementsOutsideBands(below, above, belowBand, aboveBand);
    } else {
        A.GetOutOfBandProfile(below, above, belowBand, aboveBand);
    }
}

template <class T>
void rowsSumAbs(const SparseMatrix<T>& A, RealVector<T>* v) {
    if constexpr (std::same_as<T, double>) {
        A.GetRowsSumAbs(v);
    } else {
        A.GetRowsNorm1(v);
    }
}

/// The largest difference between a sparse and a dense matrix of equal shape.
template <class T>
double largestDifference(const SparseMatrix<T>& A, const DenseMatrix<T>& D) {
    EXPECT_EQ(A.numRows(), D.numRows());
    EXPECT_EQ(A.numColumns(), D.numColumns());
    double largest = 0;
    for (int i = 1; i <= D.numRows(); ++i) {
        for (int j = 1; j <= D.numColumns(); ++j) {
            largest = std::max(largest, std::abs(static_cast<double>(A.GetValue(i, j)) - D(i, j)));
        }
    }
    return largest;
}

template <class T>
std::string sparseError(const std::string& why, const std::string& where,
                        const std::string& label) {
    return SparseTraits<T>::classText + why + where + label;
}

/// The tolerance for results of about unit size, in units of the type's epsilon.
template <class T>
constexpr double tolerance(double epsilons) {
    return epsilons * (std::same_as<T, float> ? 1.1920928955078125e-07 : 2.220446049250313e-16);
}

}  // namespace numlib
