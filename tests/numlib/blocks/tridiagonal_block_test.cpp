// The block-tridiagonal matrix and its Gauss factorization: layout, products, solves against the
// dense Gauss, the condition estimate and determinant, and the mended faults.
#include <random>
#include <string>

#include "numlib/blocks/run_checks.h"
#include "numlib/blocks/tridiagonal_block_gauss.h"
#include "numlib/factored/gauss.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Tridiagonal = OrvMatrixDoubleTridiagonalBlock;
using Gauss = OrvFactoredDoubleTridiagonalBlockGauss;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;

const std::string matrixClass = "OrvMatrixDoubleTridiagonalBlock class\n";
const std::string gaussClass = "OrvFactoredDoubleTridiagonalBlockGauss class\n";

auto near(const Vector& expected, double tolerance = 1e-12) {
    return testing::Pointwise(testing::DoubleNear(tolerance), valuesOf(expected));
}

TEST(TridiagonalBlockMatrix, LayoutAndAccess) {
    const Tridiagonal A(6, 2);
    EXPECT_EQ(A.size(), 29);
    EXPECT_EQ(A.GetFirstColumns()(3), 1);
    EXPECT_EQ(A.GetLastColumns()(4), 6);
    EXPECT_EQ(A.GetFirstColumns()(5), 3);
    EXPECT_EQ(Tridiagonal(4, 2).size(), 17);
    EXPECT_EQ(Tridiagonal(3, 3).size(), 10);  // one block, stored alone
    Tridiagonal B(6, 2);
    B(3, 6) = 1;
    expectFatal(
        {{[] { Tridiagonal(7, 2); }, "Wrong number of rows"},
         {[] { Tridiagonal(6, 0); }, "Wrong number of rows"},
         {[&] { B(1, 5); }, matrixClass + reason::indexOutOfRange + kind::op + "()row 1 column 5"},
         {[&] { B(7, 6); },
          matrixClass + reason::indexOutOfRange + kind::op + "()row 7 column 6"}});
    EXPECT_THAT(printedBy([&] { Tridiagonal(4, 2).PrintStructure(); }),
                testing::EndsWith("\n\n*xxx\nx*xx\nxx*x\nxxx*"));
}

TEST(TridiagonalBlockMatrix, ProductsAndAssignment) {
    Tridiagonal A(9, 3);
    fillRuns(&A, 1);
    const Vector x = randomVector(9, 2);
    Vector y;
    Product(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(denseOfRuns(A) * x, 1e-14));
    TProduct(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(denseOfRuns(A) % x, 1e-14));
    y = x;
    Product(A, y, &y);
    EXPECT_THAT(valuesOf(y), near(denseOfRuns(A) * x, 1e-14));
    Vector untouched{1, 2};
    Product(Tridiagonal(), untouched, &untouched);
    EXPECT_EQ(untouched(2), 2);
    EXPECT_EQ(fatalText([&] { TProduct(A, Vector(8), &y); }),
              matrixClass + reason::dimensionCheck + kind::function + "Product");

    Tridiagonal B(9, 3);
    const double* const values = B.runs().values().data();
    B = A;
    EXPECT_EQ(B.runs().values().data(), values);
    EXPECT_EQ(valuesOf(denseOfRuns(B)), valuesOf(denseOfRuns(A)));
    B = Tridiagonal();  // an empty source empties the matrix
    EXPECT_EQ(B.numRows(), 0);
}

TEST(TridiagonalBlockGauss, SolvesAgreeWithTheDenseGauss) {
    for (const auto& [n, blockSize] :
         {std::pair{12, 3}, std::pair{20, 4}, std::pair{4, 2}, std::pair{5, 5}, std::pair{30, 1}}) {
        Tridiagonal A(n, blockSize);
        fillRuns(&A, n + blockSize);
        OrvFactoredDoubleGauss reference(denseOfRuns(A));
        const Vector b = randomVector(n, 3);
        Vector expected;
        Vector expectedTransposed;
        Solve(reference, b, &expected);
        TransposeSolve(reference, b, &expectedTransposed);
        Gauss F;
        F = A;
        Vector x;
        Solve(&F, b, &x);
        const double scale = 1e-13 * reference.ConditionNumber();
        EXPECT_THAT(valuesOf(x), near(expected, scale * expected.NormI())) << n;
        TransposeSolve(&F, b, &x);
        EXPECT_THAT(valuesOf(x), near(expectedTransposed, scale * expectedTransposed.NormI())) << n;
        EXPECT_NEAR(F.Determinant(), reference.Determinant(),
                    1e-12 * std::abs(reference.Determinant()));
        EXPECT_GE(F.ConditionNumber(), 0.1 * reference.ConditionNumber()) << n;
        EXPECT_LE(F.ConditionNumber(), 10 * reference.ConditionNumber()) << n;
    }
}

