// The factorization of a system of dense blocks: its solves against the dense Gauss, its fill-in,
// its states and refusals, in both precisions and with both diagonal factorizations.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numlib/blocks/matrix_block_factorization.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

/// The simplest matrix of blocks the factorization takes.
template <class T>
struct Blocks {
    int unknowns = 0;
    BlockRows<T> rows;

    int numVariables() const { return unknowns; }
    const BlockRows<T>& blocks() const { return rows; }
};

template <class T>
DenseMatrix<T> randomBlock(int rows, int columns, double diagonal, unsigned seed) {
    std::minstd_rand generator(seed);
    DenseMatrix<T> M(rows, columns);
    for (T& m : M.elements())
        m = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
    for (int k = 1; k <= std::min(rows, columns); ++k) M(k, k) += static_cast<T>(diagonal);
    return M;
}

/// Blocks of sizes 2, 3, 1 and 4 at the given places, diagonal ones dominant.
template <class T>
Blocks<T> system(const std::vector<std::pair<int, int>>& places) {
    const std::vector<int> sizes{0, 2, 3, 1, 4};
    Blocks<T> A{10, BlockRows<T>(4)};
    unsigned seed = 1;
    for (const auto& [i, j] : places) {
        DenseMatrix<T> block = randomBlock<T>(sizes[i], sizes[j], i == j ? 6 : 0, seed++);
        A.rows.insert(i, j, &block);
    }
    return A;
}

template <class T>
DenseMatrix<T> dense(const Blocks<T>& A) {
    const std::vector<int> offsets{0, 1, 3, 6, 7};
    DenseMatrix<T> M(A.unknowns, A.unknowns);
    for (int i = 1; i <= A.rows.count(); ++i) {
        for (const auto& [j, block] : A.rows.row(i)) {
            for (int r = 1; r <= block.numRows(); ++r) {
                for (int c = 1; c <= block.numColumns(); ++c) {
                    M(offsets[i] + r - 1, offsets[j] + c - 1) = block(r, c);
                }
            }
        }
    }
    return M;
}

template <class T>
RealVector<T> rightHandSide(unsigned seed) {
    return randomBlock<T>(10, 1, 0, seed).GetColumn(1);
}

const std::vector<std::pair<int, int>> arrowAndFill{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, 2}, {2, 1},
                                                    {3, 1}, {1, 4}, {4, 2}, {2, 3}, {4, 3}};

template <class Factorization>
class BlockSolves : public testing::Test {};
using Factorizations = testing::Types<OrvFactoredDoubleMatrixBlock, OrvFactoredDoubleLQMatrixBlock,
                                      OrvFactoredMatrixBlock, OrvFactoredLQMatrixBlock>;
TYPED_TEST_SUITE(BlockSolves, Factorizations);

TYPED_TEST(BlockSolves, AgreeWithTheDenseGauss) {
    using T = typename TypeParam::T;
    const double tolerance = 100 * std::numeric_limits<T>::epsilon();
    const Blocks<T> A = system<T>(arrowAndFill);
    FactoredGauss<T> reference(dense(A));
    TypeParam F;
    F = A;
    TypeParam G;
    G = A;
    for (const unsigned seed : {3U, 4U}) {
        const RealVector<T> b = rightHandSide<T>(seed);
        RealVector<T> expected;
        Solve(reference, b, &expected);
        RealVector<T> x = b;
        Solve(&F, &x);  // the second pass only substitutes
        EXPECT_EQ(F.state(), 2);
        for (int i = 1; i <= 10; ++i) EXPECT_NEAR(x(i), expected(i), tolerance);
        if (seed == 4) {
            x = b;
            SolveAndDestroy(&G, &x);
            for (int i = 1; i <= 10; ++i) EXPECT_NEAR(x(i), expected(i), tolerance);
        }
    }
    EXPECT_EQ(G.state(), 1);
    EXPECT_EQ(G.CountSubMatrices(), 0);
}

TYPED_TEST(BlockSolves, OnlyTheFloatTwinsTakeANewNumberInInitialize) {
    using T = typename TypeParam::T;
    TypeParam F(10, 4);
    const int number = F.objectNumber();
    EXPECT_EQ(TypeParam::OrvCount, number);  // a constructor takes one number
    F.ChangeDimensions(6, 3);
    F = system<T>(arrowAndFill);
    if constexpr (std::same_as<T, float>) F.DeleteSubMatrices();
    EXPECT_EQ(F.objectNumber(), number);
    F.Initialize(6, 3);
    EXPECT_EQ(F.objectNumber(), (std::same_as<T, float> ? number + 1 : number));
    EXPECT_EQ(TypeParam::OrvCount, F.objectNumber());
}

