// The dense matrix: access, products in every placement, and its errors.
#include <random>

#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/factored/inverse_products.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;

/// Small multiples of 1/2, so that products are exact; about `density` of them are not zero.
Matrix randomMatrix(int rows, int columns, double density = 1.0) {
    static std::mt19937 random(1);
    Matrix A(rows, columns);
    for (double& x : A.elements()) {
        if (std::bernoulli_distribution(density)(random))
            x = static_cast<double>(random() % 9) - 4.5;
    }
    return A;
}

Matrix plainProduct(const Matrix& A, const Matrix& B) {
    Matrix C(A.numRows(), B.numColumns());
    for (int i = 1; i <= C.numRows(); ++i) {
        for (int j = 1; j <= C.numColumns(); ++j) C(i, j) = Dot(A.GetRow(i), B.GetColumn(j));
    }
    return C;
}

/// Runs an operation with the result apart, over either operand, and in both short forms.
template <class Operation>
void expectEveryPlacement(Operation operate, const Matrix& A, const Matrix& B,
                          const Matrix& expected) {
    std::vector<Matrix> results{randomMatrix(2, 3), A, B, A, B};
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

void expectProducts(const Matrix& A, const Matrix& B) {
    const Matrix C = plainProduct(A, B);
    expectEveryPlacement(OVERLOADS_OF(Product), A, B, C);
    expectEveryPlacement(OVERLOADS_OF(TProduct), transposed(A), B, C);
    expectEveryPlacement(OVERLOADS_OF(ProductT), A, transposed(B), C);
}

TEST(Matrix, ProductsOfDenseAndSparseFactors) {
    for (const double left : {1.0, 0.1}) {
        for (const double right : {1.0, 0.1, 0.01}) {
            expectProducts(randomMatrix(7, 20, left), randomMatrix(20, 15, right));
            expectProducts(randomMatrix(7, 20, left), randomMatrix(20, 20, right));
        }
    }
}

TEST(Matrix, ProductsWithItself) {
    for (const Matrix& A : {randomMatrix(5, 5), randomMatrix(3, 6)}) {
        expectProducts(A, transposed(A));
        Matrix self = A;
        ProductT(self, self, &self);
        EXPECT_EQ(self, plainProduct(A, transposed(A)));
    }
    Matrix A = randomMatrix(4, 4);
    const Matrix fifth = A * A * A * A * A;
    OrvPowInt(&A, 5);
    EXPECT_EQ(A, fifth);
}

TEST(Matrix, ProductsWithAnInverseUndoThePlainOnes) {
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

TEST(Matrix, ProductsWithVectors) {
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

TEST(Matrix, ItsOwnRowServesAsAVector) {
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

TEST(Matrix, RowsColumnsDiagonalsAndBlocks) {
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

TEST(Matrix, NumbersStayWithTheirObjects) {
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

TEST(Matrix, ErrorsNameTheClassAndTheOperation) {
    Matrix A(3, 2);
    Vector v(3);
    const std::string index = "OrvMatrixDouble class\n\nIndex out of range\n";
    const std::string dimension = "OrvMatrixDouble class\n\nDimension check failure\n";
    const std::string vectorDimension = "OrvVectorDouble class\n\nDimension check failure\n";
    expectFatal({
        {[&] { A(1, 3); }, index + "\nOperator: ()"},
        {[&] { A.SetRow(2, v); }, index + "\nFunction: SetRow"},
        {[&] { A.UseMatrixRowAsVector(4, &v); }, index + "\nFunction: UseMatrixRowAsVector"},
        {[&] { Matrix(4, 4).GetDiagonal(4); }, index + "\nFunction: GetDiagonal"},
        {[&] { A.GetDiagonal(0); },
         "OrvMatrixDouble class\nNo Square OrvMatrixDouble in GetDiagonal"},
        {[&] { Matrix(3, 3, A); }, dimension + "\nConstructor: SubOrvMatrixDouble"},
        {[&] { Matrix(2, 2, 3, 1, A); }, index + "\nConstructor: SubOrvMatrixDouble"},
        {[&] {
             Matrix(2, 2, {1, 2, 3});
         },
         dimension + "\nFunction: Initialize"},
        {[&] { A += transposed(A); }, dimension + "\nOperator: +="},
        {[&] { A* A; }, dimension + "\nOperator: Product"},
        {[&] { A *= A; }, dimension + "\nOperator: *="},
        {[&] { A %= Matrix(2, 2); }, dimension + "\nOperator: %="},
        {[&] { ProductT(&A, Matrix(3, 3)); }, dimension + "\nFunction:  ProductT"},
        {[&] { A || Matrix(2, 2); }, dimension + "\nOperator: ||"},
        {[&] { A.ScaleColumns(v); }, dimension + "\nFunction: InsertRow"},
        {[&] { SumRankOne(v, v, &A); }, dimension + "\nFunction: SumRankOne"},
        {[&] { Product(A, &v); }, vectorDimension + "\nOperator: Product"},
        {[&] { A % Vector(2); }, vectorDimension + "\nFunction: %TProduct"},
        {[&] { OrvPowInt(&A, 2); }, "\nOrvPowInt(A,n) can not be used with m != n"},
        {[] { Matrix(65536, 65536); },
         "OrvMatrixDouble class\n\nNo room in heap\n\nFunction: Initialize"},
    });
}

}  // namespace
}  // namespace numlib
