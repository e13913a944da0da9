// Transformations of a square matrix that prepare eigenvalue computations (balancing,
// equilibration, Hessenberg form), and the rows of a matrix taken as points: grids and distances.
#pragma once

#include <concepts>

namespace numlib {

template <std::floating_point T>
class DenseMatrix;
template <std::floating_point T>
class RealVector;
class OrvVectorInt;

/// The members of DenseMatrix<T> that scale it. Both need a square matrix.
template <std::floating_point T>
class MatrixTransformations {
public:
    using Vector = RealVector<T>;

    /// A similarity scaling by powers of 2, until no row and column pair improves: the new matrix
    /// is rowScale(i) A(i, j) columnScale(j), with rowScale(i) columnScale(i) = 1. A row or column
    /// whose off-diagonal elements are all 0 is left alone.
    void Balance(Vector* rowScale, Vector* columnScale);
    /// Rows, then columns, scaled by powers of 2 so that each sum of magnitudes lies in [0.5, 2];
    /// the new matrix is rowScale(i) A(i, j) columnScale(j). Double only.
    void Equilibrate(Vector* rowScale, Vector* columnScale) requires std::same_as<T, double>;

protected:
    MatrixTransformations() = default;
    ~MatrixTransformations() = default;

private:
    DenseMatrix<T>& matrix();
};

/// Replaces the square A by an upper Hessenberg matrix similar to it, by elimination with pivoting.
template <class T>
void HessenbergByElimination(DenseMatrix<T>* A);

/// X becomes the grid of numPoints(k) >= 2 equally spaced values along each axis k of the box
/// [xMin, xMax], one point per row, the first axis running fastest. Fatal for more than 2^31 - 2
/// elements.
template <class T>
void GetPointsInMultiGrid(const OrvVectorInt& numPoints, const RealVector<T>& xMin,
                          const RealVector<T>& xMax, DenseMatrix<T>* X);

/// The smallest Euclidean distance from x to a row of P (which needs one), and that row when
/// `nearest` is given.
template <class T>
void GetNewPointMinimumDistanceFromExistingPoints(const RealVector<T>& x, const DenseMatrix<T>& P,
                                                  T* distance, int* nearest = nullptr);

/// For every row of X its smallest distance to the rows of P; `order` ranks the rows of X by that
/// distance, and `nearest` holds their nearest rows of P in that ranking. Nothing happens when X
/// has no rows.
template <class T>
void GetNewPointsMinimumDistanceFromExistingPoints(const DenseMatrix<T>& X, const DenseMatrix<T>& P,
                                                   RealVector<T>* distance, OrvVectorInt* order,
                                                   OrvVectorInt* nearest);

/// The largest distance between two rows, and those rows (i < j, the first pair on ties); 0 with
/// i = j = 1 for fewer than two rows.
template <class T>
double MaximumDistanceBetweenRows(const DenseMatrix<T>& A, int* i, int* j);

/// The name of the single-precision class.
inline float GetMaximumDistanceBetweenPoints(const DenseMatrix<float>& A, int* i, int* j) {
    return static_cast<float>(MaximumDistanceBetweenRows(A, i, j));
}

}  // namespace numlib
