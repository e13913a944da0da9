// The matrix of diagonal blocks and its Gauss factorization: layouts, products, block files,
// solves against the dense Gauss, and the refusals.
#include <cstdint>
#include <random>
#include <string>

#include "../allocation_watch.h"
#include "numlib/blocks/diagonal_block_gauss.h"
#include "numlib/blocks/run_checks.h"
#include "numlib/factored/gauss.h"
#include "numlib/io/loader.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Blocks = OrvMatrixDoubleDiagonalBlock;
using Gauss = OrvFactoredDoubleDiagonalBlockGauss;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;

const std::string blocksClass = "OrvMatrixDoubleDiagonalBlock class\n";
const std::string gaussClass = "OrvFactoredDoubleDiagonalBlockGauss class\n";

auto near(const Matrix& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-13), valuesOf(expected));
}

TEST(DiagonalBlockMatrix, Layouts) {
    const Blocks equal(6, 2);
    EXPECT_EQ(equal.size(), 13);
    EXPECT_EQ(equal.GetFirstColumns()(3), 3);
    EXPECT_EQ(equal.GetLastColumns()(4), 4);
    const Blocks given(OrvVectorInt{1, 3, 2});
    EXPECT_EQ(given.GetFirstColumns()(2), 2);
    EXPECT_EQ(given.GetLastColumns()(4), 4);
    EXPECT_EQ(given.GetFirstColumns()(5), 5);
    EXPECT_EQ(given.blockRows(), 0);
    const Blocks wide(4, 6, 2, 3);
    EXPECT_EQ(wide.numColumns(), 6);
    EXPECT_EQ(wide.GetFirstColumns()(3), 4);
    EXPECT_EQ(Blocks(3, 3).numBlocks(), 1);  // a single block is laid out alone
    expectFatal({{[] { Blocks(4, 5, 2, 3); }, "Wrong number of columns"},
                 {[] { Blocks(4, 9, 2, 3); }, "Wrong number of columns"},
                 {[] { Blocks(7, 2); }, "Wrong number of rows"},
                 {[] { Blocks(6, 0); }, "Wrong number of rows"},
                 {[] {
                      Blocks(OrvVectorInt{2, 0});
                  },
                  "Wrong number of rows"},
                 {[] { Blocks(6, 2)(3, 1); },
                  blocksClass + reason::indexOutOfRange + kind::op + "()row 3 column 1"}});
}

TEST(DiagonalBlockMatrix, InitializeWithTheSameLayoutOnlyClears) {
    Blocks A(6, 2);
    fillRuns(&A, 1);
    const double* const values = A.runs().values().data();
    A.Initialize(6, 2);
    EXPECT_EQ(A.runs().values().data(), values);
    EXPECT_THAT(valuesOf(denseOfRuns(A)), near(Matrix(6, 6)));
}

TEST(DiagonalBlockMatrix, CopiesKeepTheLayout) {
    Blocks wide(4, 6, 2, 3);
    fillRuns(&wide, 2);
    const Blocks copy = wide;
    EXPECT_EQ(copy.numColumns(), 6);
    EXPECT_THAT(valuesOf(denseOfRuns(copy)), near(denseOfRuns(wide)));
    Blocks target(6, 2);
    target = Blocks();
    EXPECT_EQ(target.numRows(), 0);
    Vector x{1, 2};
    Product(target, x, &x);  // no rows: x stays
    EXPECT_EQ(x(2), 2);
}

TEST(DiagonalBlockMatrix, ProductsAgreeWithTheDenseOnes) {
    Blocks A(OrvVectorInt{2, 3, 1});
    fillRuns(&A, 3);
    Blocks B(OrvVectorInt{2, 3, 1});
    fillRuns(&B, 4);
    const Vector x = randomVector(6, 5);
    Vector y;
    Product(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(denseOfRuns(A) * x)));
    TProduct(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(denseOfRuns(A) % x)));
    y = x;
    Product(A, y, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(denseOfRuns(A) * x)));

    Blocks C;
    Product(A, B, &C);
    EXPECT_THAT(valuesOf(denseOfRuns(C)), near(denseOfRuns(A) * denseOfRuns(B)));
    const int number = A.objectNumber();
    Blocks product = A;
    Product(product, B, &product);
    EXPECT_THAT(valuesOf(denseOfRuns(product)), near(denseOfRuns(A) * denseOfRuns(B)));
    Product(2.0, A, &C);
    EXPECT_THAT(valuesOf(denseOfRuns(C)), near(2.0 * denseOfRuns(A)));
    EXPECT_EQ(A.objectNumber(), number);

    Blocks wide(4, 6, 2, 3);
    fillRuns(&wide, 6);
    const Vector six = randomVector(6, 7);
    Product(wide, six, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(denseOfRuns(wide) * six)));
    expectFatal({{[&] { Product(A, Vector(5), &y); },
                  blocksClass + reason::dimensionCheck + kind::function + "Product"},
                 {[&] { TProduct(wide, six, &y); },
                  blocksClass + reason::dimensionCheck + kind::function + "TProduct"},
                 {[&] { Product(A, Blocks(6, 2), &C); }, "Wrong number of rows"},
                 {[&] { Product(wide, wide, &C); }, "Wrong number of rows"}});
}

