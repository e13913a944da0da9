// The diagonal matrix with dense matrices: sums, differences, and products with and without
// inverses. Each touches every dense element once, but for the forms that invert a dense matrix.
#include <algorithm>
#include <string>

#include "numlib/containers/elementwise.h"
#include "numlib/factored/inverse_products.h"
#include "numlib/structured/diagonal_matrix.h"

namespace numlib {
namespace {

template <class T>
void require(bool valid, const char* label) {
    if (!valid) fail(DiagonalTraits<T>::classText, reason::indexOutOfRange, kind::function, label);
}

template <class T>
void requireSameOrder(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, const char* label) {
    require<T>(A.numRows() == D.numRows() && A.numColumns() == D.numRows(), label);
}

/// A zero element of `D` is fatal.
template <class T>
void requireNonZero(const DiagonalMatrix<T>& D, int i, const char* label) {
    if (D[i] == 0) {
        OrvFatalError("%s%s%s\nDiagonal %d = 0.", DiagonalTraits<T>::classText, kind::function,
                      label, i);
    }
}

/// `C` shaped as `A`, holding A's elements unless it is `A`.
template <class T>
void copyUnlessSame(const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    if (C != &A) *C = A;
}

/// C(i, j) = A(i, j) times factor(i); `C` is A or has its shape.
template <class T, class Factor>
void scaleRows(const DenseMatrix<T>& A, DenseMatrix<T>* C, Factor factor) {
    if (C != &A) C->takeShapeOf(A);
    for (int i = 0; i < A.numRows(); ++i) {
        const T rowFactor = factor(i + 1);
        const std::span<const T> row = A.rowAt(i);
        const std::span<T> result = C->rowAt(i);
        for (int j = 0; j < A.numColumns(); ++j) result[j] = row[j] * rowFactor;
    }
}

/// C(i, j) = combine(A(i, j), d(j)); `C` is A or has its shape.
template <class T, class Combine>
void scaleColumns(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C,
                  Combine combine) {
    if (C != &A) C->takeShapeOf(A);
    const std::span<const T> d = D.elements();
    for (int i = 0; i < A.numRows(); ++i) {
        const std::span<const T> row = A.rowAt(i);
        const std::span<T> result = C->rowAt(i);
        for (int j = 0; j < A.numColumns(); ++j) result[j] = combine(row[j], d[j]);
    }
}

/// C = D^-1 A for a D with an element whose reciprocal overflows, where the quotients need not:
/// those rows are divided, each quotient saturating; the others are scaled as ever.
template <class T>
[[gnu::noinline, gnu::cold]] void divideWhereReciprocalsOverflow(const DiagonalMatrix<T>& D,
                                                                 const DenseMatrix<T>& A,
                                                                 DenseMatrix<T>* C) {
    if (C != &A) C->takeShapeOf(A);
    for (int i = 0; i < A.numRows(); ++i) {
        requireNonZero(D, i + 1, "IProduct");
        const T d = D[i + 1];
        const std::span<const T> row = A.rowAt(i);
        const std::span<T> result = C->rowAt(i);
        if (reciprocalOverflows(d)) {
            for (int j = 0; j < A.numColumns(); ++j) result[j] = narrowTo<T>(row[j] / double{d});
        } else {
            const T reciprocal = static_cast<T>(1.0 / d);
            for (int j = 0; j < A.numColumns(); ++j) result[j] = row[j] * reciprocal;
        }
    }
}

template <class T>
void addToDiagonal(double sign, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    for (int i = 0; i < D.numRows(); ++i)
        C->rowAt(i)[i] = static_cast<T>(C->rowAt(i)[i] + sign * D.elements()[i]);
}

}  // namespace

template <class T>
void Sum(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    requireSameOrder(A, D, "Sum");
    copyUnlessSame(A, C);
    addToDiagonal(1.0, D, C);
}

template <class T>
void Difference(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    requireSameOrder(A, D, "Difference");
    copyUnlessSame(A, C);
    addToDiagonal(-1.0, D, C);
}

template <class T>
void Difference(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    requireSameOrder(A, D, "Difference");
    Minus(A, C);
    addToDiagonal(1.0, D, C);
}

template <class T>
void Product(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    require<T>(A.numColumns() == D.numRows(), "Product");
    scaleColumns(A, D, C, [](T a, T d) { return static_cast<T>(a * d); });
}

template <class T>
void Product(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    require<T>(A.numRows() == D.numRows(), "Product");
    scaleRows(A, C, [&](int i) { return D[i]; });
}

template <class T>
void TProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    require<T>(A.numRows() == D.numRows(), "TProduct");
    const DenseMatrix<T> copy = C == &A ? A : DenseMatrix<T>();
    const DenseMatrix<T>& source = C == &A ? copy : A;
    C->reshape(source.numColumns(), D.numRows());
    for (int i = 0; i < C->numRows(); ++i) {
        for (int j = 0; j < C->numColumns(); ++j) {
            C->rowAt(i)[j] = static_cast<T>(D.elements()[j] * source.rowAt(j)[i]);
        }
    }
}

