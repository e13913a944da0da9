// Gauss-factorized diagonal blocks with a row-locked coupling, solved by block Jacobi iteration.
#include <random>

#include "numlib/blocks/diagonal_block_gauss_locked.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Locked = OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked;
using Vector = OrvVectorDouble;

OrvMatrixDoubleSparseLockedByRows lockedOf(
    int rows, int columns, std::initializer_list<std::tuple<int, int, double>> elements) {
    OrvMatrixDoubleSparse S(rows, columns);
    for (const auto& [i, j, value] : elements) S(i, j) = value;
    return OrvMatrixDoubleSparseLockedByRows(S);
}

/// Blocks of the given sizes with a dominant diagonal.
OrvMatrixDoubleDiagonalBlock randomBlocks(const std::vector<int>& sizes, unsigned seed) {
    std::minstd_rand generator(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    OrvMatrixDoubleDiagonalBlock D(OrvVectorInt(static_cast<int>(sizes.size()), sizes.data()));
    for (int i = 1; i <= D.numRows(); ++i) {
        const OrvVectorInt first = D.GetFirstColumns();
        const OrvVectorInt last = D.GetLastColumns();
        for (int j = first[i]; j <= last[i]; ++j)
            D(i, j) = i == j ? 6 + value(generator) : value(generator);
    }
    return D;
}

OrvMatrixDouble denseOf(const OrvMatrixDoubleDiagonalBlock& D) {
    OrvMatrixDouble A(D.numRows(), D.numColumns());
    const OrvVectorInt first = D.GetFirstColumns();
    const OrvVectorInt last = D.GetLastColumns();
    for (int i = 1; i <= D.numRows(); ++i) {
        for (int j = first[i]; j <= last[i]; ++j) A(i, j) = D(i, j);
    }
    return A;
}

TEST(DiagonalBlockGaussLocked, ConvergesToTheSolutionOfDPlusL) {
    const TrappedFaults trapped;
    std::minstd_rand generator(5);
    std::uniform_real_distribution<double> value(-1, 1);
    for (const bool perBlock : {false, true}) {
        const std::vector<int> sizes(4, 3);
        OrvMatrixDoubleDiagonalBlock D = randomBlocks(sizes, 3);
        OrvMatrixDouble A = denseOf(D);
        const int couplingSize = perBlock ? 4 : 12;
        OrvMatrixDoubleSparse S(couplingSize, couplingSize);
        for (int c = 0; c < 2 * couplingSize; ++c) {
            const int i = static_cast<int>(generator() % couplingSize) + 1;
            const int j = static_cast<int>(generator() % couplingSize) + 1;
            S(i, j) = 0.5 * value(generator);
        }
        for (int i = 1; i <= couplingSize; ++i) {
            for (const auto* e = S.GetRowElements(i); e != nullptr; e = e->next) {
                if (!perBlock) A(i, e->column) += e->value;
                for (int k = 1; perBlock && k <= 3; ++k)
                    A(3 * (i - 1) + k, 3 * (e->column - 1) + k) += e->value;
            }
        }
        OrvMatrixDoubleSparseLockedByRows L(S);
        Locked F(&D, &L);
        EXPECT_EQ(D.numRows(), 0);
        EXPECT_EQ(L.numRows(), 0);  // the coupling held before: none
        EXPECT_EQ(F.type(), perBlock ? Locked::perBlockInMemory : Locked::perVariableInMemory);
        Vector b(12);
        for (int i = 1; i <= 12; ++i) b[i] = value(generator);
        OrvFactoredDoubleGauss gauss(A);
        Vector expected;
        Solve(&gauss, b, &expected);
        Vector x = b;
        EXPECT_EQ(F.GaussJordanSolve(&x), Locked::converged);
        EXPECT_LT((x - expected).NormI(), 1e-7);
        EXPECT_GT(F.iterations(), 3);

        const int iterations = F.iterations();
        x = b;
        EXPECT_EQ(F.GaussJordanSolve(&x), Locked::converged);  // from the last iterate
        EXPECT_LT(F.iterations(), iterations);
    }
}

TEST(DiagonalBlockGaussLocked, AZeroCouplingRepeatsTheFirstIterate) {
    OrvMatrixDoubleDiagonalBlock D = randomBlocks({2, 2}, 1);
    OrvMatrixDoubleSparseLockedByRows L = lockedOf(2, 2, {});
    Locked F(&D, &L);
    Vector b{1, 2, 3, 4};
    EXPECT_EQ(F.GaussJordanSolve(&b), Locked::converged);
    EXPECT_EQ(F.iterations(), 2);
    EXPECT_EQ(F.normDx(), 0);
}

TEST(DiagonalBlockGaussLocked, ReportsDivergenceAndTheIterationLimit) {
    const TrappedFaults trapped;
    const auto identity = [] {
        OrvMatrixDoubleDiagonalBlock D(2, 1);
        D(1, 1) = D(2, 2) = 1;
        return D;
    };
    OrvMatrixDoubleDiagonalBlock D = identity();
    OrvMatrixDoubleSparseLockedByRows growing = lockedOf(2, 2, {{1, 2, 2}, {2, 1, 2}});
    Locked F(&D, &growing);
    Vector b{1, 1};
    EXPECT_EQ(F.GaussJordanSolve(&b), Locked::diverging);
    EXPECT_EQ(F.iterations(), 12);  // 11 growing corrections after the first
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 1));

    OrvMatrixDoubleDiagonalBlock E = identity();
    OrvMatrixDoubleSparseLockedByRows slow = lockedOf(2, 2, {{1, 2, 0.99}, {2, 1, 0.99}});
    Locked G(&E, &slow);
    G.SetStartValue(0.5);
    Vector c{1, 1};
    EXPECT_EQ(G.GaussJordanSolve(&c), Locked::iterationLimit);
    EXPECT_EQ(G.iterations(), 52);
    EXPECT_NEAR(c[1], 1 / 1.99, 0.01);  // the last iterate
    EXPECT_EQ(valuesOf(c), valuesOf(G.iterate()));

    // The second iterate is 0: a correction above 10 |x|.
    OrvMatrixDoubleDiagonalBlock H = identity();
    OrvMatrixDoubleSparseLockedByRows swapping = lockedOf(2, 2, {{1, 2, 1}, {2, 1, 1}});
    Locked K(&H, &swapping);
    Vector d{1, 1};
    EXPECT_EQ(K.GaussJordanSolve(&d), Locked::diverging);
    EXPECT_EQ(K.iterations(), 2);
}