std::string binaryMatrix(const Matrix& M) {
    const support::ScratchFolder folder;
    M.Save(binaryFile, "m");
    return support::readFile("m");
}

TEST(DiagonalBlockMatrix, ProductWithTheBlocksOfAFile) {
    const Matrix first(2, 3, {1, 2, 3, 4, 5, 6});
    const Matrix second(1, 2, {-1, 1});
    std::string bytes;
    const std::int32_t count = 2;
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    bytes += binaryMatrix(first) + binaryMatrix(second);
    const support::ScratchFolder folder;
    support::writeFile("blocks", bytes);
    const Vector x{1, 1, 1, 2, 5};
    Vector y;
    DiagonalProduct("blocks", x, &y);
    EXPECT_THAT(valuesOf(y), testing::ElementsAre(6, 15, 3));
    Vector z = x;
    DiagonalProduct("blocks", z, &z);
    EXPECT_THAT(valuesOf(z), testing::ElementsAre(6, 15, 3));
    // A block of rows but no columns holds no values: it is the empty matrix and adds no rows,
    // however many its header claims.
    const auto ints = [](std::initializer_list<std::int32_t> values) {
        return std::string(reinterpret_cast<const char*>(std::data(values)),
                           values.size() * sizeof(std::int32_t));
    };
    support::writeFile("empty block",
                       ints({3}) + binaryMatrix(first) + ints({1 << 30, 0}) + binaryMatrix(second));
    largestAllocationSince(true);
    DiagonalProduct("empty block", x, &y);
    EXPECT_THAT(valuesOf(y), testing::ElementsAre(6, 15, 3));
    EXPECT_LT(largestAllocationSince(true), std::size_t{1} << 20);
    support::writeFile("short", bytes.substr(0, bytes.size() - 4));
    std::string claims = bytes.substr(0, 4);
    for (const std::int32_t size : {100000, 100000}) {
        claims.append(reinterpret_cast<const char*>(&size), sizeof size);
    }
    support::writeFile("claims", claims);
    // A file cut short is the generic loader's error, as when it reads the blocks itself.
    const std::string unreadable = fatalText([] {
        OrvLoad file(binaryFile, "short");
        int blocks = 0;
        Matrix M;
        file >> blocks >> M >> M;
    });
    EXPECT_EQ(unreadable, std::string("OrvLoad class") + reason::cannotRead);
    expectFatal({{[&] { DiagonalProduct("blocks", Vector(4), &y); },
                  "Wrong check dimensions in DiagonalProduct! Columns = 5"},
                 {[&] { DiagonalProduct("short", x, &y); }, unreadable},
                 {[&] { DiagonalProduct("claims", x, &y); }, unreadable},
                 {[&] { DiagonalProduct("absent", x, &y); },
                  std::string("OrvLoad class") + reason::cannotOpen + "absent"}});
}

TEST(DiagonalBlockMatrix, PrintStructure) {
    const Blocks A(OrvVectorInt{1, 2});
    EXPECT_THAT(printedBy([&] { A.PrintStructure(); }),
                testing::EndsWith("\nrows 3 columns 3\n\n\n*..\n.*x\n.x*"));
}

TEST(DiagonalBlockGauss, SolvesAgreeWithTheDenseGauss) {
    for (const OrvVectorInt& sizes :
         {OrvVectorInt{2, 3, 1, 4}, OrvVectorInt{5, 5, 5}, OrvVectorInt{1, 1}}) {
        Blocks A(sizes);
        fillRuns(&A, sizes.Size());
        const int n = A.numRows();
        OrvFactoredDoubleGauss reference(denseOfRuns(A));
        const Vector b = randomVector(n, 9);
        Vector expected;
        Vector expectedTransposed;
        Solve(reference, b, &expected);
        TransposeSolve(reference, b, &expectedTransposed);
        Gauss F;
        F = A;
        Vector x;
        Solve(&F, b, &x);
        EXPECT_THAT(valuesOf(x),
                    testing::Pointwise(testing::DoubleNear(1e-12), valuesOf(expected)));
        TransposeSolve(&F, b, &x);
        EXPECT_THAT(valuesOf(x),
                    testing::Pointwise(testing::DoubleNear(1e-12), valuesOf(expectedTransposed)));
        EXPECT_NEAR(F.DeterminantEvaluation(), reference.Determinant(),
                    1e-13 * std::abs(reference.Determinant()));
        const double estimate = F.ConditionNumberEvaluation();
        EXPECT_GE(estimate, 0.1 * reference.ConditionNumber());
        EXPECT_LE(estimate, 10 * reference.ConditionNumber());
    }
}

