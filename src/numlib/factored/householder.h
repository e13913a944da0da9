// Householder reflections, and the QR and LQ kernels built from them. Indices count from 0.
#pragma once

#include <span>

#include "numlib/containers/traits.h"
#include "numlib/factored/block.h"

namespace numlib {

/// Replaces x by the unit vector v for which I - 2 v v^T maps x to (d, 0, ... 0), and returns d.
/// A vector of zeros stays as it is.
template <class T>
T Householder(std::span<T> x);

/// A = A (I - 2 v v^T), on as many of the last columns as v has elements.
template <class T>
void ApplyHouseholderToRows(Block<T> A, std::span<const T> v);

/// A = (I - 2 v v^T) A, on as many of the last rows as v has elements.
template <class T>
void ApplyHouseholderToColumns(Block<T> A, std::span<const T> v);

/// The names of the single-precision kernels.
template <SinglePrecision T>
void HouseholderLeft(Block<T> A, std::span<const T> v) {
    ApplyHouseholderToColumns(A, v);
}
template <SinglePrecision T>
void HouseholderRight(Block<T> A, std::span<const T> v) {
    ApplyHouseholderToRows(A, v);
}

/// What becomes of a line that depends on the earlier ones. Either way it leaves its pivot
/// position to the next line, which thus keeps every element of the lines after it in play.
enum class DependentLine {
    /// QR: it holds its part of the triangle up to its pivot position and zeros from there on,
    /// but for a 1 at its own index: its reflection changes the sign of that element.
    changesASign,
    isSkipped,  ///< LQ: it gets no reflection, and stays as the earlier reflections left it
};

/// The LQ factorization of A is the QR factorization of A^T, so both are held in one form: `lines`
/// has a row for each row of A (LQ) or for each column (QR). Once factorized, a line holds its
/// part of the triangle T up to its pivot position, and from there on its reflection. The pivot
/// position of a line is the number of independent lines before it, so that the triangle's rows
/// are those of the independent lines, in order, and a dependent line adds none.
template <class T>
struct Reflections {
    Block<T> lines;
    std::span<T> diagonal;  ///< of the triangle; exactly 0 for a dependent line
    DependentLine dependent;

    /// Factorizes. A line is dependent when no more than `precision` times its Euclidean norm,
    /// stored in `norms`, divided by `divisor`, is left of it, or no more than `floor` times that
    /// norm. Returns whether any is.
    bool build(double precision, int divisor, std::span<T> norms, double floor = 0) const;

    /// The number of independent lines, and so of rows of the triangle.
    int rank() const;
    /// x = H_p ... H_1 x and x = H_1 ... H_p x
    void applyInOrder(std::span<T> x) const;
    void applyInReverse(std::span<T> x) const;
    /// The latter for every column of `A`.
    void applyInReverse(Block<T> A) const;

    /// The combination x of the lines that comes closest to w, 0 for the dependent ones. Past the
    /// first rank() elements, w is left holding the transformed residual.
    void leastSquares(std::span<T> w, std::span<T> x) const;
    /// The shortest x whose product with each independent line i is b[i].
    void minimumNorm(std::span<const T> b, std::span<T> x) const;

    /// An estimate for the triangle, which must be regular.
    double conditionNumber() const;

private:
    bool hasReflection(int line) const {
        return diagonal[line] != 0 || dependent == DependentLine::changesASign;
    }
    /// That of a line with a reflection, given its pivot position.
    std::span<T> reflection(int line, int pivot) const {
        return lines.row(line).subspan(diagonal[line] != 0 ? pivot : line);
    }
    /// Call visit(line, its pivot position, its reflection) for the lines that have one.
    template <class Visit>
    void forward(Visit visit) const;
    template <class Visit>
    void backward(Visit visit) const;
};

// The kernels of an m x n matrix A with their checks and notes: m >= n for QR, m <= n for LQ.

template <class T>
bool QRFactorization(const Reflections<T>& columns, double precision, std::span<T> columnNorms);
/// Least squares for A x = w.
template <class T>
void QRSolution(const Reflections<T>& columns, std::span<T> w, std::span<T> x);
/// Minimum norm for A^T x = b.
template <class T>
void QRTransposeSolution(const Reflections<T>& columns, std::span<const T> b, std::span<T> x);

template <class T>
bool LQFactorization(const Reflections<T>& rows, double precision, std::span<T> rowNorms);
/// Minimum norm for A x = b.
template <class T>
void LQSolution(const Reflections<T>& rows, std::span<const T> b, std::span<T> x);
/// Least squares for A^T x = w.
template <class T>
void LQTransposeSolution(const Reflections<T>& rows, std::span<T> w, std::span<T> x);

}  // namespace numlib
