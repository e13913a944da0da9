// The symmetric matrix with dense matrices: sums and differences element by element, products
// with and without inverses through its full matrix, and the products A^T A and A A^T into it.
#include <vector>

#include "numlib/containers/matrix_products.h"
#include "numlib/core/constants.h"
#include "numlib/factored/inverse_products.h"
#include "numlib/structured/symmetric_matrix.h"

namespace numlib {
namespace {

template <class T>
void requireSameOrder(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, const char* label) {
    if (A.numRows() != S.numRows() || A.numColumns() != S.numRows()) {
        fail(SymmetricTraits<T>::classText, reason::indexOutOfRange, kind::function, label);
    }
}

/// C(i, j) = combine(C(i, j), S(i, j)) over the full matrix, after C has taken A's elements.
template <class T, class Combine>
void combineElements(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C,
                     Combine combine) {
    if (C != &A) *C = A;
    for (int i = 0; i < S.numRows(); ++i) {
        const std::span<const T> row = S.rowAt(i + 1);
        for (int j = 0; j < i; ++j) {
            C->rowAt(i)[j] = combine(C->rowAt(i)[j], row[j]);
            C->rowAt(j)[i] = combine(C->rowAt(j)[i], row[j]);
        }
        C->rowAt(i)[i] = combine(C->rowAt(i)[i], row[i]);
    }
}

}  // namespace

template <class T>
void Sum(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) {
    requireSameOrder(A, S, "Sum");
    combineElements(A, S, C, [](T a, T s) { return static_cast<T>(a + s); });
}

template <class T>
void Difference(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) {
    requireSameOrder(A, S, "Difference");
    combineElements(A, S, C, [](T a, T s) { return static_cast<T>(a - s); });
}

template <class T>
void Difference(const SymmetricMatrix<T>& S, const DenseMatrix<T>& A, DenseMatrix<T>* C) {
    requireSameOrder(A, S, "Difference");
    combineElements(A, S, C, [](T a, T s) { return static_cast<T>(s - a); });
}

// Each form hands the full matrix of S to the dense operation of the same pattern.

#define NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(name)                                    \
    template <class T>                                                                   \
    void name(const DenseMatrix<T>& A, const SymmetricMatrix<T>& S, DenseMatrix<T>* C) { \
        name(A, DenseMatrix<T>(S), C);                                                   \
    }                                                                                    \
    template <class T>                                                                   \
    void name(DenseMatrix<T>* A, const SymmetricMatrix<T>& S) {                          \
        name(A, DenseMatrix<T>(S));                                                      \
    }

#define NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(name)                                     \
    template <class T>                                                                   \
    void name(const SymmetricMatrix<T>& S, const DenseMatrix<T>& B, DenseMatrix<T>* C) { \
        name(DenseMatrix<T>(S), B, C);                                                   \
    }                                                                                    \
    template <class T>                                                                   \
    void name(const SymmetricMatrix<T>& S, DenseMatrix<T>* B) {                          \
        name(DenseMatrix<T>(S), B);                                                      \
    }

NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(Product)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(Product)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(TProduct)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(TProduct)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(ProductT)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(ProductT)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(IProduct)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(ITProduct)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_RIGHT(IProductT)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(ProductI)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(ProductIT)
NUMLIB_THROUGH_FULL_MATRIX_ON_THE_LEFT(TProductI)

template <class T>
void TProductSymmetric(const DenseMatrix<T>& A, SymmetricMatrix<T>* S) {
    const int n = A.numColumns();
    ChangeDimensions(n, n, S);
    std::vector<double> sums(S->elements().size());
    for (int k = 0; k < A.numRows(); ++k) {
        const std::span<const T> a = A.rowAt(k);
        for (int i = 0; i < n; ++i) {
            const double factor = a[i];
            if (factor == 0.0) continue;
            double* const row = sums.data() + SymmetricMatrix<T>::offsetOf(i + 1, 1);
            for (int j = 0; j <= i; ++j) row[j] += factor * a[j];
        }
    }
    std::ranges::transform(sums, S->elements().begin(), narrowTo<T>);
}

template <class T>
void ProductTSymmetric(const DenseMatrix<T>& A, SymmetricMatrix<T>* S) {
    const int n = A.numRows();
    ChangeDimensions(n, n, S);
    for (int i = 0; i < n; ++i) {
        const std::span<T> row = S->rowAt(i + 1);
        for (int j = 0; j <= i; ++j) {
            row[j] =
                static_cast<T>(OrvArrayDot(A.numColumns(), A.rowAt(i).data(), A.rowAt(j).data()));
        }
    }
}

#define NUMLIB_SYMMETRIC_WITH_DENSE(T, name)                                               \
    template void name(const DenseMatrix<T>&, const SymmetricMatrix<T>&, DenseMatrix<T>*); \
    template void name(DenseMatrix<T>*, const SymmetricMatrix<T>&)
#define NUMLIB_DENSE_WITH_SYMMETRIC(T, name)                                               \
    template void name(const SymmetricMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*); \
    template void name(const SymmetricMatrix<T>&, DenseMatrix<T>*)

#define NUMLIB_SYMMETRIC_PRODUCTS(T)                                                             \
    template void Sum(const DenseMatrix<T>&, const SymmetricMatrix<T>&, DenseMatrix<T>*);        \
    template void Difference(const DenseMatrix<T>&, const SymmetricMatrix<T>&, DenseMatrix<T>*); \
    template void Difference(const SymmetricMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*); \
    template void TProductSymmetric(const DenseMatrix<T>&, SymmetricMatrix<T>*);                 \
    template void ProductTSymmetric(const DenseMatrix<T>&, SymmetricMatrix<T>*);                 \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, Product);                                                     \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, Product);                                                     \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, TProduct);                                                    \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, TProduct);                                                    \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, ProductT);                                                    \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, ProductT);                                                    \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, IProduct);                                                    \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, ITProduct);                                                   \
    NUMLIB_SYMMETRIC_WITH_DENSE(T, IProductT);                                                   \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, ProductI);                                                    \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, ProductIT);                                                   \
    NUMLIB_DENSE_WITH_SYMMETRIC(T, TProductI)

NUMLIB_SYMMETRIC_PRODUCTS(double);
NUMLIB_SYMMETRIC_PRODUCTS(float);

}  // namespace numlib
