// Householder reflections, and the QR and LQ kernels.
#include "numlib/factored/householder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/core/array_kernels.h"
#include "numlib/core/constants.h"
#include "numlib/core/errors.h"
#include "numlib/factored/growing_solution.h"
#include "numlib/factored/traits.h"

namespace numlib {
namespace {

template <class T>
Block<T> asRow(std::span<T> x) {
    return {x.data(), 1, static_cast<int>(x.size())};
}

template <class T>
double euclideanNorm(std::span<T> x) {
    return SqrtSumSqr(static_cast<int>(x.size()), x.data());
}

/// y -= factor x, over the length of x.
template <class T>
void subtractMultiple(double factor, std::span<const T> x, T* y) {
    for (size_t i = 0; i < x.size(); ++i) y[i] = narrowTo<T>(y[i] - factor * x[i]);
}

template <class T>
void requireShape(const Reflections<T>& factors, const char* message) {
    if (factors.lines.rows > factors.lines.columns) OrvFatalError("%s", message);
}

/// Prints the note, whose format takes the line's number, for every dependent line.
template <class T>
void noteDependentLines(const Reflections<T>& factors, const char* note) {
    for (int i = 0; i < factors.lines.rows; ++i) {
        if (factors.diagonal[i] == 0) OrvPrintIfEnabled(note, i + 1);
    }
}

}  // namespace

template <class T>
T Householder(std::span<T> x) {
    if (x.empty()) OrvFatalError("%s Householder", reason::dimensionCheck);
    const double norm = euclideanNorm(x);
    if (norm == 0) return 0;
    const double image = x[0] >= 0 ? -norm : norm;  // away from x[0], so nothing cancels
    const double head = std::sqrt(0.5 * (std::abs(x[0]) / norm + 1));
    OrvArrayDivision(static_cast<int>(x.size()), x.data(), -2 * image * head);
    x[0] = static_cast<T>(head);
    return static_cast<T>(image);
}

template <class T>
void ApplyHouseholderToRows(Block<T> A, std::span<const T> v) {
    for (int i = 0; i < A.rows; ++i) {
        T* tail = A.row(i).last(v.size()).data();
        subtractMultiple(2 * OrvArrayDot(static_cast<int>(v.size()), v.data(), tail), v, tail);
    }
}

template <class T>
void ApplyHouseholderToColumns(Block<T> A, std::span<const T> v) {
    const int top = A.rows - static_cast<int>(v.size());
    std::vector<double> sums(A.columns);
    for (int i = top; i < A.rows; ++i) {
        for (int j = 0; j < A.columns; ++j) sums[j] += double{v[i - top]} * A(i, j);
    }
    for (int i = top; i < A.rows; ++i) {
        for (int j = 0; j < A.columns; ++j) {
            A(i, j) = narrowTo<T>(A(i, j) - 2 * sums[j] * v[i - top]);
        }
    }
}

template <class T>
template <class Visit>
void Reflections<T>::forward(Visit visit) const {
    for (int i = 0, pivot = 0; i < lines.rows; ++i) {
        if (hasReflection(i)) visit(i, pivot, std::span<const T>(reflection(i, pivot)));
        pivot += diagonal[i] != 0;
    }
}

template <class T>
template <class Visit>
void Reflections<T>::backward(Visit visit) const {
    for (int i = lines.rows - 1, pivot = rank(); i >= 0; --i) {
        pivot -= diagonal[i] != 0;
        if (hasReflection(i)) visit(i, pivot, std::span<const T>(reflection(i, pivot)));
    }
}

template <class T>
bool Reflections<T>::build(double precision, int divisor, std::span<T> norms, double floor) const {
    for (int i = 0; i < lines.rows; ++i) norms[i] = static_cast<T>(euclideanNorm(lines.row(i)));
    bool anyDependent = false;
    for (int i = 0, pivot = 0; i < lines.rows; ++i) {
        const std::span<T> rest = lines.row(i).subspan(pivot);
        // Where the floor is below precision / divisor the bound is the quotient as it stands.
        const double bound = std::max(precision * norms[i] / divisor, floor * norms[i]);
        if (norms[i] != 0 && euclideanNorm(rest) > bound) {
            diagonal[i] = Householder(rest);
        } else {
            diagonal[i] = 0;
            anyDependent = true;
            if (dependent == DependentLine::isSkipped) continue;
            std::ranges::fill(rest, T{0});
            lines(i, i) = 1;
        }
        ApplyHouseholderToRows<T>(lines.part(i + 1, 0, lines.rows - i - 1, lines.columns),
                                  reflection(i, pivot));
        pivot += diagonal[i] != 0;
    }
    return anyDependent;
}

template <class T>
int Reflections<T>::rank() const {
    return static_cast<int>(std::ranges::count_if(diagonal, [](T d) { return d != 0; }));
}

template <class T>
void Reflections<T>::applyInOrder(std::span<T> x) const {
    forward([&](int, int, std::span<const T> v) { ApplyHouseholderToRows(asRow(x), v); });
}

template <class T>
void Reflections<T>::applyInReverse(std::span<T> x) const {
    backward([&](int, int, std::span<const T> v) { ApplyHouseholderToRows(asRow(x), v); });
}

template <class T>
void Reflections<T>::applyInReverse(Block<T> A) const {
    backward([&](int, int, std::span<const T> v) { ApplyHouseholderToColumns(A, v); });
}

template <class T>
void Reflections<T>::leastSquares(std::span<T> w, std::span<T> x) const {
    applyInOrder(w);
    std::ranges::fill(x, T{0});
    // The sums of the substitution are kept in double, and each x[i] is narrowed once.
    std::vector<double> sums(w.begin(), w.begin() + rank());
    backward([&](int i, int pivot, std::span<const T>) {
        if (diagonal[i] == 0) return;
        x[i] = narrowTo<T>(sums[pivot] / diagonal[i]);
        const std::span<const T> line = lines.row(i).first(pivot);
        for (int k = 0; k < pivot; ++k) sums[k] -= double{x[i]} * line[k];
    });
    std::ranges::transform(sums, w.begin(), narrowTo<T>);
}

template <class T>
void Reflections<T>::minimumNorm(std::span<const T> b, std::span<T> x) const {
    std::ranges::fill(x, T{0});
    forward([&](int i, int pivot, std::span<const T>) {
        if (diagonal[i] == 0) return;
        x[pivot] = narrowTo<T>((b[i] - OrvArrayDot(pivot, &lines(i, 0), x.data())) / diagonal[i]);
    });
    applyInReverse(x);
}

template <class T>
double Reflections<T>::conditionNumber() const {
    const int n = lines.rows;
    const auto upper = [this](int k, int j) { return k == j ? diagonal[k] : lines(j, k); };
    double norm = 0;
    for (int j = 0; j < n; ++j) {
        double columnSum = 0;
        for (int k = 0; k <= j; ++k) columnSum += std::abs(upper(k, j));
        norm = std::max(norm, columnSum);
    }
    std::vector<double> x = growingSolution(n, upper);
    const double before = sumOfMagnitudes(x);
    for (int j = n - 1; j >= 0; --j) {
        x[j] /= diagonal[j];
        for (int k = 0; k < j; ++k) x[k] -= x[j] * lines(j, k);
    }
    return norm * sumOfMagnitudes(x) / before;
}

template <class T>
bool QRFactorization(const Reflections<T>& columns, double precision, std::span<T> columnNorms) {
    requireShape(columns, FactoredTraits<T>::qrShapeError);
    const bool singular = columns.build(precision, 1, columnNorms);
    noteDependentLines(columns, FactoredTraits<T>::dependentColumnNote);
    return singular;
}

template <class T>
void QRSolution(const Reflections<T>& columns, std::span<T> w, std::span<T> x) {
    requireShape(columns, "rows < columns in QRSolution");
    columns.leastSquares(w, x);
    for (int j = columns.lines.rows; j >= 1; --j) {
        if (columns.diagonal[j - 1] != 0) continue;
        OrvPrintIfEnabled("\nSingular matrix in QRSolution! for variable %d", j);
    }
}

template <class T>
void QRTransposeSolution(const Reflections<T>& columns, std::span<const T> b, std::span<T> x) {
    requireShape(columns, "rows < columns in QRTransposeSolution");
    columns.minimumNorm(b, x);
    noteDependentLines(columns, FactoredTraits<T>::qrTransposeNote);
}

template <class T>
bool LQFactorization(const Reflections<T>& rows, double precision, std::span<T> rowNorms) {
    requireShape(rows, FactoredTraits<T>::lqShapeError);
    const bool singular = rows.build(precision, std::max(rows.lines.columns, 1), rowNorms,
                                     FactoredTraits<T>::lqRemainderFloor);
    noteDependentLines(rows, "\nSingular matrix in LQFactorization for row %d");
    return singular;
}

template <class T>
void LQSolution(const Reflections<T>& rows, std::span<const T> b, std::span<T> x) {
    requireShape(rows, "rows > columns in LQSolution");
    rows.minimumNorm(b, x);
}

template <class T>
void LQTransposeSolution(const Reflections<T>& rows, std::span<T> w, std::span<T> x) {
    requireShape(rows, "rows > columns in LQTransposeSolution");
    rows.leastSquares(w, x);
}

using In = std::span<const double>;
using Out = std::span<double>;
template struct Reflections<double>;
template double Householder(Out);
template void ApplyHouseholderToRows(Block<double>, In);
template void ApplyHouseholderToColumns(Block<double>, In);
template bool QRFactorization(const Reflections<double>&, double, Out);
template void QRSolution(const Reflections<double>&, Out, Out);
template void QRTransposeSolution(const Reflections<double>&, In, Out);
template bool LQFactorization(const Reflections<double>&, double, Out);
template void LQSolution(const Reflections<double>&, In, Out);
template void LQTransposeSolution(const Reflections<double>&, Out, Out);

using FloatIn = std::span<const float>;
using FloatOut = std::span<float>;
template struct Reflections<float>;
template float Householder(FloatOut);
template void ApplyHouseholderToRows(Block<float>, FloatIn);
template void ApplyHouseholderToColumns(Block<float>, FloatIn);
template bool QRFactorization(const Reflections<float>&, double, FloatOut);
template void QRSolution(const Reflections<float>&, FloatOut, FloatOut);
template void QRTransposeSolution(const Reflections<float>&, FloatIn, FloatOut);
template bool LQFactorization(const Reflections<float>&, double, FloatOut);
template void LQSolution(const Reflections<float>&, FloatIn, FloatOut);
template void LQTransposeSolution(const Reflections<float>&, FloatOut, FloatOut);

}  // namespace numlib
