// The triangular matrices: layout, arithmetic, substitutions against LAPACK, inversion, files.
#include <cmath>
#include <limits>
#include <random>

#include "numlib/factored/inverse_products.h"
#include "numlib/factored/lapack_reference.h"
#include "numlib/library_checks.h"
#include "numlib/structured/symmetric_matrix.h"
#include "numlib/structured/triangular_products.h"
#include "records/floating_point.h"

extern "C" {
void dtrtrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs,
             const double* a, const int* lda, double* b, const int* ldb, int* info);
void dtrcon_(const char* norm, const char* uplo, const char* diag, const int* n, const double* a,
             const int* lda, double* rcond, double* work, int* iwork, int* info);
void strtrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs,
             const float* a, const int* lda, float* b, const int* ldb, int* info);
void strcon_(const char* norm, const char* uplo, const char* diag, const int* n, const float* a,
             const int* lda, float* rcond, float* work, int* iwork, int* info);
}

namespace numlib {
namespace {

using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;
using testing::HasSubstr;

template <class Tri>
using MatrixOf = DenseMatrix<typename Tri::Element>;
template <class Tri>
using VectorOf = RealVector<typename Tri::Element>;

template <class Tri>
constexpr double epsilon = std::numeric_limits<typename Tri::Element>::epsilon();

/// Well conditioned: a diagonal of magnitudes 1 to 2, other elements below 2/n.
template <class Tri>
Tri randomTriangle(int n, unsigned seed = 1) {
    std::mt19937 random(seed + 100 * n);
    std::uniform_real_distribution<double> uniform(-1, 1);
    Tri R(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = R.firstColumn(i); j <= R.lastColumn(i); ++j) {
            const double u = uniform(random);
            R(i, j) = static_cast<typename Tri::Element>(i == j ? std::copysign(1 + std::abs(u), u)
                                                                : 2 * u / n);
        }
    }
    return R;
}

template <class Matrix>
Matrix transposedCopy(Matrix A) {
    Transpose(&A);
    return A;
}

template <class Matrix>
Matrix randomDense(int rows, int columns, unsigned seed = 7) {
    std::mt19937 random(seed + 1000 * rows + columns);
    std::uniform_real_distribution<double> uniform(-1, 1);
    Matrix A(rows, columns);
    for (auto& x : A.elements()) x = static_cast<typename Matrix::Element>(uniform(random));
    return A;
}

/// The largest difference of two dense matrices or vectors, relative to the largest of `expected`.
template <class Container>
double relativeDifference(const Container& actual, const Container& expected) {
    EXPECT_EQ(actual.elements().size(), expected.elements().size());
    double largest = 0;
    double difference = 0;
    for (std::size_t k = 0; k < expected.elements().size(); ++k) {
        largest = std::max(largest, std::abs(double{expected.elements()[k]}));
        difference =
            std::max(difference, std::abs(double{actual.elements()[k]} - expected.elements()[k]));
    }
    return largest == 0 ? difference : difference / largest;
}

template <class Tri>
std::string error(const std::string& why, const std::string& where, const std::string& label) {
    return Tri::Traits::classText + why + where + label;
}

template <class Tri>
class Triangles : public testing::Test {
protected:
    static constexpr bool upper = Tri::isUpper;

    /// rows (1 2 3 / . 4 5 / . . 6) or (1 / 2 3 / 4 5 6), so that storage order counts up.
    Tri small{3, 3, {1, 2, 3, 4, 5, 6}};
    support::ScratchFolder folder;
};

using Kinds =
    testing::Types<OrvMatrixDoubleRight, OrvMatrixDoubleLeft, OrvMatrixRight, OrvMatrixLeft>;
TYPED_TEST_SUITE(Triangles, Kinds);

TYPED_TEST(Triangles, StoresItsTriangleRowByRow) {
    const TypeParam& R = this->small;
    const MatrixOf<TypeParam> expected =
        this->upper ? MatrixOf<TypeParam>(3, 3, {1, 2, 3, 0, 4, 5, 0, 0, 6})
                    : MatrixOf<TypeParam>(3, 3, {1, 0, 0, 2, 3, 0, 4, 5, 6});
    EXPECT_EQ(MatrixOf<TypeParam>(R), expected);
    MatrixOf<TypeParam> assigned(5, 1);
    assigned = R;
    EXPECT_EQ(assigned, expected);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(R.GetValue(i, j), expected(i, j));
    }
    EXPECT_EQ(R.elements().size(), 6u);

