// For the tests of the structured matrices: dense references, and each operation with a dense
// matrix run in every placement of its result.
#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "../library_checks.h"
#include "numlib/containers.h"
#include "numlib/factored/inverse_products.h"

namespace numlib {

template <class T>
DenseMatrix<T> transposedOf(DenseMatrix<T> A) {
    Transpose(&A);
    return A;
}

template <class T>
DenseMatrix<T> inverseOf(const DenseMatrix<T>& A) {
    DenseMatrix<T> identity(A.numRows(), A.numRows());
    identity.SetDiagonal(0, 1.0);
    IProduct(A, &identity);
    return identity;
}

/// An operation of a structured X with a dense A, in its form with a result and in the one that
/// overwrites A, beside the dense computation on the full matrix of X that it must equal.
template <class Structured>
struct PlacementCase {
    using Dense = DenseMatrix<typename Structured::Element>;
    const char* name;
    void (*operate)(const Structured&, const Dense&, Dense*);
    void (*overwrite)(const Structured&, Dense*);
    Dense (*expected)(const Dense& X, const Dense& A);
};

// The forms with X first and A second, then those with A first.
#define WITH_X_FIRST(function)                                        \
    [](const auto& X, const auto& A, auto* C) { function(X, A, C); }, \
        [](const auto& X, auto* A) { function(X, A); }
#define WITH_A_FIRST(function)                                        \
    [](const auto& X, const auto& A, auto* C) { function(A, X, C); }, \
        [](const auto& X, auto* A) { function(A, X); }

/// The sums, differences and products with a dense A, with and without its inverse, of a shape X
/// for which X^T = X.
template <class Structured>
std::vector<PlacementCase<Structured>> casesOfAShapeEqualToItsTranspose() {
    using M = DenseMatrix<typename Structured::Element>;
    return {
        {"A+X", WITH_A_FIRST(Sum), [](const M& X, const M& A) { return A + X; }},
        {"X+A", WITH_X_FIRST(Sum), [](const M& X, const M& A) { return X + A; }},
        {"A-X", WITH_A_FIRST(Difference), [](const M& X, const M& A) { return A - X; }},
        {"X-A", WITH_X_FIRST(Difference), [](const M& X, const M& A) { return X - A; }},
        {"AX", WITH_A_FIRST(Product), [](const M& X, const M& A) { return A * X; }},
        {"XA", WITH_X_FIRST(Product), [](const M& X, const M& A) { return X * A; }},
        {"A'X", WITH_A_FIRST(TProduct), [](const M& X, const M& A) { return A % X; }},
        {"X'A", WITH_X_FIRST(TProduct), [](const M& X, const M& A) { return X * A; }},
        {"AX'", WITH_A_FIRST(ProductT), [](const M& X, const M& A) { return A * X; }},
        {"XA'", WITH_X_FIRST(ProductT), [](const M& X, const M& A) { return X * transposedOf(A); }},
        {"A^-1X", WITH_A_FIRST(IProduct), [](const M& X, const M& A) { return inverseOf(A) * X; }},
        {"A^-TX", WITH_A_FIRST(ITProduct),
         [](const M& X, const M& A) { return transposedOf(inverseOf(A)) * X; }},
        {"A^-1X'", WITH_A_FIRST(IProductT),
         [](const M& X, const M& A) { return inverseOf(A) * X; }},
        {"XA^-1", WITH_X_FIRST(ProductI), [](const M& X, const M& A) { return X * inverseOf(A); }},
        {"XA^-T", WITH_X_FIRST(ProductIT),
         [](const M& X, const M& A) { return X * transposedOf(inverseOf(A)); }},
        {"X'A^-1", WITH_X_FIRST(TProductI),
         [](const M& X, const M& A) { return X * inverseOf(A); }},
    };
}

/// Each case with the result apart, with A as the result, and with A overwritten.
template <class Structured>
void expectEveryPlacement(const std::vector<PlacementCase<Structured>>& cases, const Structured& X,
                          const DenseMatrix<typename Structured::Element>& A, double tolerance) {
    using Dense = DenseMatrix<typename Structured::Element>;
    for (const auto& [name, operate, overwrite, expected] : cases) {
        SCOPED_TRACE(name);
        const Dense reference = expected(Dense(X), A);
        Dense apart(2, 3);
        operate(X, A, &apart);
        Dense same = A;
        operate(X, same, &same);
        Dense overwritten = A;
        overwrite(X, &overwritten);
        for (const Dense* result : {&apart, &same, &overwritten}) {
            EXPECT_THAT(valuesOf(*result),
                        testing::Pointwise(testing::FloatNear(tolerance), valuesOf(reference)));
        }
    }
}

}  // namespace numlib