TEST(DiagonalBlockGauss, ExchangesRowsInsideABlock) {
    Gauss F(4, 2);
    F(1, 2) = 1;
    F(2, 1) = 1;
    F(3, 3) = 2;
    F(4, 4) = 2;
    EXPECT_EQ(F.ConditionNumberEvaluation(), 1);
    Vector b{1, 2, 3, 4};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(2, 1, 1.5, 2));
    EXPECT_EQ(F.DeterminantEvaluation(), -4);
}

TEST(DiagonalBlockGauss, TheSolveOfAMatrixOfBlocks) {
    Blocks D(6, 2);
    fillRuns(&D, 11);
    Blocks A(6, 6, 2, 2);
    fillRuns(&A, 12);
    Gauss F;
    F = D;
    Blocks X;
    Solve(&F, A, &X);
    EXPECT_THAT(valuesOf(denseOfRuns(D) * denseOfRuns(X)), near(denseOfRuns(A)));
    Solve(&F, A, &A);
    EXPECT_THAT(valuesOf(denseOfRuns(A)), near(denseOfRuns(X)));
    // A copy in the layout of given sizes, whose block rows are counted as 0.
    Blocks given(OrvVectorInt{2, 2, 2});
    fillRuns(&given, 14);
    const Blocks copy = given;
    Solve(&F, copy, &X);
    EXPECT_THAT(valuesOf(denseOfRuns(D) * denseOfRuns(X)), near(denseOfRuns(given)));
    EXPECT_EQ(fatalText([&] {
                  Solve(&F, Blocks(OrvVectorInt{3, 3}), &X);
              }),
              "Wrong number of rows");
}

TEST(DiagonalBlockGauss, StatesAndTakeOver) {
    Blocks A(4, 2);
    fillRuns(&A, 13);
    const Matrix M = denseOfRuns(A);
    Gauss F;
    TakeMatrix(&A, &F);
    EXPECT_EQ(A.numRows(), 0);
    EXPECT_EQ(A.size(), 0);
    EXPECT_EQ(F.matrixStatus(), 1);
    Vector b = randomVector(4, 1);
    const Vector original = b;
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(Matrix(M * b)),
                testing::Pointwise(testing::DoubleNear(1e-13), valuesOf(original)));
    const std::string unaccessible = gaussClass + kind::op + "()\nThe matrix is unaccessible";
    Gauss empty;
    Blocks wide(4, 6, 2, 3);
    expectFatal({{[&] { F(1, 1); }, unaccessible},
                 {[&] { Solve(&empty, &b); },
                  "Matrix Non Available" + gaussClass + kind::function + "Solve"},
                 {[&] { empty.Factorization(); },
                  "Matrix Non Available" + gaussClass + kind::function + "Factorization"},
                 {[&] { Solve(&F, Vector(3), &b); },
                  gaussClass + reason::dimensionCheck + kind::function + "Solve"},
                 {[&] { F = wide; }, gaussClass + reason::dimensionCheck + kind::op + "operator ="},
                 {[&] { TakeMatrix(&wide, &F); },
                  gaussClass + reason::dimensionCheck + kind::function + "TakeMatrix"}});
    F.Factorization();  // factorized already: nothing happens
    b = original;
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(Matrix(M * b)),
                testing::Pointwise(testing::DoubleNear(1e-13), valuesOf(original)));
    F.SetToZero();
    F(1, 1) = 1;
    EXPECT_EQ(F.matrixStatus(), 1);
}

TEST(DiagonalBlockGauss, AnObjectWithoutRowsTouchesNoElement) {
    const auto answers = [](Gauss& F) {
        solveAndPrintWithoutRows(&F);
        EXPECT_EQ(F.matrixStatus(), 2);
        EXPECT_EQ(F.ConditionNumberEvaluation(), 0);
        EXPECT_EQ(F.DeterminantEvaluation(), 1);
    };
    Gauss sized(0, 1);
    answers(sized);
    Gauss assigned;
    assigned = Blocks();
    answers(assigned);
    expectFatal({{[&] { sized.Initialize(OrvVectorInt()); }, "Wrong number of rows"},
                 {[&] { sized.Initialize(0, 0); }, "Wrong number of rows"},
                 {[] { Gauss(4, -2); }, "Wrong number of rows"},
                 {[] {
                      Gauss(OrvVectorInt{1 << 30, 1 << 30});
                  },
                  gaussClass + reason::noRoomInHeap + kind::function + "Initialize"}});
}

TEST(DiagonalBlockGauss, AZeroBlockWarnsForEachRow) {
    Gauss F(OrvVectorInt{2, 2});
    F(1, 1) = 1;
    F(2, 2) = 1;
    Vector b{1, 2, 3, 4};
    const std::string printed = printedBy([&] { Solve(&F, &b); });
    EXPECT_EQ(support::occurrences(printed, "Singular matrix for pivot"), 2);
    EXPECT_THAT(printed, testing::HasSubstr("Singular matrix for pivot 4, 4"));
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace numlib
