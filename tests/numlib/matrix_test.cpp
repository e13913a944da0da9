// The dense matrix: access, products in every placement, and its errors, in both precisions.
#include <cmath>
#include <limits>
#include <random>

#include "both_precisions.h"
#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/factored/inverse_products.h"

namespace numlib {
namespace {

using testing::ElementsAre;

/// Small multiples of 1/2, so that products are exact; about `density` of them are not zero.
template <class T = double>
MatrixOf<T> randomMatrix(int rows, int columns, double density = 1.0) {
    static std::mt19937 random(1);
    MatrixOf<T> A(rows, columns);
    for (T& x : A.elements()) {
        if (std::bernoulli_distribution(density)(random)) x = static_cast<T>(random() % 9) - 4.5f;
    }
    return A;
}

template <class Matrix>
Matrix transposedCopy(Matrix A) {
    Transpose(&A);
    return A;
}

template <class Matrix>
Matrix plainProduct(const Matrix& A, const Matrix& B) {
    Matrix C(A.numRows(), B.numColumns());
    for (int i = 1; i <= C.numRows(); ++i) {
        for (int j = 1; j <= C.numColumns(); ++j) C(i, j) = Dot(A.GetRow(i), B.GetColumn(j));
    }
    return C;
}

/// Runs an operation with the result apart, over either operand, and in both short forms.
template <class Operation, class Matrix>
void expectEveryPlacement(Operation operate, const Matrix& A, const Matrix& B,
                          const Matrix& expected) {
    std::vector<Matrix> results{randomMatrix<typename Matrix::Element>(2, 3), A, B, A, B};
    operate(A, B, &results[0]);
    operate(results[1], B, &results[1]);
    operate(A, results[2], &results[2]);
    operate(&results[3], B);
    operate(A, &results[4]);
    for (const Matrix& result : results) {
        SCOPED_TRACE(&result - results.data());
        EXPECT_EQ(result.numRows(), expected.numRows());
        EXPECT_THAT(valuesOf(result),
                    testing::Pointwise(testing::DoubleNear(1e-11), valuesOf(expected)));
    }
}

#define OVERLOADS_OF(function) [](const auto&... operands) { function(operands...); }

template <class Matrix>
void expectProducts(const Matrix& A, const Matrix& B) {
    const Matrix C = plainProduct(A, B);
    expectEveryPlacement(OVERLOADS_OF(Product), A, B, C);
    expectEveryPlacement(OVERLOADS_OF(TProduct), transposedCopy(A), B, C);
    expectEveryPlacement(OVERLOADS_OF(ProductT), A, transposedCopy(B), C);
}

template <class T>
class Matrices : public testing::Test {};
TYPED_TEST_SUITE(Matrices, ElementTypes, ElementTypeNames);

TYPED_TEST(Matrices, ProductsOfDenseAndSparseFactors) {
    for (const double left : {1.0, 0.1}) {
        for (const double right : {1.0, 0.1, 0.01}) {
            expectProducts(randomMatrix<TypeParam>(7, 20, left),
                           randomMatrix<TypeParam>(20, 15, right));
            expectProducts(randomMatrix<TypeParam>(7, 20, left),
                           randomMatrix<TypeParam>(20, 20, right));
        }
    }
}

TYPED_TEST(Matrices, ProductsWithItself) {
    using Matrix = MatrixOf<TypeParam>;
    for (const Matrix& A : {randomMatrix<TypeParam>(5, 5), randomMatrix<TypeParam>(3, 6)}) {
        expectProducts(A, transposedCopy(A));
        Matrix self = A;
        ProductT(self, self, &self);
        EXPECT_EQ(self, plainProduct(A, transposedCopy(A)));
    }
    Matrix A = randomMatrix<TypeParam>(4, 4);
    const Matrix fifth = A * A * A * A * A;
    OrvPowInt(&A, 5);
    EXPECT_EQ(A, fifth);
}

TEST(Matrix, ProductsWithAnInverseUndoThePlainOnes) {
    using Matrix = OrvMatrixDouble;
    using Vector = OrvVectorDouble;
    Matrix M = randomMatrix(5, 5);
    M.SetDiagonal(1, 20.0);
    M(5, 1) = 20;  // each row has one dominant element, off the diagonal
    const Matrix X = randomMatrix(5, 3);
    const Matrix Y = randomMatrix(2, 5);
    expectEveryPlacement(OVERLOADS_OF(IProduct), M, M * X, X);
    expectEveryPlacement(OVERLOADS_OF(ITProduct), M, M % X, X);
    expectEveryPlacement(OVERLOADS_OF(IProductT), M, transposed(M * X), X);
    expectEveryPlacement(OVERLOADS_OF(ProductI), Y * M, M, Y);
    expectEveryPlacement(OVERLOADS_OF(ProductIT), Y * transposed(M), M, Y);
    expectEveryPlacement(OVERLOADS_OF(TProductI), transposed(Y * M), M, Y);

    const Vector x = X.GetColumn(1);
    Vector b = M * (M % x);
    IProduct(M, &b);
    ITProduct(M, &b);
    EXPECT_LT((b - x).NormI(), 1e-12);
    EXPECT_EQ(fatalText([&] { IProduct(X, &b); }),
              "OrvFactoredDouble class\n\nDimension check failure\n\nFunction: SpecificInitialize");
}

TYPED_TEST(Matrices, ProductsWithVectors) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    Matrix A(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_THAT(valuesOf(A * Vector{1, 10}), ElementsAre(21, 43, 65));
    EXPECT_THAT(valuesOf(A % Vector{1, 10, 100}), ElementsAre(531, 642));
    A.ScaleRows(Vector{1, 0.5, 2});
    A.ScaleColumns(Vector{2, 1});
    EXPECT_THAT(valuesOf(A), ElementsAre(2, 2, 3, 2, 20, 12));

    A = ProductT(Vector{1, 2}, Vector{3, 4});
    SumRankOne(Vector{2, 4}, Vector{1, 0}, 2.0, &A);
    SumRankOne(-1.0, Vector{1, 0}, Vector{0, 2}, &A);
    EXPECT_THAT(valuesOf(A), ElementsAre(4, 2, 8, 8));
}

TYPED_TEST(Matrices, ItsOwnRowServesAsAVector) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const std::vector<std::pair<std::function<void(Matrix&, Vector&)>, Vector>> cases = {
        {[](Matrix& A, Vector& row) {
             Product(A, Vector{1, 1}, &row);
         },
         {3, 7, 3, 4}},
        {[](Matrix& A, Vector& row) { SumRankOne(row, row, &A); }, {2, 4, 5, 8}},
        {[](Matrix& A, Vector& row) { A.SetColumn(2, row); }, {1, 1, 3, 2}},
        {[](Matrix& A, Vector& row) { A.ScaleColumns(row); }, {1, 4, 3, 8}},
        {[](Matrix& A, Vector& row) { Product(&A), row = 0.0; }, {0, 0, 15, 22}},
    };
    for (const auto& [operate, expected] : cases) {
        Matrix A(2, 2, {1, 2, 3, 4});
        Vector row;
        A.UseMatrixRowAsVector(1, &row);
        operate(A, row);
        EXPECT_EQ(valuesOf(A), valuesOf(expected));
    }
}

TYPED_TEST(Matrices, AllItsElementsServeAsAVector) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    Matrix A(2, 2, {1, 2, 3, 4});
    Vector v;
    EXPECT_EQ(A.UseMatrixAsVector(&v), &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(1, 2, 3, 4));
    v[3] = 7;
    EXPECT_EQ(A(2, 1), 7);
}

