// Arithmetic of the triangular matrices with dense matrices and vectors.
#include "numlib/structured/triangular_products.h"

#include <algorithm>
#include <vector>

#include "numlib/factored/inverse_products.h"
#include "numlib/structured/symmetric_matrix.h"

namespace numlib {
namespace {

template <class T, Triangle t>
void require(bool valid, const char* why, const char* where, const char* label) {
    if (!valid) fail(TriangularTraits<T, t>::classText, why, where, label);
}

template <class T, Triangle t>
void requireDimensions(bool valid, const char* label, const char* where = kind::function) {
    require<T, t>(valid, reason::dimensionCheck, where, label);
}

/// Runs compute(A) on a copy of `A` when the result is `A` itself.
template <class T, class Compute>
void readingAside(const DenseMatrix<T>& A, const DenseMatrix<T>* result, Compute compute) {
    if (&A == result) {
        // The result overwrites A, so it must be read from a copy.
        const DenseMatrix<T> copy(A);  // NOLINT(performance-unnecessary-copy-initialization)
        compute(copy);
    } else {
        compute(A);
    }
}

/// Adds `factor` times the stored elements of row k of R to the sums of their columns, which
/// count from 1.
template <class T, Triangle t>
void addRow(const Triangular<T, t>& R, int k, double factor, std::vector<double>& sums) {
    const std::span<const T> values = R.row(k);
    double* target = &sums[R.firstColumn(k)];
    for (std::size_t m = 0; m < values.size(); ++m) target[m] += factor * values[m];
}

/// Stores sums that count from 1 in a row of a dense matrix.
template <class T>
void store(const std::vector<double>& sums, std::span<T> row) {
    std::ranges::transform(sums.begin() + 1, sums.end(), row.begin(), narrowTo<T>);
}

/// Solves R x = b in place, from the last (upper) or first (lower) element of b that is not 0.
template <class T, Triangle t>
void substitute(const Triangular<T, t>& R, std::span<T> x) {
    using Traits = TriangularTraits<T, t>;
    constexpr bool isUpper = t == Triangle::upper;
    const int n = R.numRows();
    const auto nonZero = [&x](int i) { return x[i - 1] != 0; };
    int start = isUpper ? n : 1;
    while (start >= 1 && start <= n && !nonZero(start)) start += isUpper ? -1 : 1;
    if (start < 1 || start > n) return;
    for (int i = start; i >= 1 && i <= n; i += isUpper ? -1 : 1) {
        const T pivot = R.at(i, i);
        if (pivot == 0) {
            OrvPrintIfEnabled(Traits::singularNote, Traits::classText);
            x[i - 1] = 0;
            continue;
        }
        // The other stored elements of row i meet the unknowns already found.
        const std::span<const T> values = R.row(i);
        const int first = isUpper ? i + 1 : 1;
        const std::size_t offset = isUpper ? 1 : 0;
        double sum = x[i - 1];
        for (std::size_t m = 0; m + 1 < values.size(); ++m) {
            sum -= double{values[m + offset]} * x[first - 1 + m];
        }
        x[i - 1] = narrowTo<T>(sum / pivot);
    }
}

/// Solves R^T x = b in place, each unknown taking the place of its right-hand side as soon as it
/// is known, from the first (upper) or last (lower) one.
template <class T, Triangle t>
void substituteTransposed(const Triangular<T, t>& R, std::span<T> x) {
    using Traits = TriangularTraits<T, t>;
    constexpr bool isUpper = t == Triangle::upper;
    const int n = R.numRows();
    std::vector<double> rest(x.begin(), x.end());
    for (int step = 0; step < n; ++step) {
        const int i = isUpper ? step + 1 : n - step;
        const T pivot = R.at(i, i);
        if (pivot == 0) {
            OrvPrintIfEnabled(Traits::singularNote, Traits::classText);
            x[i - 1] = 0;
            continue;
        }
        x[i - 1] = narrowTo<T>(rest[i - 1] / pivot);
        // The rest of row i: after the diagonal (upper) or before it (lower).
        const std::span<const T> values = R.row(i).subspan(isUpper ? 1 : 0, R.row(i).size() - 1);
        double* target = rest.data() + (isUpper ? i : 0);
        const double xi = x[i - 1];
        for (std::size_t m = 0; m < values.size(); ++m) target[m] -= double{values[m]} * xi;
    }
}

/// Runs solve(column) on each column of `X`.
template <class T, class SolveColumn>
void solveColumns(DenseMatrix<T>* X, SolveColumn solve) {
    std::vector<T> column(X->numRows());
    for (int j = 0; j < X->numColumns(); ++j) {
        for (int i = 0; i < X->numRows(); ++i) column[i] = X->rowAt(i)[j];
        solve(std::span<T>(column));
        for (int i = 0; i < X->numRows(); ++i) X->rowAt(i)[j] = column[i];
    }
}

/// C = A with every row solved by solve(row), for the products with an inverse on the right.
template <class T, class SolveRow>
void solveRows(const DenseMatrix<T>& A, DenseMatrix<T>* C, SolveRow solve) {
    if (C != &A) *C = A;
    for (int i = 0; i < C->numRows(); ++i) solve(C->rowAt(i));
}

template <class T>
DenseMatrix<T> transposed(DenseMatrix<T> A) {
    Transpose(&A);
    return A;
}

}  // namespace

// Sums and differences with a dense matrix

template <class T, Triangle t>
void Sum(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    const int n = R.numRows();
    require<T, t>(A.numRows() == n && A.numColumns() == n, reason::indexOutOfRange, kind::function,
                  "Sum");
    if (C != &A) *C = A;
    for (int i = 1; i <= n; ++i) {
        OrvArraySum(static_cast<int>(R.row(i).size()), &C->rowAt(i - 1)[R.firstColumn(i) - 1],
                    R.row(i).data());
    }
}

template <class T, Triangle t>
void Difference(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    const int n = R.numRows();
    require<T, t>(A.numRows() == n && A.numColumns() == n, reason::indexOutOfRange, kind::function,
                  "Difference");
    if (C != &A) *C = A;
    for (int i = 1; i <= n; ++i) {
        OrvArrayDifference(static_cast<int>(R.row(i).size()),
                           &C->rowAt(i - 1)[R.firstColumn(i) - 1], R.row(i).data());
    }
}

template <class T, Triangle t>
void Difference(const Triangular<T, t>& R, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    const int n = R.numRows();
    require<T, t>(A.numRows() == n && A.numColumns() == n, reason::indexOutOfRange, kind::function,
                  "Difference");
    if (C != &A) *C = A;
    Minus(C);
    for (int i = 1; i <= n; ++i) {
        OrvArraySum(static_cast<int>(R.row(i).size()), &C->rowAt(i - 1)[R.firstColumn(i) - 1],
                    R.row(i).data());
    }
}

// A lower and an upper triangle

namespace {

/// C(i, j) = below(L(i, j)) under the diagonal, above(R(i, j)) over it, and diagonal(L, R) on it.
template <class T, class Below, class Above, class OnDiagonal>
void joinTriangles(const Triangular<T, Triangle::lower>& L, const Triangular<T, Triangle::upper>& R,
                   DenseMatrix<T>* C, const char* label, Below below, Above above,
                   OnDiagonal diagonal) {
    const int n = L.numRows();
    requireDimensions<T, Triangle::upper>(R.numRows() == n, label);
    ChangeDimensions(n, n, C, true);
    for (int i = 1; i <= n; ++i) {
        const std::span<T> row = C->rowAt(i - 1);
        for (int j = 1; j < i; ++j) row[j - 1] = below(L.at(i, j));
        row[i - 1] = narrowTo<T>(diagonal(double{L.at(i, i)}, double{R.at(i, i)}));
        for (int j = i + 1; j <= n; ++j) row[j - 1] = above(R.at(i, j));
    }
}

template <class T>
T same(T x) {
    return x;
}

template <class T>
T opposite(T x) {
    return -x;
}

}  // namespace

template <class T>
void Sum(const Triangular<T, Triangle::lower>& L, const Triangular<T, Triangle::upper>& R,
         DenseMatrix<T>* C) {
    joinTriangles(L, R, C, TriangularTraits<T, Triangle::upper>::lowerPlusUpperLabel, same<T>,
                  same<T>, [](double l, double r) { return l + r; });
}

template <class T>
void Sum(const Triangular<T, Triangle::upper>& R, const Triangular<T, Triangle::lower>& L,
         DenseMatrix<T>* C) {
    joinTriangles(L, R, C, "Sum", same<T>, same<T>, [](double l, double r) { return r + l; });
}

template <class T>
void Difference(const Triangular<T, Triangle::lower>& L, const Triangular<T, Triangle::upper>& R,
                DenseMatrix<T>* C) {
    joinTriangles(L, R, C, "Difference", same<T>, opposite<T>,
                  [](double l, double r) { return l - r; });
}

template <class T>
void Difference(const Triangular<T, Triangle::upper>& R, const Triangular<T, Triangle::lower>& L,
                DenseMatrix<T>* C) {
    joinTriangles(L, R, C, "Difference", opposite<T>, same<T>,
                  [](double l, double r) { return r - l; });
}

// Products with a dense matrix

namespace {

/// C = D R, with D(i, k) = dense(i, k) for `rows` rows: each row of C adds up rows of R.
template <class T, Triangle t, class Dense>
void rowsTimesTriangle(int rows, Dense dense, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    const int n = R.numRows();
    ChangeDimensions(rows, n, C, true);
    std::vector<double> sums(n + 1);
    for (int i = 0; i < rows; ++i) {
        std::ranges::fill(sums, 0.0);
        for (int k = 1; k <= n; ++k) addRow(R, k, dense(i, k - 1), sums);
        store(sums, C->rowAt(i));
    }
}

/// C = S B, with S(i, k) = factor(i, k) for k from first(i) to last(i): each row of C adds up
/// rows of B.
template <class T, class First, class Last, class Factor>
void triangleTimesRows(int n, First first, Last last, Factor factor, const DenseMatrix<T>& B,
                       DenseMatrix<T>* C) {
    ChangeDimensions(n, B.numColumns(), C, true);
    std::vector<double> sums(B.numColumns());
    for (int i = 1; i <= n; ++i) {
        std::ranges::fill(sums, 0.0);
        for (int k = first(i); k <= last(i); ++k) {
            const double x = factor(i, k);
            const std::span<const T> values = B.rowAt(k - 1);
            for (std::size_t j = 0; j < sums.size(); ++j) sums[j] += x * values[j];
        }
        std::ranges::transform(sums, C->rowAt(i - 1).begin(), narrowTo<T>);
    }
}

}  // namespace

template <class T, Triangle t>
void Product(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    requireDimensions<T, t>(A.numColumns() == R.numRows(), "Product");
    readingAside(A, C, [&](const DenseMatrix<T>& a) {
        rowsTimesTriangle(
            a.numRows(), [&a](int i, int k) { return a.rowAt(i)[k]; }, R, C);
    });
}

template <class T, Triangle t>
void TProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    requireDimensions<T, t>(A.numRows() == R.numRows(), "TProduct");
    readingAside(A, C, [&](const DenseMatrix<T>& a) {
        rowsTimesTriangle(
            a.numColumns(), [&a](int i, int k) { return a.rowAt(k)[i]; }, R, C);
    });
}

