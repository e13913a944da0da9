// The matrix of dense blocks: its products against the dense matrix it stands for, its element
// access, its copies and refusals, in both precisions.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numlib/blocks/block_matrix.h"
#include "numlib/blocks/matrix_block_factorization.h"
#include "numlib/both_precisions.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

template <class T>
DenseMatrix<T> randomBlock(int rows, int columns, double diagonal, unsigned seed) {
    std::minstd_rand generator(seed);
    DenseMatrix<T> M(rows, columns);
    for (T& m : M.elements())
        m = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
    for (int k = 1; k <= std::min(rows, columns); ++k) M(k, k) += static_cast<T>(diagonal);
    return M;
}

const std::vector<int> sizes{0, 2, 3, 1, 4};    // from 1
const std::vector<int> offsets{0, 1, 3, 6, 7};  // from 1

/// Blocks of sizes 2, 3, 1 and 4 at the given places, diagonal ones dominant.
template <class T>
BlockMatrix<T> system(const std::vector<std::pair<int, int>>& places) {
    BlockMatrix<T> A(10, 4);
    unsigned seed = 1;
    for (const auto& [i, j] : places) {
        DenseMatrix<T> block = randomBlock<T>(sizes[i], sizes[j], i == j ? 6 : 0, seed++);
        A.Insert(i, j, &block);
    }
    return A;
}

template <class T>
DenseMatrix<T> dense(const BlockMatrix<T>& A) {
    DenseMatrix<T> M(A.numVariables(), A.numVariables());
    for (int i = 1; i <= A.numDiagonalMatrices(); ++i) {
        for (int j = 1; j <= A.numDiagonalMatrices(); ++j) {
            const DenseMatrix<T>* block = A.GetSubMatrix(i, j);
            if (block == nullptr) continue;
            for (int r = 1; r <= block->numRows(); ++r) {
                for (int c = 1; c <= block->numColumns(); ++c) {
                    M(offsets[i] + r - 1, offsets[j] + c - 1) = (*block)(r, c);
                }
            }
        }
    }
    return M;
}

const std::vector<std::pair<int, int>> scattered{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, 2},
                                                 {2, 1}, {3, 1}, {1, 4}, {4, 2}};

TYPED_TEST_SUITE(BothPrecisions, ElementTypes, ElementTypeNames);

TYPED_TEST(BothPrecisions, BlockProductsAreThoseOfTheDenseMatrix) {
    using T = TypeParam;
    const BlockMatrix<T> A = system<T>(scattered);
    const DenseMatrix<T> M = dense(A);
    const RealVector<T> x = randomBlock<T>(10, 1, 0, 7).GetColumn(1);
    RealVector<T> y;
    RealVector<T> expected;
    for (const bool transposed : {false, true}) {
        SCOPED_TRACE(transposed);
        if (transposed) {
            TProduct(A, x, &y);
            TProduct(M, x, &expected);
        } else {
            Product(A, x, &y);
            Product(M, x, &expected);
        }
        for (int i = 1; i <= 10; ++i) EXPECT_NEAR(y(i), expected(i), 8 * epsilonOf<T>);
        // The result may be the operand.
        RealVector<T> z = x;
        if (transposed) {
            TProduct(A, z, &z);
        } else {
            Product(A, z, &z);
        }
        EXPECT_EQ(valuesOf(z), valuesOf(y));
    }
}

TYPED_TEST(BothPrecisions, RowAndColumnSumsOfTwoBlocks) {
    using T = TypeParam;
    BlockMatrix<T> A(5, 2);
    DenseMatrix<T> A11(2, 2, {1, 2, 3, 4});
    DenseMatrix<T> A12(2, 3, {1, 1, 1, 2, 2, 2});
    DenseMatrix<T> A22(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3});
    A.Insert(1, 1, &A11);
    A.Insert(1, 2, &A12);
    A.Insert(2, 2, &A22);
    const RealVector<T> ones{1, 1, 1, 1, 1};
    RealVector<T> y;
    Product(A, ones, &y);
    EXPECT_THAT(valuesOf(y), testing::ElementsAre(6, 13, 1, 2, 3));
    TProduct(A, ones, &y);
    EXPECT_THAT(valuesOf(y), testing::ElementsAre(4, 6, 4, 5, 6));
    Product(2.0, &A);
    EXPECT_EQ(A(2, 5), 4);
    EXPECT_EQ(A(5, 5), 6);
}

