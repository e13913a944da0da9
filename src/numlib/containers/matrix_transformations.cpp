// Balancing, equilibration and Hessenberg reduction of square matrices; grids and distances of
// points held as the rows of a matrix.
#include "numlib/containers/matrix_transformations.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_vector.h"
#include "numlib/containers/ordering.h"
#include "numlib/core/constants.h"
#include "numlib/core/scalar_functions.h"

namespace numlib {
namespace {

template <class T>
void requireSquare(const DenseMatrix<T>& A, const char* label) {
    if (A.isSquare()) return;
    OrvFatalError("numRows != numColumns %s%s%s%s", DenseMatrix<T>::Traits::classText,
                  reason::indexOutOfRange, kind::function, label);
}

/// The powers 2^1 .. 2^1000 and their inverses, for equilibration.
struct PowersOfTwo {
    static constexpr int count = 1000;
    std::vector<double> up;    ///< ascending
    std::vector<double> down;  ///< descending

    PowersOfTwo() {
        for (int k = 1; k <= count; ++k) {
            up.push_back(OrvPowInt(2.0, k));
            down.push_back(1 / up.back());
        }
    }

    /// The power of 2 that brings a sum s of magnitudes into [0.5, 2]: into (1, 2] from above,
    /// into [0.5, 1) from below; 2^1000 for 0, and 1 for a sum that is not a number.
    double scaleFor(double s) const {
        if (s > 2) {
            const auto below = std::ranges::lower_bound(up, s) - up.begin();
            return down[below - 1];
        }
        if (s >= 0.5) return 1;
        // The number of inverse powers above s.
        const auto above = std::ranges::lower_bound(down, s, std::greater()) - down.begin();
        return above == 0 ? 1 : up[above - 1];
    }
};

template <class T>
double distanceBetween(std::span<const T> a, std::span<const T> b) {
    std::vector<T> difference(a.size());
    for (size_t k = 0; k < a.size(); ++k) difference[k] = narrowTo<T>(double{a[k]} - b[k]);
    return difference.empty() ? 0
                              : SqrtSumSqr(static_cast<int>(difference.size()), difference.data());
}

}  // namespace

template <std::floating_point T>
DenseMatrix<T>& MatrixTransformations<T>::matrix() {
    return static_cast<DenseMatrix<T>&>(*this);
}

template <std::floating_point T>
void MatrixTransformations<T>::Balance(Vector* rowScale, Vector* columnScale) {
    DenseMatrix<T>& A = matrix();
    requireSquare(A, "Balance");
    const int n = A.numRows();
    ChangeDimensions(n, rowScale);
    ChangeDimensions(n, columnScale);
    *rowScale = 1.0;
    *columnScale = 1.0;
    constexpr double radix = 2;
    constexpr double square = radix * radix;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 1; i <= n; ++i) {
            double r = 0;
            double c = 0;
            for (int j = 1; j <= n; ++j) {
                if (j == i) continue;
                r += std::abs(A(i, j));
                c += std::abs(A(j, i));
            }
            // Nothing to balance against, or sums that are not numbers (which would never settle).
            if (r == 0 || c == 0 || !std::isfinite(r + c)) continue;
            double f = 1;
            double g = c;
            while (g < r / radix) {
                f *= radix;
                g *= square;
            }
            while (g > r * radix && std::isfinite(g)) {
                f /= radix;
                g /= square;
            }
            if ((g + r) / f >= 0.95 * (c + r)) continue;
            changed = true;
            (*rowScale)[i] = narrowTo<T>((*rowScale)[i] / f);
            (*columnScale)[i] = narrowTo<T>((*columnScale)[i] * f);
            for (int j = 1; j <= n; ++j) A(i, j) = narrowTo<T>(A(i, j) / f);
            for (int j = 1; j <= n; ++j) A(j, i) = narrowTo<T>(A(j, i) * f);
        }
    }
}

template <std::floating_point T>
void MatrixTransformations<T>::Equilibrate(Vector* rowScale,
                                           Vector* columnScale) requires std::same_as<T, double> {
    DenseMatrix<T>& A = matrix();
    requireSquare(A, "Balance");
    static const PowersOfTwo powers;
    const int n = A.numRows();
    ChangeDimensions(n, rowScale);
    ChangeDimensions(n, columnScale);
    A.GetRowsNorm1(rowScale);
    for (T& scale : rowScale->elements()) scale = powers.scaleFor(scale);
    A.ScaleRows(*rowScale);
    A.GetColumnsNorm1(columnScale);
    for (T& scale : columnScale->elements()) scale = powers.scaleFor(scale);
    A.ScaleColumns(*columnScale);
}

template <class T>
void HessenbergByElimination(DenseMatrix<T>* A) {
    requireSquare(*A, "HessenbergByElimination");
    const int n = A->numRows();
    DenseMatrix<T>& a = *A;
    for (int m = 2; m < n; ++m) {
        double x = 0;
        int p = m;
        for (int j = m; j <= n; ++j) {
            if (std::abs(a(j, m - 1)) > std::abs(x)) {
                x = a(j, m - 1);
                p = j;
            }
        }
        if (p != m) {
            for (int l = m - 1; l <= n; ++l) std::swap(a(p, l), a(m, l));
            for (int l = 1; l <= n; ++l) std::swap(a(l, p), a(l, m));
        }
        if (x == 0) continue;
        for (int k = m + 1; k <= n; ++k) {
            double y = a(k, m - 1);
            if (y == 0) continue;
            y /= x;
            a(k, m - 1) = narrowTo<T>(y);
            for (int l = m; l <= n; ++l) a(k, l) = narrowTo<T>(a(k, l) - y * a(m, l));
            for (int l = 1; l <= n; ++l) a(l, m) = narrowTo<T>(a(l, m) + y * a(l, k));
        }
    }
    for (int j = 3; j <= n; ++j) {
        for (int k = 1; k <= j - 2; ++k) a(j, k) = 0;
    }
}