template <class T, Triangle t>
void Product(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireDimensions<T, t>(B.numRows() == R.numRows(), "Product");
    readingAside(B, C, [&](const DenseMatrix<T>& b) {
        triangleTimesRows(
            R.numRows(), [&R](int i) { return R.firstColumn(i); },
            [&R](int i) { return R.lastColumn(i); }, [&R](int i, int k) { return R.at(i, k); }, b,
            C);
    });
}

template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireDimensions<T, t>(B.numRows() == R.numRows(), "TProduct");
    readingAside(B, C, [&](const DenseMatrix<T>& b) {
        triangleTimesRows(
            R.numRows(), [&R](int i) { return R.firstRow(i); },
            [&R](int i) { return R.lastRow(i); }, [&R](int i, int k) { return R.at(k, i); }, b, C);
    });
}

template <class T, Triangle t>
void ProductT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    const int n = R.numRows();
    requireDimensions<T, t>(A.numColumns() == n, "ProductT");
    readingAside(A, C, [&](const DenseMatrix<T>& a) {
        ChangeDimensions(a.numRows(), n, C, true);
        for (int i = 0; i < a.numRows(); ++i) {
            for (int j = 1; j <= n; ++j) {
                const std::span<const T> values = R.row(j);
                C->rowAt(i)[j - 1] =
                    narrowTo<T>(OrvArrayDot(static_cast<int>(values.size()),
                                            &a.rowAt(i)[R.firstColumn(j) - 1], values.data()));
            }
        }
    });
}