TEST(BlockMatrix, ElementsLieInExistingBlocks) {
    const std::string text = "OrvMatrixDoubleBlock class\n";
    const std::string outside = text + reason::indexOutOfRange + kind::op + "()";
    OrvMatrixDoubleBlock A(5, 2);
    OrvMatrixDouble small(2, 2, {1, 2, 3, 4});
    OrvMatrixDouble wide(3, 3);
    OrvMatrixDouble last(2, 2);
    A.Insert(1, 1, &small);
    EXPECT_EQ(small.numRows(), 0);
    // Block row 1 now takes 3 rows from its latest block, which the first block lacks.
    A.Insert(1, 2, &wide);
    A.Insert(2, 2, &last);
    EXPECT_EQ(A(2, 1), 3);
    A(2, 2) = 7;
    EXPECT_EQ(A.GetSubMatrix(1, 1)->GetValue(2, 2), 7);
    A(3, 4) = 5;
    EXPECT_EQ(A.GetSubMatrix(1, 2)->GetValue(3, 1), 5);
    OrvMatrixDouble again(2, 2);
    expectFatal(
        {{[&] { A(3, 1); }, outside},
         {[&] { A(4, 1); }, outside},  // block (2, 1) is missing
         {[&] { A(0, 1); }, outside},
         {[&] { A(1, 6); }, outside},
         {[&] { A.Insert(1, 1, &again); },
          text + "SubOrvMatrixDouble already existing row 1 column 1"},
         {[&] { A.Insert(3, 1, &again); }, text + reason::indexOutOfRange},
         {[&] { A.Existing(0, 1); }, text + reason::dimensionCheck + kind::op + "()"},
         {[] { OrvMatrixDoubleBlock(2, 3); }, text + "numDiagonalMatrices > NumVariables"}});
    EXPECT_EQ(again.numRows(), 2);
}

TEST(BlockMatrix, WithoutTableThereAreNoBlocks) {
    const std::string text = "OrvMatrixDoubleBlock class\n";
    OrvMatrixDoubleBlock A = system<double>(scattered);
    A.DeleteSubMatrices();
    OrvMatrixDouble block(2, 2);
    EXPECT_EQ(A.CountElements(), 0);
    EXPECT_EQ(A.Existing(1, 1), 0);
    EXPECT_EQ(A.GetSubMatrix(4, 4), nullptr);
    A.RemoveSubMatrix(1, 1);
    OrvVectorDouble y{1};
    const OrvVectorDouble zero(10);
    Product(A, zero, &y);
    EXPECT_EQ(y.Size(), 10);
    EXPECT_EQ(y.MaxAbs(), 0);
    expectFatal({{[&] { A(1, 1); }, text + reason::indexOutOfRange + kind::op + "()"},
                 {[&] { A.Insert(1, 1, &block); }, text + reason::indexOutOfRange}});
    A.ChangeDimensions(4, 2);
    A.Insert(1, 1, &block);
    EXPECT_EQ(A.CountElements(), 1);
}

TEST(BlockMatrix, ProductsRefuseBlocksThatDoNotFit) {
    const std::string refusal =
        std::string("OrvMatrixDoubleBlock class\n") + reason::dimensionCheck + kind::op + "Product";
    OrvMatrixDoubleBlock A(4, 2);
    OrvMatrixDouble A11(2, 2);
    OrvMatrixDouble A12(2, 3);  // block row 2 has 2 rows, not 3
    OrvMatrixDouble A22(2, 2);
    A.Insert(1, 1, &A11);
    A.Insert(1, 2, &A12);
    A.Insert(2, 2, &A22);
    OrvVectorDouble x(4);
    OrvVectorDouble y;
    OrvMatrixDoubleBlock empty(4, 2);  // no block row has a size
    expectFatal({{[&] { Product(A, x, &y); }, refusal},
                 {[&] { TProduct(A, OrvVectorDouble(5), &y); }, refusal},
                 {[&] { Product(empty, x, &y); }, refusal}});
}

TEST(BlockMatrix, CopiesAndTheBlockMap) {
    OrvMatrixDoubleBlock A = system<double>({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 1}, {1, 2}});
    const int number = A.objectNumber();
    A = A;  // changes nothing
    EXPECT_EQ(A.CountElements(), 6);
    OrvMatrixDoubleBlock B(3, 1);
    const int numberOfB = B.objectNumber();
    B = A;
    EXPECT_EQ(B.objectNumber(), numberOfB);
    EXPECT_EQ(A.objectNumber(), number);
    EXPECT_EQ(B.CountElements(), 6);
    EXPECT_EQ(B(7, 7), A(7, 7));
    B(7, 7) = 100;
    EXPECT_NE(A(7, 7), 100);
    const OrvMatrixDoubleBlock C = B;
    EXPECT_NE(C.objectNumber(), B.objectNumber());
    EXPECT_EQ(C(7, 7), 100);
    const std::string printed = printedBy([&] { A.PrintObject(); });
    EXPECT_THAT(printed, testing::StartsWith("\nx*..\n.x..\n*.x.\n...x"));
    EXPECT_THAT(printed, testing::HasSubstr("\n\nOrvMatrixDouble A[3][1]"));
    OrvMatrixBlock F(2, 2);
    OrvMatrix one(1, 1, {1});
    F.Insert(2, 1, &one);
    EXPECT_THAT(printedBy([&] { F.PrintObject(); }),
                testing::StartsWith("\n..\n*.\n\nOrvMatrix A[2][1]"));
}

TYPED_TEST(BothPrecisions, TheBlockFactorizationsSolveTheMatrix) {
    using T = TypeParam;
    const BlockMatrix<T> A = system<T>(scattered);
    MatrixBlockFactorization<FactoredGauss<T>> F;
    F = A;
    FactoredGauss<T> reference(dense(A));
    const RealVector<T> b = randomBlock<T>(10, 1, 0, 5).GetColumn(1);
    RealVector<T> expected;
    Solve(reference, b, &expected);
    RealVector<T> x = b;
    Solve(&F, &x);
    for (int i = 1; i <= 10; ++i) EXPECT_NEAR(x(i), expected(i), 100 * epsilonOf<T>);
}

}  // namespace
}  // namespace numlib