template <class T>
void ProductT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    require<T>(A.numColumns() == D.numRows(), "Product");
    copyUnlessSame(A, C);
    Transpose(C);
    Product(D, C);
}

template <class T>
void IProduct(const DiagonalMatrix<T>& D, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    require<T>(A.numRows() == D.numRows(), "IProduct");
    if (std::ranges::any_of(D.elements(), [](T d) { return reciprocalOverflows(d); })) {
        divideWhereReciprocalsOverflow(D, A, C);
        return;
    }
    scaleRows(A, C, [&](int i) {
        requireNonZero(D, i, "IProduct");
        return static_cast<T>(1.0 / D[i]);
    });
}

template <class T>
void ProductI(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    require<T>(A.numColumns() == D.numRows(), "ProductI");
    for (int j = 1; j <= D.numRows(); ++j) requireNonZero(D, j, "ProductI");
    scaleColumns(A, D, C, [](T a, T d) { return static_cast<T>(a / d); });
}

template <class T>
void IProductT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    require<T>(B.numColumns() == D.numRows(), "IProduct");
    copyUnlessSame(B, C);
    Transpose(C);
    IProduct(D, C);
}

template <class T>
void TProductI(const DenseMatrix<T>& B, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    require<T>(B.numRows() == D.numRows(), "ProductI");
    for (int j = 1; j <= D.numRows(); ++j) requireNonZero(D, j, "ProductI");
    copyUnlessSame(B, C);
    Transpose(C);
    ProductI(C, D);
}

template <class T>
void IProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    IProduct(A, DenseMatrix<T>(D), C);
}

template <class T>
void IProduct(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    IProduct(A, DenseMatrix<T>(D));
}

template <class T>
void ITProduct(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    ITProduct(A, DenseMatrix<T>(D), C);
}

template <class T>
void ITProduct(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    ITProduct(A, DenseMatrix<T>(D));
}

template <class T>
void IProductT(const DenseMatrix<T>& A, const DiagonalMatrix<T>& D, DenseMatrix<T>* C) {
    IProduct(A, DenseMatrix<T>(D), C);
}

template <class T>
void IProductT(DenseMatrix<T>* A, const DiagonalMatrix<T>& D) {
    IProduct(A, DenseMatrix<T>(D));
}

template <class T>
void ProductI(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ProductI(DenseMatrix<T>(D), B, C);
}

template <class T>
void ProductI(const DiagonalMatrix<T>& D, DenseMatrix<T>* B) {
    ProductI(DenseMatrix<T>(D), B);
}

template <class T>
void ProductIT(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ProductIT(DenseMatrix<T>(D), B, C);
}

template <class T>
void ProductIT(const DiagonalMatrix<T>& D, DenseMatrix<T>* B) {
    ProductIT(DenseMatrix<T>(D), B);
}

template <class T>
void TProductI(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* C) {
    ProductI(DenseMatrix<T>(D), B, C);
}

template <class T>
void TProductI(const DiagonalMatrix<T>& D, DenseMatrix<T>* B) {
    ProductI(DenseMatrix<T>(D), B);
}

#define NUMLIB_DIAGONAL_WITH_DENSE(T, name)                                               \
    template void name(const DenseMatrix<T>&, const DiagonalMatrix<T>&, DenseMatrix<T>*); \
    template void name(const DiagonalMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*)

#define NUMLIB_DIAGONAL_PRODUCTS(T)                                                            \
    template void Sum(const DenseMatrix<T>&, const DiagonalMatrix<T>&, DenseMatrix<T>*);       \
    template void TProduct(const DenseMatrix<T>&, const DiagonalMatrix<T>&, DenseMatrix<T>*);  \
    template void ProductT(const DiagonalMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*);  \
    template void IProduct(DenseMatrix<T>*, const DiagonalMatrix<T>&);                         \
    template void ITProduct(const DenseMatrix<T>&, const DiagonalMatrix<T>&, DenseMatrix<T>*); \
    template void ITProduct(DenseMatrix<T>*, const DiagonalMatrix<T>&);                        \
    template void IProductT(DenseMatrix<T>*, const DiagonalMatrix<T>&);                        \
    template void ProductI(const DiagonalMatrix<T>&, DenseMatrix<T>*);                         \
    template void ProductIT(const DiagonalMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*); \
    template void ProductIT(const DiagonalMatrix<T>&, DenseMatrix<T>*);                        \
    template void TProductI(const DiagonalMatrix<T>&, DenseMatrix<T>*);                        \
    NUMLIB_DIAGONAL_WITH_DENSE(T, Difference);                                                 \
    NUMLIB_DIAGONAL_WITH_DENSE(T, Product);                                                    \
    NUMLIB_DIAGONAL_WITH_DENSE(T, IProduct);                                                   \
    NUMLIB_DIAGONAL_WITH_DENSE(T, ProductI);                                                   \
    NUMLIB_DIAGONAL_WITH_DENSE(T, IProductT);                                                  \
    NUMLIB_DIAGONAL_WITH_DENSE(T, TProductI)

NUMLIB_DIAGONAL_PRODUCTS(double);
NUMLIB_DIAGONAL_PRODUCTS(float);

}  // namespace numlib