TYPED_TEST(Matrices, RowsColumnsDiagonalsAndBlocks) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    Matrix A(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_THAT(valuesOf(A.GetDiagonal(-1) && A.GetDiagonal(2)), ElementsAre(4, 8, 3));
    EXPECT_EQ(Matrix(2, 2, 2, 2, A), Matrix(2, 2, {5, 6, 8, 9}));
    EXPECT_EQ((Matrix(1, 3, A) && Matrix(2, 3, 2, 1, A)), A);

    A = Matrix(2, 2, A) || Matrix(Vector{0, 0});
    A.SetDiagonal(1, -1.0);
    A.SetDiagonal(-2, -2.0);
    A.SetColumn(1, 7.0);
    EXPECT_EQ(A, Matrix(2, 3, {7, -1, 0, 7, 5, -1}));
    EXPECT_NE(A, Matrix(3, 2, A.elements().data()));
    EXPECT_EQ(Matrix(0, 5), Matrix(3, 0));
}

TYPED_TEST(Matrices, NumbersStayWithTheirObjects) {
    using Matrix = MatrixOf<TypeParam>;
    Matrix A(2, 3);
    Matrix B = -A;
    const int number = A.objectNumber();
    EXPECT_EQ(Matrix::OrvCount, number + 1);
    Transpose(&B);
    Swap(&A, &B);
    B = A * B;
    EXPECT_TRUE(A.objectNumber() == number && A.numColumns() == 2);
    EXPECT_TRUE(B.objectNumber() == number + 1 && B.numRows() == 3);
}

