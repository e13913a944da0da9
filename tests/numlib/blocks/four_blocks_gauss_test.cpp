// The four-block Gauss factorization: every layout against the dense Gauss of the whole system,
// the Schur complement left in D, and the refusals of sizes that do not fit.
#include <random>
#include <string>

#include "numlib/blocks/four_blocks_gauss.h"
#include "numlib/blocks/run_checks.h"
#include "numlib/both_precisions.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

const std::string text = "OrvFactoredDoubleFourBlocksGauss class\n";

/// Uniform in (-1, 1) where `keep` says so, and `diagonal` added on the diagonal.
template <class Keep>
OrvMatrixDouble randomMatrix(int rows, int columns, double diagonal, unsigned seed, Keep keep) {
    std::minstd_rand generator(seed);
    OrvMatrixDouble M(rows, columns);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            const double value = std::uniform_real_distribution<double>(-1, 1)(generator);
            if (keep(i, j)) M(i, j) = value + (i == j ? diagonal : 0);
        }
    }
    return M;
}

OrvMatrixDoubleSparse sparseOf(const OrvMatrixDouble& M) {
    OrvMatrixDoubleSparse S(M.numRows(), M.numColumns());
    for (int i = 1; i <= M.numRows(); ++i) {
        for (int j = 1; j <= M.numColumns(); ++j) {
            if (M(i, j) != 0) S(i, j) = M(i, j);
        }
    }
    return S;
}

/// [A B; C D] as one dense matrix.
OrvMatrixDouble whole(const OrvMatrixDouble& A, const OrvMatrixDouble& B, const OrvMatrixDouble& C,
                      const OrvMatrixDouble& D) {
    const int n1 = A.numRows();
    const int n = n1 + D.numRows();
    OrvMatrixDouble M(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const bool top = i <= n1;
            const bool left = j <= n1;
            const OrvMatrixDouble& part = top ? (left ? A : B) : (left ? C : D);
            M(i, j) = part(top ? i : i - n1, left ? j : j - n1);
        }
    }
    return M;
}

/// Solves twice, with two right-hand sides, and compares with the dense Gauss of `M`.
template <class Factorization>
void expectDenseSolutions(Factorization* F, const OrvMatrixDouble& M) {
    OrvFactoredDoubleGauss reference;
    reference = M;
    for (const unsigned seed : {21U, 22U}) {
        const OrvVectorDouble b = randomVector(M.numRows(), seed);
        OrvVectorDouble expected;
        Solve(reference, b, &expected);
        OrvVectorDouble x = b;
        Solve(F, &x);
        for (int i = 1; i <= M.numRows(); ++i) {
            EXPECT_NEAR(x(i), expected(i), 200 * epsilonOf<double> * (1 + std::abs(expected(i))));
        }
    }
}

TEST(FourBlocksGauss, OneByOneBlocks) {
    OrvFactoredDoubleGauss A;
    A = OrvMatrixDouble(1, 1, {2});
    OrvMatrixDouble B(1, 1, {1});
    OrvMatrixDouble C(1, 1, {1});
    OrvMatrixDouble D(1, 1, {3});
    OrvFactoredDoubleFourBlocksGauss F(&A, &B, &C, &D);
    EXPECT_EQ(F.layoutCode(), 0);
    for (int pass = 0; pass < 2; ++pass) {
        OrvVectorDouble bx{3, 4};
        Solve(&F, &bx);
        EXPECT_DOUBLE_EQ(bx(1), 1);
        EXPECT_DOUBLE_EQ(bx(2), 1);
        EXPECT_EQ(D(1, 1), 2.5);  // S
    }
    EXPECT_EQ(F.schurFactorized(), 1);
    EXPECT_EQ(printedBy([&] { F.PrintObject(); }), "\nOrvFactoredFourBlocks No. " +
                                                       std::to_string(F.objectNumber()) +
                                                       "\nNumber of Variables 2");
}