TEST(MatrixBlockFactorization, EliminationFillsOnlyWhereItMust) {
    // Block (3, 1) meets block (1, 2): block (3, 2) is created; a tridiagonal pattern fills
    // nothing.
    OrvFactoredDoubleMatrixBlock F;
    F = system<double>({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 1}, {1, 2}});
    OrvVectorDouble b = rightHandSide<double>(1);
    Solve(&F, &b);
    EXPECT_EQ(F.Existing(3, 2), 1);
    EXPECT_EQ(F.CountSubMatrices(), 7);
    EXPECT_THAT(printedBy([&] { F.PrintObject(); }),
                testing::HasSubstr("\nMatrices factorized\nx*..\n.x..\n**x.\n...x"));

    OrvFactoredDoubleMatrixBlock T;
    T = system<double>(
        {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {1, 2}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}});
    b = rightHandSide<double>(1);
    Solve(&T, &b);
    EXPECT_EQ(T.CountSubMatrices(), 10);
}

TEST(MatrixBlockFactorization, StatesRefuseWhatTheyCannotDo) {
    const std::string text = "OrvFactoredDoubleMatrixBlock class\n";
    OrvFactoredDoubleMatrixBlock solved;
    solved = system<double>(arrowAndFill);
    OrvFactoredDoubleMatrixBlock destroyed;
    destroyed = system<double>(arrowAndFill);
    OrvVectorDouble b = rightHandSide<double>(1);
    Solve(&solved, &b);
    SolveAndDestroy(&destroyed, &b);
    OrvMatrixDouble block(2, 2);
    OrvFactoredDoubleMatrixBlock missing;
    missing = system<double>({{1, 1}, {3, 3}, {4, 4}, {2, 1}});
    expectFatal(
        {{[&] { SolveAndDestroy(&solved, &b); },
          text + "Matrices are not available for SolveAndDestroy"},
         {[&] { Solve(&destroyed, &b); }, text + "Matrices are not available for Solve"},
         {[&] { destroyed.Insert(1, 1, &block); }, text + " Matrices are not available"},
         {[&] { solved.Insert(1, 3, &block); }, text + " Matrices are not available"},
         {[&] { Solve(&missing, &b); }, text + " SubOrvMatrixDouble 2 2 not defined"},
         {[&] {
              OrvVectorDouble shortB(9);
              Solve(&solved, &shortB);
          },
          text + reason::indexOutOfRange + kind::function + " Solve"},
         {[] { OrvFactoredDoubleMatrixBlock(3, 4); }, text + "numDiagonalMatrices > NumVariables"},
         {[] { OrvFactoredDoubleMatrixBlock().Existing(1, 1); },
          text + reason::dimensionCheck + kind::op + "()"}});
    // Once destroyed there are no blocks to look at.
    EXPECT_EQ(destroyed.Existing(2, 2), 0);
    EXPECT_EQ(destroyed(1, 1), nullptr);
    EXPECT_EQ(printedBy([&] { destroyed.PrintObject(); }),
              "\nOrvFactoredDoubleMatrixBlock No. " + std::to_string(destroyed.objectNumber()) +
                  "\nMatrices destroyed");
}

TEST(MatrixBlockFactorization, InsertTakesTheStorageOnce) {
    OrvFactoredDoubleMatrixBlock F(3, 2);
    OrvMatrixDouble A(2, 2, {2, 0, 0, 4});
    F.Insert(1, 1, &A);
    EXPECT_EQ(A.numRows(), 0);
    OrvMatrixDouble again(2, 2);
    EXPECT_EQ(
        fatalText([&] { F.Insert(1, 1, &again); }),
        "OrvFactoredDoubleMatrixBlock class\nSubOrvMatrixDouble already existing row 1 column 1");
    OrvMatrixDouble one(1, 1, {5});
    F.Insert(2, 2, &one);
    OrvVectorDouble b{2, 4, 10};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 1, 2));
    // Sizes that do not make up the unknowns are refused, not half solved.
    OrvFactoredDoubleMatrixBlock short2(4, 2);
    OrvMatrixDouble small(1, 1, {1});
    OrvMatrixDouble other(1, 1, {1});
    short2.Insert(1, 1, &small);
    short2.Insert(2, 2, &other);
    OrvVectorDouble c(4);
    EXPECT_THAT(fatalText([&] { Solve(&short2, &c); }),
                testing::EndsWith("Dimension check failure\n\nFunction:  Solve"));
}