template <class T, Triangle t>
void ProductT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    const int n = R.numRows();
    requireDimensions<T, t>(B.numColumns() == n, TriangularTraits<T, t>::productTLabel);
    readingAside(B, C, [&](const DenseMatrix<T>& b) {
        ChangeDimensions(n, b.numRows(), C, true);
        for (int i = 1; i <= n; ++i) {
            const std::span<const T> values = R.row(i);
            for (int j = 0; j < b.numRows(); ++j) {
                C->rowAt(i - 1)[j] =
                    narrowTo<T>(OrvArrayDot(static_cast<int>(values.size()), values.data(),
                                            &b.rowAt(j)[R.firstColumn(i) - 1]));
            }
        }
    });
}

template <class T, Triangle t>
Triangular<T, t> operator*(const Triangular<T, t>& R1, const Triangular<T, t>& R2) {
    const int n = R1.numRows();
    requireDimensions<T, t>(R2.numRows() == n, "*", kind::op);
    Triangular<T, t> product(uninitialized, n, n);
    std::vector<double> sums(n + 1);
    for (int i = 1; i <= n; ++i) {
        std::ranges::fill(sums, 0.0);
        for (int k = R1.firstColumn(i); k <= R1.lastColumn(i); ++k) {
            addRow(R2, k, R1.at(i, k), sums);
        }
        const auto first = sums.begin() + product.firstColumn(i);
        std::transform(first, first + product.row(i).size(), product.row(i).begin(), narrowTo<T>);
    }
    return product;
}