TEST(FourBlocksGauss, TheFirstThirteenLayoutsAgreeWithTheDenseGauss) {
    const int n1 = 6;
    const int n2 = 4;
    // A tridiagonal, so that every kind of A can hold it; B and C with some zeros.
    const OrvMatrixDouble A =
        randomMatrix(n1, n1, 4, 1, [](int i, int j) { return std::abs(i - j) <= 1; });
    const OrvMatrixDouble B = randomMatrix(n1, n2, 0, 2, [](int i, int j) { return (i + j) % 3; });
    const OrvMatrixDouble C = randomMatrix(n2, n1, 0, 3, [](int i, int j) { return (i * j) % 4; });
    const OrvMatrixDouble D = randomMatrix(n2, n2, 5, 4, [](int, int) { return true; });
    const OrvMatrixDouble M = whole(A, B, C, D);
    OrvMatrixDouble denseB = B;
    OrvMatrixDouble denseC = C;
    OrvMatrixDoubleSparse sparseB = sparseOf(B);
    OrvMatrixDoubleSparse sparseC = sparseOf(C);

    OrvFactoredDoubleGauss dense;
    dense = A;
    OrvMatrixDoubleBand bandA(n1, n1, 1, 1);
    OrvMatrixDoubleTridiagonalBlock blocksA(n1, 2);
    for (int i = 1; i <= n1; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(n1, i + 1); ++j) {
            bandA(i, j) = A(i, j);
            blocksA(i, j) = A(i, j);
        }
    }
    OrvFactoredDoubleBandGauss band;
    band = bandA;
    OrvFactoredDoubleTridiagonalBlockGauss blocks;
    blocks = blocksA;
    OrvFactoredDoubleSparseGauss sparse;
    sparse = sparseOf(A);

    const auto check = [&](auto* first, auto* b, auto* c, int layout) {
        SCOPED_TRACE(layout);
        OrvMatrixDouble fourth = D;
        OrvFactoredDoubleFourBlocksGauss F(first, b, c, &fourth);
        EXPECT_EQ(F.layoutCode(), layout);
        expectDenseSolutions(&F, M);
    };
    const auto checkAll = [&](auto* first, int kind) {
        check(first, &denseB, &denseC, 4 * kind);
        check(first, &sparseB, &denseC, 4 * kind + 1);
        check(first, &denseB, &sparseC, 4 * kind + 2);
        check(first, &sparseB, &sparseC, 4 * kind + 3);
    };
    checkAll(&dense, 0);
    checkAll(&band, 1);
    checkAll(&blocks, 2);
    check(&sparse, &sparseB, &sparseC, 12);
}

/// The parts of the block-diagonal layouts: m blocks, p x p in A, p x q in B, q x p in C.
struct DiagonalParts {
    static constexpr int m = 3;
    static constexpr int p = 2;
    static constexpr int q = 3;
    OrvMatrixDoubleDiagonalBlock A{m * p, p};
    OrvMatrixDoubleDiagonalBlock B{m * p, m* q, p, q};
    OrvMatrixDoubleDiagonalBlock C{m * q, m* p, q, p};
    OrvFactoredDoubleDiagonalBlockGauss first;

    DiagonalParts() {
        fillRuns(&A, 5);
        for (int i = 1; i <= m * p; ++i) A(i, i) += 4;
        fillRuns(&B, 6);
        fillRuns(&C, 7);
        first = A;
    }
};