TEST(MatrixBlockFactorization, ConditionNumbers) {
    OrvFactoredDoubleMatrixBlock F;
    F = system<double>({{1, 1}, {2, 2}});
    const int warnings = orvWarningMode;
    orvWarningMode = -1;
    EXPECT_EQ(F.ConditionNumber(), 1);
    orvWarningMode = warnings;

    OrvFactoredDoubleMatrixBlock identity(4, 2);
    OrvMatrixDouble I(2, 2, {1, 0, 0, 1});
    OrvMatrixDouble J = I;
    identity.Insert(1, 1, &I);
    identity.Insert(2, 2, &J);
    OrvVectorDouble b(4);
    Solve(&identity, &b);
    EXPECT_EQ(identity.ConditionNumber(), 4);

    // Two singular blocks would overflow the sum.
    OrvFactoredDoubleMatrixBlock singular(2, 2);
    OrvFactoredMatrixBlock singularFloat(2, 2);
    for (int i = 1; i <= 2; ++i) {
        OrvMatrixDouble zero(1, 1);
        singular.Insert(i, i, &zero);
        OrvMatrix zeroFloat(1, 1);
        singularFloat.Insert(i, i, &zeroFloat);
    }
    OrvVectorDouble c(2);
    OrvVector cFloat(2);
    const SilencedPrints quiet;
    Solve(&singular, &c);
    Solve(&singularFloat, &cFloat);
    const TrappedFaults trapped;
    EXPECT_EQ(singular.ConditionNumber(), 1.7976931348623153e308);
    EXPECT_EQ(singularFloat.ConditionNumber(), 2 * 3.4028234663852886e38);
}

TEST(MatrixBlockFactorization, IdentityPlusAndScaledRows) {
    Blocks<double> J = system<double>({{1, 1}, {2, 2}, {3, 3}, {2, 1}, {1, 2}, {3, 4}});
    OrvFactoredDoubleMatrixBlock F;
    F.SetIdentityPlus(0.0, J);
    // Zero blocks where J has some, the identity on the diagonal, created for block (4, 4).
    EXPECT_EQ(F.CountSubMatrices(), 7);
    EXPECT_EQ((*F(4, 4))(3, 3), 1);
    EXPECT_EQ((*F(2, 1))(1, 1), 0);
    OrvVectorDouble b = rightHandSide<double>(2);
    const OrvVectorDouble original = b;
    Solve(&F, &b);
    EXPECT_EQ(valuesOf(b), valuesOf(original));

    F = system<double>({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {2, 1}, {1, 2}, {3, 4}});
    OrvVectorInt kinds(10);
    kinds(1) = 1;
    const double before = (*F(1, 2))(1, 1);
    const double diagonal = (*F(1, 1))(1, 1);
    ScaleRowsByKind(2, 3, kinds, &F);
    EXPECT_EQ((*F(1, 2))(1, 1), 2 * before);
    EXPECT_EQ((*F(1, 1))(1, 1), 2 * diagonal + 1);
    const std::string text = "OrvFactoredDoubleMatrixBlock class\n";
    OrvFactoredDoubleMatrixBlock noLastDiagonal;
    noLastDiagonal = J;
    expectFatal({{[&] { ScaleRowsByKind(2, 3, kinds, &noLastDiagonal); },
                  text + " SubOrvMatrixDouble 4 4 not defined"},
                 {[&] { ScaleRowsByKind(2, 3, OrvVectorInt(9), &F); },
                  text + reason::indexOutOfRange + kind::function + "ScaleRowsByKind"}});
    F.SetIdentityPlus(1.0, J);
    OrvVectorDouble c(10);
    Solve(&F, &c);
    EXPECT_EQ(fatalText([&] { ScaleRowsByKind(2, 3, kinds, &F); }),
              text + " Matrices are not available");
}

TEST(MatrixBlockFactorization, SinglePrecisionTwinRemovesBlocksAndStartsAfresh) {
    OrvFactoredMatrixBlock F;
    F = system<float>(arrowAndFill);
    OrvVector b = rightHandSide<float>(1);
    Solve(&F, &b);
    F.DeleteSubMatrices();
    EXPECT_EQ(F.state(), 0);
    EXPECT_EQ(F.CountElements(), 0);
    EXPECT_EQ(F.GetSubMatrix(1, 1), nullptr);
    OrvMatrix one(10, 10);
    one.SetDiagonal(0, 2.0);
    OrvFactoredMatrixBlock G(10, 1);
    G.Insert(1, 1, &one);
    G.RemoveSubMatrix(1, 1);
    G.RemoveSubMatrix(5, 5);
    EXPECT_EQ(G.Existing(1, 1), 0);
    EXPECT_EQ(fatalText([] { OrvFactoredMatrixBlock(-1, 0); }),
              "OrvFactoredMatrixBlock class\nnumDiagonalMatrices > NumVariables");
}

TEST(MatrixBlockFactorization, LQFactorDiagonalsFollowTheBlocks) {
    Blocks<double> A{6, BlockRows<double>(3)};
    unsigned seed = 1;
    for (const int size : {2, 3, 1}) {
        DenseMatrix<double> block = randomBlock<double>(size, size, 3, seed);
        A.rows.insert(static_cast<int>(seed), static_cast<int>(seed), &block);
        ++seed;
    }
    OrvFactoredDoubleLQMatrixBlock F;
    F = A;
    OrvVectorDouble b(6);
    Solve(&F, &b);
    OrvVectorDouble diagonal;
    F.GetFactorDiagonal(&diagonal);
    EXPECT_EQ(diagonal.Size(), 6);
}

}  // namespace
}  // namespace numlib
