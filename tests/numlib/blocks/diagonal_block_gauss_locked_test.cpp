// Gauss-factorized diagonal blocks with a row-locked coupling, solved by block Jacobi iteration.
#include <random>

#include "numlib/blocks/diagonal_block_gauss_locked.h"
#include "numlib/io/loader_items.h"
#include "numlib/library_checks.h"
#include "support/files.h"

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

/// A block file of D's blocks: the even ones saved factorized, keeping no matrix, the odd ones
/// saved unfactorized.
void writeBlockFile(const std::string& fileName, const OrvMatrixDoubleDiagonalBlock& D,
                    int count = -1) {
    const OrvMatrixDouble A = denseOf(D);
    const std::vector<int>& sizes = D.blockRowSizes();
    LoaderItems items(Encoding::binary);
    items.number(count >= 0 ? count : static_cast<int>(sizes.size()));
    int first = 1;
    for (size_t k = 0; k < sizes.size(); ++k) {
        OrvMatrixDouble block(sizes[k], sizes[k]);
        for (int i = 1; i <= sizes[k]; ++i) {
            for (int j = 1; j <= sizes[k]; ++j) block(i, j) = A(first + i - 1, first + j - 1);
        }
        first += sizes[k];
        OrvFactoredDoubleGauss G(block);
        if (k % 2 == 0) {
            Vector b(sizes[k]);
            Solve(G, &b);
        }
        items.gauss(G.savedFactors(), k % 2 == 0 ? 1 : 0, 0);
    }
    items.writeTo(fileName);
}