TEST(DiagonalBlockGaussLocked, RefusesBlocksAndCouplingsThatDoNotFit) {
    const std::string text = Locked::classText;
    OrvMatrixDoubleDiagonalBlock unequal = randomBlocks({2, 3}, 1);
    OrvMatrixDoubleSparseLockedByRows twoRows = lockedOf(2, 2, {});
    OrvMatrixDoubleSparseLockedByRows threeRows = lockedOf(3, 3, {});
    OrvMatrixDoubleDiagonalBlock rectangular(4, 6, 2, 3);
    OrvMatrixDoubleDiagonalBlock empty;
    Locked unset;
    Vector b(5);
    Locked F;
    OrvMatrixDoubleDiagonalBlock D = randomBlocks({2, 2}, 1);
    OrvMatrixDoubleSparseLockedByRows L = lockedOf(2, 2, {});
    F.Initialize(&D, &L);
    OrvMatrixDoubleDiagonalBlock other = randomBlocks({1, 3}, 1);
    Vector shortStart(3);
    Vector wrong(3);
    expectFatal({
        {[&] { Locked(&unequal, &twoRows); },
         text + "Diagonal matrices has to equally dimensionated with rhis constructor"},
        {[&] { Locked(&unequal, &threeRows); }, text + "Wrong constructor"},
        {[&] { Locked(&empty, &threeRows); }, text + "Wrong constructor"},
        {[&] { Locked(&rectangular, &twoRows); },
         text + "\nDimension check failure\n\nFunction: Initialize"},
        {[&] { unset.GaussJordanSolve(&b); }, text + "Wrong GaussJordanSolve type"},
        {[&] { F.ReplaceDiagonalBlocks(&other); },
         text + "\nDimension check failure\n\nFunction: ReplaceDiagonalBlocks"},
        {[&] { F.SetStartValue(&shortStart); }, text + "\nIndex out of range\nSetStartValue"},
        {[&] { F.GaussJordanSolve(&wrong); },
         text + "\nDimension check failure\n\nFunction: GaussJordanSolve"},
    });
    EXPECT_THAT(printedBy([&] { unset.PrintObject(); }),
                testing::HasSubstr("\nNormX: 0.000000e+00\nNormdX: 0.000000e+00"));
}

}  // namespace
}  // namespace numlib