template <class T>
void GetPointsInMultiGrid(const OrvVectorInt& numPoints, const RealVector<T>& xMin,
                          const RealVector<T>& xMax, DenseMatrix<T>* X) {
    const char* label = "GetPointsInMultiGrid";
    if (numPoints.Size() == 0 || numPoints.Min() < 2) {
        OrvFatalError("The number of points for each axis must be greater than 1");
    }
    const int d = numPoints.Size();
    std::int64_t count = 1;
    bool tooMany = false;
    for (const int points : numPoints.elements()) {
        count *= points;
        tooMany = tooMany || count * d > INT_MAX - 1;
        if (tooMany) break;
    }
    if (xMin.Size() != d || xMax.Size() != d || tooMany) {
        if constexpr (std::same_as<T, float>) {
            OrvFatalError("%s%s%s", reason::dimensionCheck, kind::function, label);
        } else {
            fail(DenseMatrix<T>::Traits::classText, reason::dimensionCheck, kind::function, label);
        }
    }
    const int N = static_cast<int>(count);
    std::vector<double> step(d);
    for (int k = 0; k < d; ++k)
        step[k] = (double{xMax[k + 1]} - xMin[k + 1]) / (numPoints[k + 1] - 1);
    ChangeDimensions(N, d, X);
    std::vector<int> index(d, 0);  // from 0, the first axis fastest
    for (int p = 0; p < N; ++p) {
        const std::span<T> row = X->rowAt(p);
        for (int k = 0; k < d; ++k) row[k] = narrowTo<T>(xMin[k + 1] + index[k] * step[k]);
        for (int k = 0; k < d && ++index[k] == numPoints[k + 1]; ++k) index[k] = 0;
    }
}

template <class T>
void GetNewPointMinimumDistanceFromExistingPoints(const RealVector<T>& x, const DenseMatrix<T>& P,
                                                  T* distance, int* nearest) {
    if (x.Size() != P.numColumns() || P.numRows() == 0) {
        fail(DenseMatrix<T>::Traits::classText, reason::dimensionCheck, kind::function,
             "GetNewPointMinimumDistanceFromExistingPoints");
    }
    double best = 0;
    int row = 0;
    for (int i = 0; i < P.numRows(); ++i) {
        const double d = distanceBetween(x.elements(), P.rowAt(i));
        if (i == 0 || d < best) {
            best = d;
            row = i + 1;
        }
    }
    *distance = narrowTo<T>(best);
    if (nearest != nullptr) *nearest = row;
}

template <class T>
void GetNewPointsMinimumDistanceFromExistingPoints(const DenseMatrix<T>& X, const DenseMatrix<T>& P,
                                                   RealVector<T>* distance, OrvVectorInt* order,
                                                   OrvVectorInt* nearest) {
    if (X.numRows() == 0) return;
    if (X.numColumns() != P.numColumns() || P.numRows() == 0) {
        fail(DenseMatrix<T>::Traits::classText, reason::dimensionCheck, kind::function,
             "GetNewPointsMinimumDistanceFromExistingPoints");
    }
    ChangeDimensions(X.numRows(), distance);
    ChangeDimensions(X.numRows(), nearest);
    for (int i = 1; i <= X.numRows(); ++i) {
        GetNewPointMinimumDistanceFromExistingPoints(X.GetRow(i), P, &(*distance)[i],
                                                     &(*nearest)[i]);
    }
    RealVector<T> sorted = *distance;
    Sort(&sorted, order);
    Reorder(nearest, *order);
}

template <class T>
double MaximumDistanceBetweenRows(const DenseMatrix<T>& A, int* i, int* j) {
    *i = 1;
    *j = 1;
    double largest = 0;
    for (int k = 0; k < A.numRows(); ++k) {
        for (int l = k + 1; l < A.numRows(); ++l) {
            const double d = distanceBetween(A.rowAt(k), A.rowAt(l));
            if (d > largest) {
                largest = d;
                *i = k + 1;
                *j = l + 1;
            }
        }
    }
    return largest;
}

template class MatrixTransformations<double>;
template class MatrixTransformations<float>;

template void HessenbergByElimination(DenseMatrix<double>*);
template void HessenbergByElimination(DenseMatrix<float>*);
template void GetPointsInMultiGrid(const OrvVectorInt&, const RealVector<double>&,
                                   const RealVector<double>&, DenseMatrix<double>*);
template void GetPointsInMultiGrid(const OrvVectorInt&, const RealVector<float>&,
                                   const RealVector<float>&, DenseMatrix<float>*);
template void GetNewPointMinimumDistanceFromExistingPoints(const RealVector<double>&,
                                                           const DenseMatrix<double>&, double*,
                                                           int*);
template void GetNewPointMinimumDistanceFromExistingPoints(const RealVector<float>&,
                                                           const DenseMatrix<float>&, float*, int*);
template void GetNewPointsMinimumDistanceFromExistingPoints(const DenseMatrix<double>&,
                                                            const DenseMatrix<double>&,
                                                            RealVector<double>*, OrvVectorInt*,
                                                            OrvVectorInt*);
template void GetNewPointsMinimumDistanceFromExistingPoints(const DenseMatrix<float>&,
                                                            const DenseMatrix<float>&,
                                                            RealVector<float>*, OrvVectorInt*,
                                                            OrvVectorInt*);
template double MaximumDistanceBetweenRows(const DenseMatrix<double>&, int*, int*);
template double MaximumDistanceBetweenRows(const DenseMatrix<float>&, int*, int*);

}  // namespace numlib