TEST(TridiagonalBlockGauss, ADominantDiagonalNeedsNoExchange) {
    Gauss F(4, 2);
    fillRuns(&F, 5);
    for (int i = 1; i <= 4; ++i) F(i, i) = 10;
    F(1, 1) = 0;  // and a zero diagonal with a row below in its block
    Matrix M(4, 4);
    const OrvVectorInt first = F.GetFirstColumns();
    const OrvVectorInt last = F.GetLastColumns();
    for (int i = 1; i <= 4; ++i) {
        for (int j = first(i); j <= last(i); ++j) M(i, j) = F(i, j);
    }
    OrvFactoredDoubleGauss reference(M);
    Vector b = randomVector(4, 6);
    Vector expected;
    Solve(reference, b, &expected);
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), near(expected));
    EXPECT_NEAR(F.Determinant(), reference.Determinant(),
                1e-12 * std::abs(reference.Determinant()));
}

TEST(TridiagonalBlockGauss, ASingularMatrixHasDeterminantZero) {
    // diag(1, 0, 1, 1) in blocks of 2: the zero pivot becomes 1 for the solves only.
    Gauss F(4, 2);
    F(1, 1) = 1;
    F(3, 3) = 1;
    F(4, 4) = 1;
    Vector b{1, 2, 3, 4};
    const int warnings = orvWarningMode;
    orvWarningMode = 0;
    const std::string printed = printedBy([&] { Solve(&F, &b); });
    orvWarningMode = warnings;
    EXPECT_THAT(printed, testing::HasSubstr("Singular matrix for pivot 2, 2"));
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(F.Determinant(), 0);
    EXPECT_EQ(F.ConditionNumber(), 1.7976931348623153e308);
}

TEST(TridiagonalBlockGauss, TheNormCountsEveryRowAndAZeroRowHasNoShare) {
    Gauss F(4, 2);
    F(1, 1) = 1;
    F(2, 2) = 1;
    F(3, 3) = 1;
    F(4, 4) = 100;
    Vector b(4);
    Solve(&F, &b);
    EXPECT_GT(F.ConditionNumber(), 99);  // 3.0001 / 3.01 x 100
    EXPECT_LE(F.ConditionNumber(), 100);

    // Row 2 is zero where row 1's diagonal is too small: the ratio of row 2 is 0, not 0/0.
    Gauss G(4, 2);
    G(1, 1) = 1e-9;
    G(1, 2) = 1;
    G(1, 3) = 1;
    G(3, 3) = 1;
    G(4, 4) = 1;
    Vector c{1, 0, 1, 1};
    const TrappedFaults trapped;
    const int warnings = orvWarningMode;
    orvWarningMode = -1;
    Solve(&G, &c);
    orvWarningMode = warnings;
    EXPECT_EQ(G.Determinant(), 0);
}

TEST(TridiagonalBlockGauss, AnObjectWithoutRowsTouchesNoElement) {
    Gauss F(0, 1);
    Product(2.0, &F);
    solveAndPrintWithoutRows(&F);
    EXPECT_EQ(F.state(), 2);
    EXPECT_EQ(F.ConditionNumber(), 0);
    EXPECT_EQ(F.Determinant(), 1);
}

TEST(TridiagonalBlockGauss, StatesAndScaling) {
    Gauss F(4, 2);
    Product(2.0, &F);
    Vector b{1, 2, 3, 4};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(F.state(), 2);
    Gauss empty;
    const std::string unaccessible = gaussClass + kind::op + "()\nThe matrix is unaccessible";
    expectFatal({{[&] { F(1, 1); }, unaccessible},
                 {[&] { Product(2.0, &F); }, unaccessible},
                 {[&] { Solve(&empty, &b); },
                  "Matrix Non Available" + gaussClass + kind::function + "Solve"},
                 {[&] { TransposeSolve(&empty, &b); },
                  "Matrix Non Available" + gaussClass + kind::function + "Solve"},
                 {[&] { TransposeSolve(&F, Vector(3), &b); },
                  gaussClass + reason::dimensionCheck + kind::function + "TransposeSolve"}});
    EXPECT_EQ(empty.ConditionNumber(), 1);
    EXPECT_EQ(empty.Determinant(), 1);
    F.SetToZero();
    OrvVectorInt kinds{1, 0, 1, 0};
    F(2, 2) = 3;
    F(4, 4) = 5;
    Product(7.0, 2.0, kinds, &F);
    EXPECT_EQ(F(1, 1), 1);
    EXPECT_EQ(F(2, 2), 6);

    Tridiagonal A(4, 2);
    fillRuns(&A, 8);
    const Matrix M = denseOfRuns(A);
    Gauss G;
    ReplaceOrvMatrixWithOrvFactored(&A, &G);
    EXPECT_EQ(A.numRows(), 0);
    EXPECT_EQ(A.GetFirstColumns().Size(), 0);
    Vector x = randomVector(4, 9);
    const Vector original = x;
    Solve(&G, &x);
    EXPECT_THAT(valuesOf(Vector(M * x)), near(original));
}

}  // namespace
}  // namespace numlib