// Symmetric products

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::TProduct(SymmetricMatrix<T>* S) const {
    // Row k of R adds R(k, i) R(k, j) to every S(i, j) whose columns it stores.
    const int n = order_;
    std::vector<double> sums(SymmetricMatrix<T>::countFor(n));
    for (int k = 1; k <= n; ++k) {
        for (int i = firstColumn(k); i <= lastColumn(k); ++i) {
            const double factor = at(k, i);
            double* target = &sums[SymmetricMatrix<T>::offsetOf(i, 1)];
            for (int j = firstColumn(k); j <= i; ++j) target[j - 1] += factor * at(k, j);
        }
    }
    ChangeDimensions(n, n, S, true);
    std::ranges::transform(sums, S->elements().begin(), narrowTo<T>);
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::ProductT(SymmetricMatrix<T>* S) const {
    // S(i, j) is the dot product of rows i and j over the columns that both store.
    const int n = order_;
    std::vector<T> products(SymmetricMatrix<T>::countFor(n));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) {
            const int first = std::max(firstColumn(i), firstColumn(j));
            const int last = std::min(lastColumn(i), lastColumn(j));
            const double dot = OrvArrayDot(last - first + 1, &row(i)[first - firstColumn(i)],
                                           &row(j)[first - firstColumn(j)]);
            products[SymmetricMatrix<T>::offsetOf(i, j)] = narrowTo<T>(dot);
        }
    }
    ChangeDimensions(n, n, S, true);
    std::ranges::copy(products, S->elements().begin());
}

// Products with a vector

template <class T, Triangle t>
void Product(const Triangular<T, t>& R, const RealVector<T>& x, RealVector<T>* y) {
    const int n = R.numRows();
    requireDimensions<T, t>(x.Size() == n, "Product");
    std::vector<T> product(n);
    for (int i = 1; i <= n; ++i) {
        const std::span<const T> values = R.row(i);
        product[i - 1] = narrowTo<T>(
            OrvArrayDot(static_cast<int>(values.size()), values.data(), &x[R.firstColumn(i)]));
    }
    y->storage().assign(product);
}

