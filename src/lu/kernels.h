// The vector and matrix operations that the factorizations are built from. The vector ones are
// inline: at these lengths a call into BLAS would cost as much as the arithmetic.
#pragma once

#include <cmath>
#include <cstddef>

#include "records/vector_length.h"

namespace lu {

/// y += factor x, for arrays that do not overlap.
inline void DAXPY(int n, double factor, const double* x, double* y) {
#pragma omp simd
    for (int i = 0; i < n; ++i) y[i] += factor * x[i];
}

inline void DSCAL(int n, double factor, double* x) {
#pragma omp simd
    for (int i = 0; i < n; ++i) x[i] *= factor;
}

inline double DDOT(int n, const double* x, const double* y) {
    return records::sumOf(n, [x, y](int i) { return x[i] * y[i]; });
}

inline double DASUM(int n, const double* x) {
    return records::sumOf(n, [x](int i) { return std::abs(x[i]); });
}

/// A matrix stored by columns in someone else's memory, indexed from 0.
template <class Element>
struct ColumnView {
    Element* origin = nullptr;
    std::ptrdiff_t stride = 0;

    Element* at(int i, int j) const { return origin + (i + j * stride); }
    Element& operator()(int i, int j) const { return *at(i, j); }

    /// The submatrix whose first element is (i, j).
    ColumnView from(int i, int j) const { return {at(i, j), stride}; }

    operator ColumnView<const Element>() const { return {origin, stride}; }
};

using MatrixView = ColumnView<double>;
using ConstMatrixView = ColumnView<const double>;

struct ProductShape {
    int rows = 0;
    int columns = 0;
    int depth = 0;
};

/// C += A B', where A is rows by depth, B is columns by depth, and neither overlaps C.
void addProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape);

/// C -= A B, where A is rows by depth, B is depth by columns, and neither overlaps C.
void subtractProduct(MatrixView c, ConstMatrixView a, ConstMatrixView b, ProductShape shape);

}  // namespace lu