TYPED_TEST(Matrices, ErrorsNameTheClassAndTheOperation) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    Matrix A(3, 2);
    Vector v(3);
    const bool single = std::same_as<TypeParam, float>;
    const std::string matrixText = Precision<TypeParam>::matrixText;
    const std::string index = matrixText + "\nIndex out of range\n";
    const std::string dimension = matrixText + "\nDimension check failure\n";
    const std::string vectorDimension =
        Precision<TypeParam>::vectorText + std::string("\nDimension check failure\n");
    const std::string twin = single ? "OrvMatrix" : "OrvMatrixDouble";
    expectFatal({
        {[&] { A(1, 3); }, index + "\nOperator: ()"},
        {[&] { A.SetRow(2, v); }, index + "\nFunction: SetRow"},
        {[&] { A.UseMatrixRowAsVector(4, &v); }, index + "\nFunction: UseMatrixRowAsVector"},
        {[&] { Matrix(4, 4).GetDiagonal(4); }, index + "\nFunction: GetDiagonal"},
        {[&] { A.GetDiagonal(0); }, matrixText + "No Square " + twin + " in GetDiagonal"},
        {[&] { Matrix(3, 3, A); }, dimension + "\nConstructor: Sub" + twin},
        {[&] { Matrix(2, 2, 3, 1, A); }, index + "\nConstructor: Sub" + twin},
        {[&] {
             Matrix(2, 2, {1, 2, 3});
         },
         dimension + "\nFunction: Initialize"},
        {[&] { A += transposedCopy(A); }, dimension + "\nOperator: +="},
        {[&] { A* A; }, dimension + "\nOperator: Product"},
        {[&] { A *= A; }, dimension + "\nOperator: *="},
        {[&] { A % Matrix(2, 2); },
         dimension + (single ? "\nOperator: Product" : "\nOperator: TProduct")},
        {[&] { A %= Matrix(2, 2); }, dimension + (single ? " %=" : "\nOperator: %=")},
        {[&] { ProductT(A, Matrix(3, 3), &A); },
         dimension + (single ? "\nOperator: ProductT" : "\nFunction:  ProductT")},
        {[&] { ProductT(&A, Matrix(3, 3)); },
         dimension + (single ? " ProductT" : "\nFunction:  ProductT")},
        {[&] { A || Matrix(2, 2); }, dimension + "\nOperator: ||"},
        {[&] { A.ScaleColumns(v); }, dimension + "\nFunction: InsertRow"},
        {[&] { SumRankOne(v, v, &A); }, dimension + "\nFunction: SumRankOne"},
        {[&] { Product(A, &v); },
         vectorDimension + (single ? "\nFunction: Product" : "\nOperator: Product")},
        {[&] { A % Vector(2); }, vectorDimension + "\nFunction: %TProduct"},
        {[&] { OrvPowInt(&A, 2); }, "\nOrvPowInt(A,n) can not be used with m != n"},
        {[] { Matrix(65536, 65536); }, matrixText + "\nNo room in heap\n\nFunction: Initialize"},
    });
}