template <class T, Triangle t>
RealVector<T> operator*(const Triangular<T, t>& R, const RealVector<T>& x) {
    requireDimensions<T, t>(x.Size() == R.numRows(), "*", kind::op);
    return computed<RealVector<T>>([&](auto* y) { Product(R, x, y); });
}

template <class T, Triangle t>
void TProduct(const Triangular<T, t>& R, const RealVector<T>& x, RealVector<T>* y) {
    const int n = R.numRows();
    requireDimensions<T, t>(x.Size() == n, "TProduct");
    std::vector<T> product(n + 1);
    for (int k = 1; k <= n; ++k) {
        const std::span<const T> values = R.row(k);
        T* target = &product[R.firstColumn(k)];
        const double factor = x[k];
        for (std::size_t m = 0; m < values.size(); ++m) {
            target[m] = narrowTo<T>(target[m] + values[m] * factor);
        }
    }
    y->storage().assign(std::span<const T>(product).subspan(1));
}

// Substitutions

template <class T, Triangle t>
void Solve(const Triangular<T, t>& R, RealVector<T>* bx) {
    requireDimensions<T, t>(bx->Size() == R.numRows(), "Solve");
    substitute(R, bx->elements());
}

template <class T, Triangle t>
void Solve(const Triangular<T, t>& R, DenseMatrix<T>* BX) {
    requireDimensions<T, t>(BX->numRows() == R.numRows(), "Solve");
    solveColumns(BX, [&R](std::span<T> column) { substitute(R, column); });
}

template <class T, Triangle t>
void TransposeSolve(const Triangular<T, t>& R, RealVector<T>* bx) {
    requireDimensions<T, t>(bx->Size() == R.numRows(), "TransposeSolve");
    substituteTransposed(R, bx->elements());
}

template <class T, Triangle t>
void TransposeSolve(const Triangular<T, t>& R, DenseMatrix<T>* BX) {
    requireDimensions<T, t>(BX->numRows() == R.numRows(), "TransposeSolve");
    solveColumns(BX, [&R](std::span<T> column) { substituteTransposed(R, column); });
}

// Products with the inverse of the triangle

template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, const RealVector<T>& b, RealVector<T>* x) {
    requireDimensions<T, t>(b.Size() == R.numRows(), "IProduct");
    Solve(R, b, x);
}

template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, const RealVector<T>& b, RealVector<T>* x) {
    requireDimensions<T, t>(b.Size() == R.numRows(), "ITProduct");
    TransposeSolve(R, b, x);
}

template <class T, Triangle t>
void IProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireDimensions<T, t>(B.numRows() == R.numRows(), "IProduct");
    Solve(R, B, C);
}

template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireDimensions<T, t>(B.numRows() == R.numRows(), "ITProduct");
    TransposeSolve(R, B, C);
}

template <class T, Triangle t>
void ITProduct(const Triangular<T, t>& R, DenseMatrix<T>* B) {
    if constexpr (TriangularTraits<T, t>::checksInPlaceITProduct) {
        requireDimensions<T, t>(B->numRows() == R.numRows(), "ITProduct");
    }
    TransposeSolve(R, B);
}

// C R = A, so R^T C^T = A^T: each row of C solves the transposed system.
template <class T, Triangle t>
void ProductI(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    requireDimensions<T, t>(A.numColumns() == R.numRows(), "ProductI");
    solveRows(A, C, [&R](std::span<T> row) { substituteTransposed(R, row); });
}

// C R^T = A, so R C^T = A^T.
template <class T, Triangle t>
void ProductIT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    requireDimensions<T, t>(A.numColumns() == R.numRows(), "ProductIT");
    solveRows(A, C, [&R](std::span<T> row) { substitute(R, row); });
}

// C = (B R^-T)^T
template <class T, Triangle t>
void IProductT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    requireDimensions<T, t>(B.numColumns() == R.numRows(), "Solve");
    DenseMatrix<T> solved;
    solveRows(B, &solved, [&R](std::span<T> row) { substitute(R, row); });
    Transpose(&solved);
    *C = std::move(solved);
}