    TypeParam copy = R;
    EXPECT_TRUE(copy == R);
    copy(3, 3) = 7;
    EXPECT_FALSE(copy == R);
    TypeParam negativeZero(2, 2);
    negativeZero(2, 2) = -0.0;
    EXPECT_FALSE(negativeZero == TypeParam(2, 2));
    EXPECT_FALSE(copy == TypeParam(2, 2));
    ChangeDimensions(3, 3, &copy);
    EXPECT_EQ(copy, TypeParam(3, 3));
    ChangeDimensions(0, 5, &copy);
    EXPECT_EQ(copy.numRows(), 0);
    EXPECT_EQ(copy.Determinant(), 1);
}

TYPED_TEST(Triangles, RefusesWhatLiesOutsideItsTriangle) {
    using Tri = TypeParam;
    Tri& R = this->small;
    const auto outside = [&] { return this->upper ? std::pair{2, 1} : std::pair{1, 2}; }();
    const std::string setValueOutside =
        this->upper ? Tri::Traits::classText + "\ncolumn<row\nFunction: SetValue"s
                    : error<Tri>(reason::indexOutOfRange, kind::function, "SetValue");
    expectFatal({
        {[&] { R.SetValue(outside.first, outside.second, 1); }, setValueOutside},
        {[&] { R(outside.first, outside.second) = 1; },
         error<Tri>(reason::indexOutOfRange, kind::op, "()")},
        {[&] { R.GetValue(4, 1); },
         error<Tri>(reason::indexOutOfRange, kind::function, "GetValue")},
        {[&] { R.SetValue(0, 1, 1); },
         error<Tri>(reason::indexOutOfRange, kind::function, "SetValue")},
        {[&] { Tri(2, 3); }, error<Tri>(reason::dimensionCheck, kind::function, "Initialize")},
        {[&] { ChangeDimensions(2, 3, &R); },
         error<Tri>(reason::dimensionCheck, kind::function, "ChangeDimensions")},
        {[&] { R + Tri(2, 2); }, error<Tri>(reason::dimensionCheck, kind::function, "Sum")},
        {[&] { Sum(R, Tri(2, 2), &R); }, error<Tri>(reason::dimensionCheck, kind::op, "+=")},
        {[&] { Sum(Tri(2, 2), &R); }, error<Tri>(reason::dimensionCheck, kind::op, "+=")},
        {[&] { Difference(R, Tri(2, 2), &R); }, error<Tri>(reason::dimensionCheck, kind::op, "-=")},
        {[&] { Difference(Tri(2, 2), &R); },
         error<Tri>(reason::dimensionCheck, kind::function, "Difference")},
        {[&] { R - Tri(2, 2); }, error<Tri>(reason::dimensionCheck, kind::op, "-")},
        {[&] { R* Tri(2, 2); }, error<Tri>(reason::dimensionCheck, kind::op, "*")},
        {[&] { R / 0.0; }, "Division with 0."},
    });
    EXPECT_EQ(R.GetValue(outside.first, outside.second), 0);
}

TYPED_TEST(Triangles, ArithmeticWithinTheClass) {
    using Matrix = MatrixOf<TypeParam>;
    TypeParam R = this->small;
    const Matrix dense(R);
    EXPECT_EQ(Matrix(R + R), 2.0 * dense);
    EXPECT_EQ(relativeDifference(Matrix(-R), -dense), 0);
    EXPECT_EQ(Matrix(R / 2), 0.5 * dense);
    Sum(R, R, &R);
    EXPECT_EQ(Matrix(R), 2.0 * dense);
    Difference(R, R, &R);
    EXPECT_EQ(Matrix(R), Matrix(3, 3));

    const TypeParam A = randomTriangle<TypeParam>(9);
    const TypeParam B = randomTriangle<TypeParam>(9, 2);
    const Matrix product(A * B);
    EXPECT_LE(relativeDifference(product, Matrix(A) * Matrix(B)), 4 * epsilon<TypeParam>);
    EXPECT_EQ(TypeParam(A * B).GetValue(this->upper ? 9 : 1, this->upper ? 1 : 9), 0);
}