/// Squares only while bits of the power remain, so that no needless square overflows.
TYPED_TEST(Matrices, ARectangularProductWithItsOwnTransposeSumsInDouble) {
    using Matrix = MatrixOf<TypeParam>;
    // Few enough non-zeros for the sparse products, whose float sums would give 2^24.
    Matrix A(1, 15);
    A.SetRow(1, VectorOf<TypeParam>{4096, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const Matrix copy = A;
    ProductT(&A, copy);
    EXPECT_THAT(valuesOf(A), ElementsAre(16777218));
    A = copy;
    ProductT(copy, &A);
    EXPECT_THAT(valuesOf(A), ElementsAre(16777218));
}

TYPED_TEST(Matrices, PowersNeedNoSquareBeyondTheLast) {
    using Matrix = MatrixOf<TypeParam>;
    const double root = std::sqrt(std::numeric_limits<TypeParam>::max()) / 2;
    const TrappedFaults trapped;
    for (const int n : {1, 2, 4}) {
        Matrix A(1, 1, {std::pow(root, 2.0 / n)});
        OrvPowInt(&A, n);
        EXPECT_NEAR(A(1, 1) / (root * root), 1, 8 * epsilonOf<TypeParam>) << n;
    }
}

// What only the single-precision twin does, or names otherwise.

TEST(SinglePrecisionMatrix, ResultsBeyondTheFloatRangeSaturate) {
    const float largest = std::numeric_limits<float>::max();
    const TrappedFaults trapped;
    OrvMatrix A(1, 2, {1e39, -1e39});
    EXPECT_THAT(valuesOf(A), ElementsAre(largest, -largest));
    EXPECT_THAT(valuesOf(OrvMatrixDouble(1, 2, {1e39, -1e39})), ElementsAre(1e39, -1e39));

    A = OrvMatrix(2, 2, {3e38, 3e38, 0, 1});
    A *= OrvMatrix(2, 2, {1, 1, 1, 1});
    EXPECT_THAT(valuesOf(A), ElementsAre(largest, largest, 1, 1));
    SumRankOne(OrvVector{3e38, 0}, OrvVector{1, 0}, &A);
    EXPECT_EQ(A(1, 1), largest);
    A.SetAllValues(2e19);
    ProductT(&A);
    EXPECT_THAT(valuesOf(A), testing::Each(largest));
    A = OrvMatrix(1, 2, {3e38, 3e38});
    EXPECT_THAT(valuesOf(A * OrvMatrix(2, 1, {1, 1})), ElementsAre(largest));
}

TEST(SinglePrecisionMatrix, ASquareTransposedProductInPlaceWarns) {
    const std::string warning = "\nWarning!!\nQUI";
    const OrvMatrix square(2, 2, {1, 2, 3, 4});
    OrvMatrix A = square;
    EXPECT_EQ(printedBy([&] { TProduct(&A); }), warning);
    EXPECT_THAT(valuesOf(A), ElementsAre(10, 14, 14, 20));
    A = square;
    EXPECT_EQ(printedBy([&] { A %= square; }), warning);
    EXPECT_EQ(A, OrvMatrix(2, 2, {10, 14, 14, 20}));
    OrvMatrixDouble B(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(printedBy([&] { TProduct(&B, B); }), "");

    A = OrvMatrix(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(printedBy([&] { TProduct(&A); }), "");
    EXPECT_EQ(A, OrvMatrix(2, 2, {35, 44, 44, 56}));
    A = OrvMatrix(2, 3, {1, 2, 3, 4, 5, 6});
    ProductT(&A);
    EXPECT_EQ(A, OrvMatrix(2, 2, {14, 32, 32, 77}));
}

}  // namespace
}  // namespace numlib