template <class T, Triangle t>
void TProductI(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    requireDimensions<T, t>(A.numRows() == R.numRows(), "ProductI");
    *C = transposed(A);
    ProductI(C, R);
}

// Products with the inverse of the dense matrix

template <class T, Triangle t>
void IProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    IProduct(A, DenseMatrix<T>(R), C);
}

template <class T, Triangle t>
void ProductI(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ProductI(DenseMatrix<T>(R), B, C);
}

template <class T, Triangle t>
void ITProduct(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    ITProduct(A, DenseMatrix<T>(R), C);
}

template <class T, Triangle t>
void ProductIT(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ProductIT(DenseMatrix<T>(R), B, C);
}

template <class T, Triangle t>
void IProductT(const DenseMatrix<T>& A, const Triangular<T, t>& R, DenseMatrix<T>* C) {
    IProductT(A, DenseMatrix<T>(R), C);
}

template <class T, Triangle t>
void TProductI(const Triangular<T, t>& R, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    TProductI(DenseMatrix<T>(R), B, C);
}

// Instantiations

template void TriangularMatrix<double, Triangle::upper>::TProduct(OrvMatrixDoubleSymmetric*) const;
template void TriangularMatrix<double, Triangle::lower>::TProduct(OrvMatrixDoubleSymmetric*) const;
template void TriangularMatrix<float, Triangle::upper>::TProduct(OrvMatrixSymmetric*) const;
template void TriangularMatrix<float, Triangle::lower>::TProduct(OrvMatrixSymmetric*) const;
template void TriangularMatrix<double, Triangle::upper>::ProductT(OrvMatrixDoubleSymmetric*) const;
template void TriangularMatrix<double, Triangle::lower>::ProductT(OrvMatrixDoubleSymmetric*) const;
template void TriangularMatrix<float, Triangle::upper>::ProductT(OrvMatrixSymmetric*) const;
template void TriangularMatrix<float, Triangle::lower>::ProductT(OrvMatrixSymmetric*) const;