/// A random coupling of the given order, small beside the blocks' diagonal.
OrvMatrixDoubleSparse randomCoupling(int order, unsigned seed) {
    std::minstd_rand generator(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    OrvMatrixDoubleSparse S(order, order);
    for (int c = 0; c < 2 * order; ++c) {
        const int i = static_cast<int>(generator() % order) + 1;
        const int j = static_cast<int>(generator() % order) + 1;
        S(i, j) = 0.5 * value(generator);
    }
    return S;
}

TEST(DiagonalBlockGaussLocked, BlocksFromAFileSolveAsTheSameBlocksInMemory) {
    const TrappedFaults trapped;
    const support::ScratchFolder folder;
    const std::string fileName = "blocks of the coupled system saved as factorizations.bin";
    struct Case {
        std::vector<int> sizes;
        bool perBlock;
        Locked::Type fileType;
    };
    for (const Case& c : {Case{{3, 3, 3, 3}, true, Locked::perBlockInFile},
                          Case{{2, 3, 1, 4}, false, Locked::perVariableInFile}}) {
        OrvMatrixDoubleDiagonalBlock D = randomBlocks(c.sizes, 7);
        writeBlockFile(fileName, D);
        const OrvMatrixDoubleSparse S = randomCoupling(c.perBlock ? 4 : 10, 11);
        OrvMatrixDoubleSparseLockedByRows forFile(S);
        OrvMatrixDoubleSparseLockedByRows forMemory(S);
        Locked fromFile(fileName.c_str(), &forFile);
        Locked inMemory(&D, &forMemory);
        EXPECT_EQ(forFile.numRows(), 0);  // the coupling held before: none
        EXPECT_EQ(fromFile.type(), c.fileType);
        EXPECT_EQ(fromFile.blockFileName(), fileName);
        EXPECT_EQ(fromFile.numDiagonalMatrices(), 4);
        EXPECT_EQ(fromFile.numVariables(), c.perBlock ? 12 : 10);
        EXPECT_EQ(fromFile.blockSize(), c.sizes.back());
        EXPECT_EQ(fromFile.maxIterations(), inMemory.maxIterations());
        EXPECT_EQ(valuesOf(fromFile.iterate()), std::vector<double>(fromFile.numVariables()));

        Vector b(fromFile.numVariables());
        for (int i = 1; i <= b.Size(); ++i) b[i] = std::sin(i);
        Vector x = b;
        Vector y = b;
        testing::internal::CaptureStdout();
        EXPECT_EQ(fromFile.GaussJordanSolve(&x), Locked::converged);
        const std::string progress = testing::internal::GetCapturedStdout();
        EXPECT_EQ(inMemory.GaussJordanSolve(&y), Locked::converged);
        EXPECT_EQ(fromFile.iterations(), inMemory.iterations());
        EXPECT_GT(fromFile.iterations(), 3);
        EXPECT_LT((x - y).NormI(), 1e-13);
        EXPECT_THAT(progress, testing::StartsWith("\niter 1 maxDx "));
        EXPECT_THAT(progress, testing::HasSubstr(formatted("\niter %d maxDx %e maxX %e",
                                                           fromFile.iterations(), fromFile.normDx(),
                                                           fromFile.normX())));
    }
}

TEST(DiagonalBlockGaussLocked, AnotherBlockFileKeepsTheCouplingAndTheIterate) {
    const TrappedFaults trapped;
    const support::ScratchFolder folder;
    OrvMatrixDoubleDiagonalBlock first = randomBlocks({2, 3, 2}, 1);
    OrvMatrixDoubleDiagonalBlock second = randomBlocks({2, 3, 2}, 2);
    writeBlockFile("first", first);
    writeBlockFile("second", second);
    const OrvMatrixDoubleSparse S = randomCoupling(7, 3);
    OrvMatrixDoubleSparseLockedByRows L(S);
    Locked F("first", &L);
    Vector b{1, 2, 3, 4, 5, 6, 7};
    Vector x = b;
    testing::internal::CaptureStdout();
    ASSERT_EQ(F.GaussJordanSolve(&x), Locked::converged);
    const OrvVectorDouble iterate = F.iterate();

    F.SetBlockFile("second");
    EXPECT_EQ(F.blockFileName(), "second");
    EXPECT_EQ(F.type(), Locked::perVariableInFile);
    EXPECT_EQ(valuesOf(F.iterate()), valuesOf(iterate));
    x = b;
    EXPECT_EQ(F.GaussJordanSolve(&x), Locked::converged);
    testing::internal::GetCapturedStdout();

    OrvMatrixDouble A = denseOf(second);
    for (int i = 1; i <= 7; ++i) {
        for (const auto* e = S.GetRowElements(i); e != nullptr; e = e->next)
            A(i, e->column) += e->value;
    }
    OrvFactoredDoubleGauss gauss(A);
    Vector expected;
    Solve(&gauss, b, &expected);
    EXPECT_LT((x - expected).NormI(), 1e-7);
}

TEST(DiagonalBlockGaussLocked, RefusesBlockFilesThatDoNotFit) {
    const std::string text = Locked::classText;
    const support::ScratchFolder folder;
    writeBlockFile("unequal", randomBlocks({2, 3}, 1));
    writeBlockFile("fiveVariables", randomBlocks({2, 3}, 1));
    writeBlockFile("otherSizes", randomBlocks({3, 2}, 1));
    writeBlockFile("fourVariables", randomBlocks({2, 2}, 1));
    writeBlockFile("none", OrvMatrixDoubleDiagonalBlock());
    writeBlockFile("cutShort", randomBlocks({2, 2}, 1), 3);
    GaussFactors<double> wideBlock;
    wideBlock.matrix = OrvMatrixDouble(2, 3);
    LoaderItems(Encoding::binary).number(1).gauss(wideBlock, 0, 0).writeTo("wide");
    OrvMatrixDoubleSparseLockedByRows twoRows = lockedOf(2, 2, {});
    OrvMatrixDoubleSparseLockedByRows threeRows = lockedOf(3, 3, {});
    OrvMatrixDoubleSparseLockedByRows fiveRows = lockedOf(5, 5, {});
    Locked perVariable("fiveVariables", &fiveRows);
    OrvMatrixDoubleDiagonalBlock D = randomBlocks({2, 3}, 1);
    OrvMatrixDoubleSparseLockedByRows inMemoryCoupling = lockedOf(5, 5, {});
    Locked inMemory(&D, &inMemoryCoupling);
    OrvMatrixDoubleSparseLockedByRows kept = lockedOf(2, 2, {});
    const std::string setBlockFile = text + "\nDimension check failure\n\nFunction: SetBlockFile";
    expectFatal({
        {[&] { Locked("unequal", &twoRows); },
         text + "Diagonal matrices has to equally dimensionated with rhis constructor"},
        {[&] { Locked("unequal", &threeRows); }, text + "Wrong constructor"},
        {[&] { Locked("none", &threeRows); }, text + "Wrong constructor"},
        {[&] { Locked("wide", &twoRows); },
         text + "\nDimension check failure\n\nFunction: Initialize"},
        {[&] { perVariable.SetBlockFile("fourVariables"); }, setBlockFile},
        {[&] { inMemory.SetBlockFile("otherSizes"); }, setBlockFile},
    });
    const std::string unequal = (folder.path() / "unequal").string();
    EXPECT_THAT(printedBy([&] { Locked(unequal.c_str(), &threeRows); }),
                testing::HasSubstr("\n Q.Rows() 3 numDiagonalMatrices 2 numVariables 5"));
    EXPECT_THROW(Locked("cutShort", &twoRows), LibraryError);
    EXPECT_THROW(Locked("absent", &twoRows), LibraryError);
    EXPECT_EQ(twoRows.numRows(), 2);  // a refused set-up keeps the caller's coupling
    EXPECT_EQ(perVariable.blockFileName(), "fiveVariables");
    EXPECT_EQ(perVariable.numVariables(), 5);
    perVariable.SetBlockFile("otherSizes");  // other blocks of as many variables fit
    EXPECT_EQ(perVariable.blockSize(), 2);
}

}  // namespace
}  // namespace numlib