TEST(FourBlocksGauss, TheBlockDiagonalLayoutsAgreeWithTheDenseGauss) {
    constexpr int n2 = DiagonalParts::m * DiagonalParts::q;
    {
        DiagonalParts parts;
        OrvMatrixDoubleDiagonalBlock D(n2, DiagonalParts::q);
        fillRuns(&D, 8);
        for (int i = 1; i <= n2; ++i) D(i, i) += 5;
        const OrvMatrixDouble M =
            whole(denseOfRuns(parts.A), denseOfRuns(parts.B), denseOfRuns(parts.C), denseOfRuns(D));
        OrvFactoredDoubleFourBlocksGauss F(&parts.first, &parts.B, &parts.C, &D);
        EXPECT_EQ(F.layoutCode(), 13);
        expectDenseSolutions(&F, M);
    }
    {
        DiagonalParts parts;
        OrvMatrixDoubleTridiagonalBlock D(n2, DiagonalParts::q);
        fillRuns(&D, 9);
        for (int i = 1; i <= n2; ++i) D(i, i) += 8;
        const OrvMatrixDouble M =
            whole(denseOfRuns(parts.A), denseOfRuns(parts.B), denseOfRuns(parts.C), denseOfRuns(D));
        OrvFactoredDoubleFourBlocksGauss F(&parts.first, &parts.B, &parts.C, &D);
        EXPECT_EQ(F.layoutCode(), 14);
        expectDenseSolutions(&F, M);
    }
    {
        DiagonalParts parts;
        OrvMatrixDoubleBand D(n2, n2, 2, 3);
        const OrvMatrixDouble values =
            randomMatrix(n2, n2, 6, 10, [](int i, int j) { return j >= i - 2 && j <= i + 3; });
        for (int i = 1; i <= n2; ++i) {
            for (int j = std::max(1, i - 2); j <= std::min(n2, i + 3); ++j) D(i, j) = values(i, j);
        }
        const OrvMatrixDouble M =
            whole(denseOfRuns(parts.A), denseOfRuns(parts.B), denseOfRuns(parts.C), values);
        OrvFactoredDoubleFourBlocksGauss F(&parts.first, &parts.B, &parts.C, &D);
        EXPECT_EQ(F.layoutCode(), 15);
        expectDenseSolutions(&F, M);
    }
}

TEST(FourBlocksGauss, SizesThatDoNotFitAreRefusedBeforeDIsWritten) {
    const std::string refusal = text + reason::dimensionCheck;
    DiagonalParts parts;
    constexpr int n2 = DiagonalParts::m * DiagonalParts::q;
    // As many blocks as B has, but of sizes 1, 3 and 5 where B's columns come in threes.
    OrvMatrixDoubleDiagonalBlock unequal(OrvVectorInt{1, 3, 5});
    OrvMatrixDoubleDiagonalBlock fewer(n2, 1);
    OrvMatrixDoubleTridiagonalBlock otherBlocks(n2, 1);
    OrvMatrixDoubleBand narrow(n2, n2, 1, 2);
    OrvMatrixDoubleDiagonalBlock squareB(DiagonalParts::m * DiagonalParts::p, DiagonalParts::p);
    OrvMatrixDoubleDiagonalBlock D(n2, DiagonalParts::q);

    OrvFactoredDoubleGauss dense;
    dense = OrvMatrixDouble(2, 2, {2, 0, 0, 2});
    OrvMatrixDouble B(2, 3);
    OrvMatrixDouble C(3, 2);
    OrvMatrixDouble wrongD(2, 2, {7, 7, 7, 7});
    OrvFactoredDoubleFourBlocksGauss F;
    expectFatal({{[&] { F.Initialize(&parts.first, &parts.B, &parts.C, &unequal); }, refusal},
                 {[&] { F.Initialize(&parts.first, &parts.B, &parts.C, &fewer); }, refusal},
                 {[&] { F.Initialize(&parts.first, &parts.B, &parts.C, &otherBlocks); }, refusal},
                 {[&] { F.Initialize(&parts.first, &parts.B, &parts.C, &narrow); }, refusal},
                 {[&] { F.Initialize(&parts.first, &squareB, &parts.C, &D); }, refusal},
                 {[&] { F.Initialize(&dense, &B, &C, &wrongD); }, refusal},
                 {[&] {
                      OrvVectorDouble bx(3);
                      Solve(&F, &bx);
                  },
                  "Matrix Non Available" + text + kind::function + "Solve"}});
    EXPECT_EQ(wrongD(1, 1), 7);
    OrvFactoredDoubleFourBlocksGauss G(&parts.first, &parts.B, &parts.C, &D);
    OrvVectorDouble shortB(G.numVariables() - 1);
    EXPECT_EQ(fatalText([&] { Solve(&G, &shortB); }), text + reason::indexOutOfRange);
}

}  // namespace
}  // namespace numlib