template void Sum(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void Product(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void TProduct(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void ProductT(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void ProductI(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void ProductIT(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void TProductI(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void IProduct(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void IProductT(const OrvMatrixDouble&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void Product(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProduct(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductT(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProduct(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProductT(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductI(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductIT(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProductI(const OrvMatrixDoubleRight&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void Product(const OrvMatrixDoubleRight&, const OrvVectorDouble&, OrvVectorDouble*);
template void TProduct(const OrvMatrixDoubleRight&, const OrvVectorDouble&, OrvVectorDouble*);
template void IProduct(const OrvMatrixDoubleRight&, const OrvVectorDouble&, OrvVectorDouble*);
template void ITProduct(const OrvMatrixDoubleRight&, const OrvVectorDouble&, OrvVectorDouble*);
template void Solve(const OrvMatrixDoubleRight&, OrvVectorDouble*);
template void TransposeSolve(const OrvMatrixDoubleRight&, OrvVectorDouble*);
template void Solve(const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void TransposeSolve(const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template OrvMatrixDoubleRight operator*(const OrvMatrixDoubleRight&, const OrvMatrixDoubleRight&);
template OrvVectorDouble operator*(const OrvMatrixDoubleRight&, const OrvVectorDouble&);

template void Sum(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void Product(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void TProduct(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void ProductT(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void ProductI(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void ProductIT(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void TProductI(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void IProduct(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void IProductT(const OrvMatrixDouble&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void Product(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProduct(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductT(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProduct(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void IProductT(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductI(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void ProductIT(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void TProductI(const OrvMatrixDoubleLeft&, const OrvMatrixDouble&, OrvMatrixDouble*);
template void Product(const OrvMatrixDoubleLeft&, const OrvVectorDouble&, OrvVectorDouble*);
template void TProduct(const OrvMatrixDoubleLeft&, const OrvVectorDouble&, OrvVectorDouble*);
template void IProduct(const OrvMatrixDoubleLeft&, const OrvVectorDouble&, OrvVectorDouble*);
template void ITProduct(const OrvMatrixDoubleLeft&, const OrvVectorDouble&, OrvVectorDouble*);
template void Solve(const OrvMatrixDoubleLeft&, OrvVectorDouble*);
template void TransposeSolve(const OrvMatrixDoubleLeft&, OrvVectorDouble*);
template void Solve(const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void TransposeSolve(const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void ITProduct(const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template OrvMatrixDoubleLeft operator*(const OrvMatrixDoubleLeft&, const OrvMatrixDoubleLeft&);
template OrvVectorDouble operator*(const OrvMatrixDoubleLeft&, const OrvVectorDouble&);

template void Sum(const OrvMatrixDoubleLeft&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void Sum(const OrvMatrixDoubleRight&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDoubleLeft&, const OrvMatrixDoubleRight&, OrvMatrixDouble*);
template void Difference(const OrvMatrixDoubleRight&, const OrvMatrixDoubleLeft&, OrvMatrixDouble*);

template void Sum(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void Difference(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void Product(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void TProduct(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void ProductT(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void ProductI(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void ProductIT(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void TProductI(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void IProduct(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void ITProduct(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void IProductT(const OrvMatrix&, const OrvMatrixRight&, OrvMatrix*);
template void Difference(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void Product(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void TProduct(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void ProductT(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void IProduct(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void ITProduct(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void IProductT(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void ProductI(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void ProductIT(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void TProductI(const OrvMatrixRight&, const OrvMatrix&, OrvMatrix*);
template void Product(const OrvMatrixRight&, const OrvVector&, OrvVector*);
template void TProduct(const OrvMatrixRight&, const OrvVector&, OrvVector*);
template void IProduct(const OrvMatrixRight&, const OrvVector&, OrvVector*);
template void ITProduct(const OrvMatrixRight&, const OrvVector&, OrvVector*);
template void Solve(const OrvMatrixRight&, OrvVector*);
template void TransposeSolve(const OrvMatrixRight&, OrvVector*);
template void Solve(const OrvMatrixRight&, OrvMatrix*);
template void TransposeSolve(const OrvMatrixRight&, OrvMatrix*);
template void ITProduct(const OrvMatrixRight&, OrvMatrix*);
template OrvMatrixRight operator*(const OrvMatrixRight&, const OrvMatrixRight&);
template OrvVector operator*(const OrvMatrixRight&, const OrvVector&);

template void Sum(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void Difference(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void Product(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void TProduct(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void ProductT(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void ProductI(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void ProductIT(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void TProductI(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void IProduct(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void ITProduct(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void IProductT(const OrvMatrix&, const OrvMatrixLeft&, OrvMatrix*);
template void Difference(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void Product(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void TProduct(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void ProductT(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void IProduct(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void ITProduct(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void IProductT(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void ProductI(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void ProductIT(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void TProductI(const OrvMatrixLeft&, const OrvMatrix&, OrvMatrix*);
template void Product(const OrvMatrixLeft&, const OrvVector&, OrvVector*);
template void TProduct(const OrvMatrixLeft&, const OrvVector&, OrvVector*);
template void IProduct(const OrvMatrixLeft&, const OrvVector&, OrvVector*);
template void ITProduct(const OrvMatrixLeft&, const OrvVector&, OrvVector*);
template void Solve(const OrvMatrixLeft&, OrvVector*);
template void TransposeSolve(const OrvMatrixLeft&, OrvVector*);
template void Solve(const OrvMatrixLeft&, OrvMatrix*);
template void TransposeSolve(const OrvMatrixLeft&, OrvMatrix*);
template void ITProduct(const OrvMatrixLeft&, OrvMatrix*);
template OrvMatrixLeft operator*(const OrvMatrixLeft&, const OrvMatrixLeft&);
template OrvVector operator*(const OrvMatrixLeft&, const OrvVector&);

template void Sum(const OrvMatrixLeft&, const OrvMatrixRight&, OrvMatrix*);
template void Sum(const OrvMatrixRight&, const OrvMatrixLeft&, OrvMatrix*);
template void Difference(const OrvMatrixLeft&, const OrvMatrixRight&, OrvMatrix*);
template void Difference(const OrvMatrixRight&, const OrvMatrixLeft&, OrvMatrix*);

}  // namespace numlib