TYPED_TEST(Triangles, SumsAndDifferencesWithDenseMatrices) {
    using Matrix = MatrixOf<TypeParam>;
    const TypeParam& R = this->small;
    const Matrix A = randomDense<Matrix>(3, 3);
    const Matrix dense(R);
    Matrix C;
    Sum(A, R, &C);
    EXPECT_EQ(C, A + dense);
    Sum(R, A, &C);
    EXPECT_EQ(C, A + dense);
    Difference(A, R, &C);
    EXPECT_EQ(C, A - dense);
    Difference(R, A, &C);
    EXPECT_EQ(C, dense - A);  // -A(i, j) outside the triangle
    C = A;
    Difference(R, &C);
    EXPECT_EQ(C, dense - A);
    C = A;
    Sum(&C, R);
    EXPECT_EQ(C, A + dense);
    EXPECT_EQ(fatalText([&] { Sum(Matrix(3, 2), R, &C); }),
              error<TypeParam>(reason::indexOutOfRange, kind::function, "Sum"));
}

TEST(TriangularPairs, LowerAndUpperMakeADenseMatrix) {
    const OrvMatrixDouble M(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const OrvMatrixDoubleLeft L(3, 3, {0.5, 4, 2.5, 7, 8, 4.5});
    const OrvMatrixDoubleRight R(3, 3, {0.5, 2, 3, 2.5, 6, 4.5});
    OrvMatrixDouble C;
    Sum(L, R, &C);
    EXPECT_EQ(C, M);
    Sum(R, L, &C);
    EXPECT_EQ(C, M);
    Difference(L, R, &C);
    EXPECT_EQ(C, OrvMatrixDouble(L) - OrvMatrixDouble(R));
    Difference(R, L, &C);
    EXPECT_EQ(C, OrvMatrixDouble(R) - OrvMatrixDouble(L));
    EXPECT_EQ(fatalText([&] { Sum(L, OrvMatrixDoubleRight(2, 2), &C); }),
              "OrvMatrixDoubleRight class\n"s + reason::dimensionCheck + kind::function + "Sum");
}

/// Orders that differ, in each operation that joins a lower and an upper triangle.
template <class T>
void expectJoinedOrdersChecked(const std::string& lowerPlusUpperLabel) {
    using Upper = TriangularMatrix<T, Triangle::upper>;
    const TriangularMatrix<T, Triangle::lower> L(3, 3);
    const Upper R(2, 2);
    DenseMatrix<T> C;
    const auto message = [](const std::string& label) {
        return error<Upper>(reason::dimensionCheck, kind::function, label);
    };
    expectFatal({
        {[&] { Sum(L, R, &C); }, message(lowerPlusUpperLabel)},
        {[&] { Sum(R, L, &C); }, message("Sum")},
        {[&] { Difference(L, R, &C); }, message("Difference")},
        {[&] { Difference(R, L, &C); }, message("Difference")},
    });
}

TEST(TriangularPairs, DifferentOrdersAreReportedByTheUpperClass) {
    expectJoinedOrdersChecked<double>("Sum");
    expectJoinedOrdersChecked<float>("+Sum");
}

#define OVERLOADS_OF(function) [](auto&&... operands) { function(operands...); }

/// Checks operate(X, Y, &C) against the dense `expected`, apart and in place over each operand.
template <class Tri, class Operation, class First, class Second>
void expectPlacements(Operation operate, const First& X, const Second& Y,
                      const MatrixOf<Tri>& expected, double tolerance) {
    MatrixOf<Tri> C(1, 1);
    operate(X, Y, &C);
    EXPECT_LE(relativeDifference(C, expected), tolerance);
    if constexpr (std::same_as<First, MatrixOf<Tri>>) {
        C = X;
        operate(C, Y, &C);
        EXPECT_LE(relativeDifference(C, expected), tolerance);
        C = X;
        operate(&C, Y);
        EXPECT_LE(relativeDifference(C, expected), tolerance);
    } else {
        C = Y;
        operate(X, C, &C);
        EXPECT_LE(relativeDifference(C, expected), tolerance);
        C = Y;
        operate(X, &C);
        EXPECT_LE(relativeDifference(C, expected), tolerance);
    }
}

TYPED_TEST(Triangles, ProductsWithDenseMatricesAndVectors) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const int n = 17;
    const TypeParam R = randomTriangle<TypeParam>(n);
    const Matrix dense(R);
    const Matrix A = randomDense<Matrix>(5, n);
    const Matrix B = randomDense<Matrix>(n, 4);
    const double tolerance = 4 * n * epsilon<TypeParam>;
    expectPlacements<TypeParam>(OVERLOADS_OF(Product), A, R, A * dense, tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(Product), R, B, dense * B, tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(TProduct), transposedCopy(A), R, A * dense, tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(TProduct), R, B, transposedCopy(dense) * B, tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductT), A, R, A * transposedCopy(dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductT), R, transposedCopy(B), dense * B, tolerance);

    const Vector x = B.GetColumn(1);
    EXPECT_LE(relativeDifference(R * x, dense * x), tolerance);
    EXPECT_LE(relativeDifference(R % x, dense % x), tolerance);
    Vector y = x;
    Product(R, &y);
    EXPECT_EQ(y, R * x);
    y = x;
    TProduct(R, &y);
    EXPECT_EQ(y, R % x);

    Matrix C;
    expectFatal({
        {[&] { Product(B, R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "Product")},
        {[&] { TProduct(A, R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "TProduct")},
        {[&] { ProductT(R, B, &C); }, error<TypeParam>(reason::dimensionCheck, kind::function,
                                                       TypeParam::Traits::productTLabel)},
        {[&] { R* Vector(3); }, error<TypeParam>(reason::dimensionCheck, kind::op, "*")},
        {[&] { TProduct(R, Vector(3), &y); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "TProduct")},
    });
}

TYPED_TEST(Triangles, ProductsWithTheTransposeAreSymmetric) {
    using Matrix = MatrixOf<TypeParam>;
    const int n = 13;
    const TypeParam R = randomTriangle<TypeParam>(n);
    const Matrix dense(R);
    SymmetricMatrix<typename TypeParam::Element> S(2, 2);
    R.TProduct(&S);
    EXPECT_LE(relativeDifference(Matrix(S), transposedCopy(dense) * dense),
              4 * n * epsilon<TypeParam>);
    R.ProductT(&S);
    EXPECT_LE(relativeDifference(Matrix(S), dense * transposedCopy(dense)),
              4 * n * epsilon<TypeParam>);
    if constexpr (std::same_as<typename TypeParam::Element, float>) {
        SymmetricMatrix<float> other;
        R.ProductTToSymmetric(&other);
        EXPECT_EQ(other, S);
        R.TProductToSymmetric(&other);
        R.TProduct(&S);
        EXPECT_EQ(other, S);
    }
}

/// x of op(R) x = b, by LAPACK.
template <class Tri>
VectorOf<Tri> lapackSolve(const Tri& R, const VectorOf<Tri>& b, bool transpose) {
    MatrixOf<Tri> columnMajor(R);
    Transpose(&columnMajor);
    VectorOf<Tri> x = b;
    const int n = R.numRows();
    const int one = 1;
    int info = 0;
    const auto solve = [](auto... arguments) {
        if constexpr (std::same_as<typename Tri::Element, double>) {
            dtrtrs_(arguments...);
        } else {
            strtrs_(arguments...);
        }
    };
    solve(Tri::isUpper ? "U" : "L", transpose ? "T" : "N", "N", &n, &one,
          columnMajor.elements().data(), &n, x.GetHandle(), &n, &info);
    EXPECT_EQ(info, 0);
    return x;
}

TYPED_TEST(Triangles, SubstitutionsAgreeWithLapack) {
    using Vector = VectorOf<TypeParam>;
    for (const int n : {1, 2, 5, 40, 300}) {
        SCOPED_TRACE(n);
        const TypeParam R = randomTriangle<TypeParam>(n);
        const Vector b = randomDense<MatrixOf<TypeParam>>(n, 1).GetColumn(1);
        Vector x;
        Solve(R, b, &x);
        EXPECT_LE(relativeDifference(x, lapackSolve(R, b, false)), 8 * n * epsilon<TypeParam>);
        TransposeSolve(R, b, &x);
        EXPECT_LE(relativeDifference(x, lapackSolve(R, b, true)), 8 * n * epsilon<TypeParam>);
    }
}

TYPED_TEST(Triangles, ProductsWithInversesAgreeWithDenseOnes) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const int n = 12;
    const TypeParam R = randomTriangle<TypeParam>(n);
    const Matrix dense(R);
    const Matrix A = randomDense<Matrix>(3, n);
    const Matrix B = randomDense<Matrix>(n, 3);
    const Matrix S = randomDense<Matrix>(n, n) + 4.0 * randomDense<Matrix>(n, n, 9);
    const double tolerance = 64 * n * epsilon<TypeParam>;
    const auto expected = [](auto denseOperation, const Matrix& X, const Matrix& Y) {
        Matrix C;
        denseOperation(X, Y, &C);
        return C;
    };
    // The triangle inverted
    expectPlacements<TypeParam>(OVERLOADS_OF(IProduct), R, B,
                                expected(OVERLOADS_OF(IProduct), dense, B), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ITProduct), R, B,
                                expected(OVERLOADS_OF(ITProduct), dense, B), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductI), A, R,
                                expected(OVERLOADS_OF(ProductI), A, dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductIT), A, R,
                                expected(OVERLOADS_OF(ProductIT), A, dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(IProductT), R, A,
                                expected(OVERLOADS_OF(IProductT), dense, A), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(TProductI), B, R,
                                expected(OVERLOADS_OF(TProductI), B, dense), tolerance);
    // The dense matrix inverted
    expectPlacements<TypeParam>(OVERLOADS_OF(IProduct), S, R,
                                expected(OVERLOADS_OF(IProduct), S, dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ITProduct), S, R,
                                expected(OVERLOADS_OF(ITProduct), S, dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(IProductT), S, R,
                                expected(OVERLOADS_OF(IProductT), S, dense), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductI), R, S,
                                expected(OVERLOADS_OF(ProductI), dense, S), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(ProductIT), R, S,
                                expected(OVERLOADS_OF(ProductIT), dense, S), tolerance);
    expectPlacements<TypeParam>(OVERLOADS_OF(TProductI), R, S,
                                expected(OVERLOADS_OF(TProductI), dense, S), tolerance);

    const Vector b = B.GetColumn(2);
    Vector x;
    IProduct(R, b, &x);
    EXPECT_LE(relativeDifference(R * x, b), tolerance);
    ITProduct(R, b, &x);
    EXPECT_LE(relativeDifference(R % x, b), tolerance);
    Matrix C;
    expectFatal({
        {[&] { IProduct(R, A, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "IProduct")},
        {[&] { ITProduct(R, Vector(2), &x); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "ITProduct")},
        {[&] { ProductI(B, R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "ProductI")},
        {[&] { ProductIT(B, R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "ProductIT")},
        {[&] { IProductT(R, B, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "Solve")},
        {[&] { TProductI(A, R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "ProductI")},
        {[&] { TransposeSolve(R, &C); },
         error<TypeParam>(reason::dimensionCheck, kind::function, "TransposeSolve")},
        {[&] { ITProduct(R, &C); },
         error<TypeParam>(
             reason::dimensionCheck, kind::function,
             TypeParam::Traits::checksInPlaceITProduct ? "ITProduct" : "TransposeSolve")},
    });
}

TYPED_TEST(Triangles, ZeroPivotsGiveZeroUnknownsWithANote) {
    using Vector = VectorOf<TypeParam>;
    const int far = this->upper ? 3 : 1;   // solved last
    const int near = this->upper ? 1 : 3;  // solved first
    TypeParam R = this->small;
    R(far, far) = 0;
    Vector x;
    // Unknowns beyond the last (upper) or first (lower) non-zero of b are not looked at.
    Vector b(3);
    b(near) = 1;
    std::string printed = printedBy([&] { Solve(R, b, &x); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(x(near), 1 / R(near, near));

    b = Vector(3);
    b(far) = 1;
    printed = printedBy([&] { Solve(R, b, &x); });
    EXPECT_EQ(printed, formatted(TypeParam::Traits::singularNote, TypeParam::Traits::classText));
    EXPECT_EQ(x(far), 0);
    EXPECT_EQ(x, Vector(3));

    printed = printedBy([&] { TransposeSolve(R, b, &x); });
    EXPECT_EQ(support::occurrences(printed, "Singular"), 1);
    EXPECT_EQ(x(far), 0);

    Vector zeros(3);
    R(near, near) = 0;
    EXPECT_EQ(printedBy([&] { Solve(R, &zeros); }), "");
}

TYPED_TEST(Triangles, InverseTimesItselfIsTheIdentity) {
    using Matrix = MatrixOf<TypeParam>;
    for (const int n : {1, 4, 33, 120}) {
        SCOPED_TRACE(n);
        const TypeParam R = randomTriangle<TypeParam>(n);
        TypeParam X = R;
        EXPECT_TRUE(Inverse(&X));
        Matrix identity(n, n);
        identity.SetDiagonal(0, 1.0);
        EXPECT_LE(relativeDifference(Matrix(X * R), identity), 4 * n * epsilon<TypeParam>);
        EXPECT_NEAR(X.Determinant() * R.Determinant(), 1, 4 * n * epsilon<TypeParam>);
    }
    // The closed forms of the single-precision matrices' examples
    TypeParam two(2, 2, {2, 1, 4});  // rows (2 1 / . 4) or (2 / 1 4)
    EXPECT_TRUE(Inverse(&two));
    EXPECT_THAT(valuesOf(two), ElementsAre(0.5, -0.125, 0.25));

    TypeParam R = this->small;
    const int zero = 2;
    R(zero, zero) = 0;
    std::string printed = printedBy([&] { EXPECT_FALSE(Inverse(&R)); });
    EXPECT_EQ(printed, TypeParam::Traits::inverseNote);
    const Matrix inverse(R);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(inverse(zero, j), j == zero ? 1 : 0);
}

/// The condition number in the infinity norm, from LAPACK's estimate.
template <class Tri>
double lapackCondition(const Tri& R) {
    MatrixOf<Tri> columnMajor(R);
    Transpose(&columnMajor);
    const int n = R.numRows();
    std::vector<typename Tri::Element> work(3 * n);
    std::vector<int> iwork(n);
    typename Tri::Element rcond = 0;
    int info = 0;
    const auto estimate = [](auto... arguments) {
        if constexpr (std::same_as<typename Tri::Element, double>) {
            dtrcon_(arguments...);
        } else {
            strcon_(arguments...);
        }
    };
    estimate("I", Tri::isUpper ? "U" : "L", "N", &n, columnMajor.elements().data(), &n, &rcond,
             work.data(), iwork.data(), &info);
    return 1 / double{rcond};
}

TYPED_TEST(Triangles, ConditionEstimateAgainstLapackAndTheExactValue) {
    for (const int n : {1, 3, 10, 60, 200}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << n << " " << seed);
            TypeParam R = randomTriangle<TypeParam>(n, seed);
            R(1 + n / 2, 1 + n / 2) *= 1e-4;  // ill conditioned
            TypeParam X = R;
            Inverse(&X);
            const double exact = double{R.NormI()} * X.NormI();
            const double estimate = R.ConditionEstimate();
            EXPECT_LE(estimate, exact * (1 + 8 * n * epsilon<TypeParam>));
            EXPECT_GE(estimate, exact / 3);
            EXPECT_GE(estimate, lapackCondition(R) / 3);
        }
    }
    TypeParam identity(4, 4);
    for (int i = 1; i <= 4; ++i) identity(i, i) = 1;
    EXPECT_EQ(identity.ConditionEstimate(), 1);
    identity(2, 2) = 0;
    EXPECT_EQ(identity.ConditionEstimate(), TypeParam::Traits::big);
}

/// The singular values of a triangle, in decreasing order, by LAPACK.
template <class Tri>
std::vector<typename Tri::Element> lapackSingularValues(const Tri& R) {
    const MatrixOf<Tri> byColumns = transposedCopy(MatrixOf<Tri>(R));
    const records::MaskedFloatingPointFaults lapackMayTrap;
    return lapack::singularValues(
        R.numRows(), R.numRows(),
        std::vector(byColumns.elements().begin(), byColumns.elements().end()));
}

TEST(DoubleTriangles, ConditionNumberFromSingularValues) {
    for (const int n : {1, 6, 40}) {
        OrvMatrixDoubleLeft L = randomTriangle<OrvMatrixDoubleLeft>(n);
        L(n, n) *= 1e-6;
        const std::vector<double> s = lapackSingularValues(L);
        // The smallest singular value is known to eps times the largest, so the condition
        // number to eps times itself, relatively.
        const double condition = s.front() / s.back();
        EXPECT_NEAR(L.ConditionNumber(), condition,
                    64 * n * orvMachEpsDouble * condition * condition);
        const OrvMatrixDoubleRight R(L.numRows(), L.numRows());
        EXPECT_EQ(R.ConditionNumber(), libraryInfinity);
    }
}

TEST(FloatTriangles, Norm2IsTheLargestSingularValue) {
    OrvMatrixRight R(2, 2);
    R(1, 2) = 3;
    EXPECT_EQ(R.Norm2(), 3);
    const OrvMatrixLeft L = randomTriangle<OrvMatrixLeft>(25);
    EXPECT_NEAR(L.Norm2(), lapackSingularValues(L).front(), 8 * orvMachEpsFloat * L.Norm2());
}

TEST(TriangularPairs, TheLowerEstimateIsTheUpperOneOfTheReversedMatrix) {
    const int n = 30;
    const OrvMatrixDoubleLeft L = randomTriangle<OrvMatrixDoubleLeft>(n, 5);
    OrvMatrixDoubleRight R(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) R(n + 1 - i, n + 1 - j) = L(i, j);
    }
    EXPECT_NEAR(L.ConditionEstimate(), R.ConditionEstimate(), 1e-13 * R.ConditionEstimate());
}

TYPED_TEST(Triangles, NormsAndExtremes) {
    TypeParam R = -1.0 * this->small;
    // rows (-1 -2 -3 / -4 -5 / -6) or (-1 / -2 -3 / -4 -5 -6)
    EXPECT_EQ(R.NormI(), this->upper ? 9 : 15);
    EXPECT_EQ(R.Norm1(), this->upper ? 14 : 8);
    EXPECT_NEAR(R.NormF(), std::sqrt(91.0), 1e-5);
    EXPECT_EQ(R.NormSizeMax(), 18);
    int i = 0;
    int j = 0;
    EXPECT_EQ(R.Max(), -1);
    EXPECT_EQ(R.Max(&i, &j), 0);  // nothing above the start
    EXPECT_EQ(std::pair(i, j), std::pair(1, 1));
    EXPECT_EQ(R.MinAbs(&i, &j), 1);
    EXPECT_EQ(R.Min(&i, &j), -6);
    EXPECT_EQ(std::pair(i, j), std::pair(3, 3));
    EXPECT_EQ(R.MaxAbs(&i), 6);
    EXPECT_EQ(R.MinAbs(), 1);
}

TYPED_TEST(Triangles, FilesReadBack) {
    using Tri = TypeParam;
    const Tri& R = this->small;
    R.Save("text");
    const auto line = [](std::initializer_list<double> values) {
        std::string text;
        for (const double x : values) text += formatted(Tri::Traits::fileFormat, x);
        return text + "\n";
    };
    EXPECT_EQ(readFile("text"), this->upper
                                    ? " 3 3\n" + line({1, 2, 3}) + line({4, 5}) + line({6})
                                    : " 3 3\n" + line({1}) + line({2, 3}) + line({4, 5, 6}));
    R.Save(binaryFile, "binary");
    // Two int32, the spare value and six elements
    EXPECT_EQ(readFile("binary").size(), 8 + 7 * sizeof(typename Tri::Element));
    EXPECT_EQ(Tri("text"), R);
    EXPECT_EQ(Tri(binaryFile, "binary"), R);

    const Tri big = randomTriangle<Tri>(25);
    big.Save("text");
    big.Save(binaryFile, "binary");
    Tri loaded(4, 4);
    Load(&loaded, "text");
    EXPECT_LE(relativeDifference(MatrixOf<Tri>(loaded), MatrixOf<Tri>(big)), 2 * epsilon<Tri>);
    Load(&loaded, binaryFile, "binary");
    EXPECT_EQ(loaded, big);

    // A failed write names the file only in the text form.
    expectFatal({
        {[&] { R.Save("/dev/full"); },
         Tri::Traits::classText + (reason::cannotWrite + "/dev/full"s) + kind::function + "Save"},
        {[&] { R.Save(binaryFile, "/dev/full"); },
         error<Tri>(reason::cannotWrite, kind::function, "Save")},
    });

    Tri(0, 0).Save(binaryFile, "empty");
    EXPECT_EQ(readFile("empty"), std::string(8, '\0'));
    Load(&loaded, binaryFile, "empty");
    EXPECT_EQ(loaded.numRows(), 0);
    writeFile("empty", " 0 0\n");
    Load(&loaded, "empty");
    EXPECT_EQ(loaded.numRows(), 0);
}

TYPED_TEST(Triangles, FileReadersRefuseBadFilesBeforeAllocating) {
    using Tri = TypeParam;
    const std::string classText = Tri::Traits::classText;
    writeFile("rectangle", "2 3\n1 2 3");
    writeFile("short", "3 3\n1 2 3 4 5");
    writeFile("word", "2 2\n1 two 3");
    writeFile("empty", "0 0\n");
    // n(n+1)/2 for n = 92682 does not fit an int, and would wrap to a small count.
    writeFile("huge", "92682 92682\n1 2 3");
    writeFile("binaryHuge", "\x0A\x6A\x01\0\x0A\x6A\x01\0"s + std::string(24, '\0'));
    writeFile("binaryShort", "\2\0\0\0\2\0\0\0"s + std::string(12, '\0'));
    Tri R;
    const std::string openLabel = this->upper ? "Constructor" : "FILE";
    const std::string openKind = this->upper ? kind::function : kind::constructor;
    const std::string binaryReadName = this->upper ? "binaryShort" : "";
    expectFatal({
        {[&] { Load(&R, "rectangle"); },
         error<Tri>(reason::dimensionCheck, kind::function, "ChangeDimensions")},
        {[&] { Tri("rectangle"); },
         error<Tri>(reason::dimensionCheck, kind::function, "Initialize")},
        {[&] { Tri("empty"); }, error<Tri>(reason::dimensionCheck, kind::constructor, "FILE")},
        {[&] { Load(&R, "short"); },
         classText + reason::cannotRead + "short" + kind::function + "Load"},
        {[&] { Load(&R, "word"); },
         classText + reason::cannotRead + "word" + kind::function + "Load"},
        {[&] { Load(&R, "huge"); }, error<Tri>(reason::noRoomInHeap, kind::function, "Initialize")},
        {[&] { Load(&R, binaryFile, "binaryHuge"); },
         error<Tri>(reason::noRoomInHeap, kind::function, "Initialize")},
        {[&] { Load(&R, binaryFile, "binaryShort"); },
         classText + reason::cannotRead + binaryReadName + kind::function + "Load"},
        {[&] { Tri(binaryFile, "binaryShort"); },
         classText + reason::cannotRead + "binaryShort" + kind::constructor + "FILE"},
        {[&] { Tri("missing"); },
         classText + reason::cannotOpen + "missing" + openKind + openLabel},
        {[&] { Tri(binaryFile, "missing"); },
         classText + reason::cannotOpen + "missing" + kind::constructor + "FILE"},
        {[&] { Load(&R, "missing"); },
         classText + reason::cannotOpen + "missing" + kind::function + "Load"},
    });
}

TYPED_TEST(Triangles, PrintForm) {
    using Traits = typename TypeParam::Traits;
    const TypeParam R(2, 2, {1, 2, 3});
    const std::string printed = printedBy([&] { R.Print(); });
    const auto row = [](double a, double b) {
        return formatted(Traits::printFormat, a) + formatted(Traits::printFormat, b) + "\n";
    };
    EXPECT_EQ(printed, formatted("\n%s No.%d", Traits::name, R.objectNumber()) +
                           formatted(Traits::printHeader, 2, 2) +
                           (TypeParam::isUpper ? row(1, 2) + row(0, 3) : row(1, 0) + row(2, 3)));
    EXPECT_THAT(printed, HasSubstr(TypeParam::isUpper ? "rows 2 columns 2" : "rows 2 cols 2"));
}

/// Single precision saturates where a result leaves the float range, instead of overflowing.
TEST(FloatTriangles, ResultsBeyondTheFloatRangeSaturate) {
    const TrappedFaults traps;
    constexpr float big = 3.4028235e38f;
    EXPECT_THAT(valuesOf(OrvMatrixRight(2, 2, {1e39, -1e39, 1})), ElementsAre(big, -big, 1));

    const OrvMatrixRight R(2, 2, {1e30, 1e30, 1e30});
    OrvMatrix C;
    Product(R, OrvMatrix(2, 2, {1e30, 1, 1e30, 1}), &C);
    EXPECT_THAT(valuesOf(C), ElementsAre(big, 2e30f, big, 1e30f));
    OrvVector y;
    TProduct(R, OrvVector{1e30, 1e30}, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(big, big));
    TProduct(OrvMatrixLeft(2, 2, {1e30, 1e30, 1e30}), OrvVector{1e30, 1e30}, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(big, big));

    OrvVector x{1e30, 1};
    Solve(OrvMatrixLeft(2, 2, {1e-30, 1, 1}), &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(big, -big));

    OrvMatrixRight tiny(1, 1, {1e-39});  // subnormal
    EXPECT_TRUE(Inverse(&tiny));
    EXPECT_EQ(tiny(1, 1), big);
    // The estimate's intermediates are doubles: 1e60 would not fit a float.
    EXPECT_EQ(OrvMatrixRight(2, 2, {1e-30, 1, 1e-30}).ConditionNumberEstimate(), big);
    static_assert(std::same_as<decltype(OrvMatrixLeft().ConditionNumberEstimate()), float>);
    // The norm estimate is a double, and n times the largest element may exceed the float range.
    EXPECT_EQ(OrvMatrixLeft(2, 2, {3e38, 0, -3e38}).NormEstimate(), 2 * double{3e38f});
    EXPECT_EQ(OrvMatrixRight(2, 2, {3e38, 0, -3e38}).NormEstimate(), 2 * double{3e38f});

    Sum(OrvMatrixLeft(1, 1, {3e38}), OrvMatrixRight(1, 1, {3e38}), &C);
    EXPECT_EQ(C(1, 1), big);
}

}  // namespace
}  // namespace numlib
