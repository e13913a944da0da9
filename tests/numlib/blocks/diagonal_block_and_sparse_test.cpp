// Diagonal blocks of every form with sparse couplings, solved by block Gauss-Seidel sweeps.
#include <cmath>
#include <random>

#include "numlib/blocks/diagonal_block_and_sparse.h"
#include "numlib/both_precisions.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

template <class T>
using Blocks = DiagonalBlockAndSparse<T>;

template <class T>
class DiagonalBlockAndSparseTest : public testing::Test {
protected:
    using Vector = RealVector<T>;
    using Kind = typename Blocks<T>::Kind;
    static constexpr const char* text = DiagonalBlockAndSparseTraits<T>::classText;

    /// The coupling of a block of `order` rows starting at `first`: A's block row outside the
    /// diagonal block.
    static SparseMatrix<T> couplingOf(const DenseMatrix<T>& A, int first, int order) {
        SparseMatrix<T> S(order, A.numColumns());
        for (int i = 1; i <= order; ++i) {
            for (int j = 1; j <= A.numColumns(); ++j) {
                const bool inBlock = j >= first && j < first + order;
                if (!inBlock && A(first + i - 1, j) != 0) S(i, j) = A(first + i - 1, j);
            }
        }
        return S;
    }

    TrappedFaults trapped_;
};
TYPED_TEST_SUITE(DiagonalBlockAndSparseTest, ElementTypes, ElementTypeNames);

TYPED_TEST(DiagonalBlockAndSparseTest, SweepsUntilTheChangeIsSmallOrTheLimitIsReached) {
    using SparseT = SparseMatrix<TypeParam>;
    using T = TypeParam;
    Blocks<T> F(2, 2);
    SparseT S1(1, 2), S2(1, 2);
    F.Insert(1, 2.0, &S1);
    F.Insert(2, 4.0, &S2);
    RealVector<T> b{2, 8};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 2));
    EXPECT_EQ(F.iterations(), 2);

    // A = [[2, 1], [1, 2]]: two sweeps are not enough.
    Blocks<T> G(2, 2);
    SparseT C1(1, 2), C2(1, 2);
    C1(1, 2) = 1;
    C2(1, 1) = 1;
    G.Insert(1, 2.0, &C1);
    G.Insert(2, 2.0, &C2);
    RealVector<T> c{3, 3};
    Solve(&G, &c);
    EXPECT_THAT(valuesOf(c), testing::ElementsAre(1.125, 0.9375));
    EXPECT_EQ(G.iterations(), 3);
}

TYPED_TEST(DiagonalBlockAndSparseTest, SolvesBlocksOfEveryFormAsTheDenseGauss) {
    using SparseT = SparseMatrix<TypeParam>;
    using T = TypeParam;
    using B = Blocks<T>;
    // Kinds in order, with the order of each block.
    const std::vector<std::pair<typename B::Kind, int>> layout{
        {B::number, 1}, {B::dense, 3}, {B::band, 3},      {B::sparse, 2},
        {B::lower, 2},  {B::upper, 2}, {B::symmetric, 3}, {B::band, 2}};
    int n = 0;
    for (const auto& [kind, order] : layout) n += order;

    std::minstd_rand generator(17);
    std::uniform_real_distribution<double> value(-1, 1);
    DenseMatrix<T> A(n, n);
    int first = 1;
    for (const auto& [kind, order] : layout) {
        for (int i = first; i < first + order; ++i) {
            for (int j = first; j < first + order; ++j) {
                const bool kept = kind == B::lower ? j <= i : kind == B::upper ? j >= i : true;
                if (kept)
                    A(i, j) = static_cast<T>(i == j ? 8 + value(generator) : value(generator));
            }
            for (int j = first; j < i && kind == B::symmetric; ++j) A(j, i) = A(i, j);
        }
        first += order;
    }
    for (int c = 0; c < 3 * n; ++c) {
        const int i = static_cast<int>(generator() % n) + 1;
        const int j = static_cast<int>(generator() % n) + 1;
        if (A(i, j) == 0) A(i, j) = static_cast<T>(0.3 * value(generator));
    }

    B F(n, static_cast<int>(layout.size()));
    if constexpr (std::same_as<T, double>) F.setTolerances(1e-15, 1e-14);
    first = 1;
    int k = 0;
    for (const auto& [kind, order] : layout) {
        ++k;
        SparseT S = TestFixture::couplingOf(A, first, order);
        const auto element = [&](int i, int j) { return A(first + i - 1, first + j - 1); };
        switch (kind) {
            case B::number: F.Insert(k, element(1, 1), &S); break;
            case B::dense: {
                DenseMatrix<T> D(order, order);
                for (int i = 1; i <= order; ++i)
                    for (int j = 1; j <= order; ++j) D(i, j) = element(i, j);
                F.Insert(k, &D, &S);
                EXPECT_EQ(D.numRows(), 0);
                break;
            }
            case B::band: {
                if (k == 3) {
                    BandMatrix<T> D(order, order, 2, 2);
                    for (int i = 1; i <= order; ++i)
                        for (int j = 1; j <= order; ++j) D(i, j) = element(i, j);
                    F.Insert(k, &D, &S);
                } else {
                    BandGauss<T> D(order, order, 1, 1);
                    for (int i = 1; i <= order; ++i)
                        for (int j = 1; j <= order; ++j) D(i, j) = element(i, j);
                    F.Insert(k, &D, &S);
                    EXPECT_EQ(D.numRows(), 0);
                }
                break;
            }
            case B::sparse: {
                SparseT D(order, order);
                for (int i = 1; i <= order; ++i)
                    for (int j = 1; j <= order; ++j) D(i, j) = element(i, j);
                F.Insert(k, &D, &S);
                break;
            }
            case B::lower: {
                TriangularMatrix<T, Triangle::lower> D(order, order);
                for (int i = 1; i <= order; ++i)
                    for (int j = 1; j <= i; ++j) D(i, j) = element(i, j);
                F.Insert(k, &D, &S);
                break;
            }
            case B::upper: {
                TriangularMatrix<T, Triangle::upper> D(order, order);
                for (int i = 1; i <= order; ++i)
                    for (int j = i; j <= order; ++j) D(i, j) = element(i, j);
                F.Insert(k, &D, &S);
                break;
            }
            case B::symmetric: {
                SymmetricMatrix<T> D(order, order);
                for (int i = 1; i <= order; ++i)
                    for (int j = 1; j <= i; ++j) D(i, j) = element(i, j);
                F.Insert(k, &D, &S);
                break;
            }
            default: FAIL();
        }
        EXPECT_EQ(S.numRows(), 0) << k;  // the coupling held before: none
        EXPECT_EQ(F.kindOf(k), kind == B::sparse ? B::band : kind) << k;
        first += order;
    }

    RealVector<T> b(n);
    for (int i = 1; i <= n; ++i) b[i] = static_cast<T>(value(generator));
    RealVector<T> expected;
    GaussOf<T> gauss(A);
    Solve(&gauss, b, &expected);
    RealVector<T> x = b;
    Solve(&F, &x);
    const double tolerance = std::same_as<T, double> ? 1e-12 : 1e-4;
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], expected[i], tolerance) << i;
    EXPECT_GT(F.iterations(), 2);
    EXPECT_LT(F.iterations(), n);

    // The next solve starts from the stored iterate and needs fewer sweeps.
    const int sweeps = F.iterations();
    x = b;
    Solve(&F, &x);
    EXPECT_LT(F.iterations(), sweeps);
}

TYPED_TEST(DiagonalBlockAndSparseTest, StoresASparseBlockAsABandUpTo99Diagonals) {
    using SparseT = SparseMatrix<TypeParam>;
    using T = TypeParam;
    for (const auto& [distance, kind] :
         {std::pair{99, Blocks<T>::band}, std::pair{100, Blocks<T>::sparse},
          std::pair{150, Blocks<T>::sparse}}) {
        constexpr int n = 300;
        Blocks<T> F(n, 1);
        SparseT A(n, n);
        for (int i = 1; i <= n; ++i) A(i, i) = 2;
        A(1, 1 + distance) = 1;
        SparseT S(n, n);
        F.Insert(1, &A, &S);
        EXPECT_EQ(F.kindOf(1), kind);
        RealVector<T> x(n);
        x = 2.0;
        x[1] = 3;
        Solve(&F, &x);
        EXPECT_FLOAT_EQ(x[1], 1);
        EXPECT_FLOAT_EQ(x[n], 1);
        EXPECT_EQ(F.iterations(), 2);
    }
}

TYPED_TEST(DiagonalBlockAndSparseTest, ExchangesStartVectorsAndDropsThemWithTheDimensions) {
    using SparseT = SparseMatrix<TypeParam>;
    using T = TypeParam;
    Blocks<T> F(2, 1);
    DenseMatrix<T> A(2, 2, {2, 0, 0, 4});
    SparseT S(2, 2);
    F.Insert(1, &A, &S);
    RealVector<T> start{1, 1};
    F.SetStartX(&start);
    EXPECT_EQ(start.Size(), 0);  // none before the first solve
    RealVector<T> b{2, 4};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 1));
    EXPECT_EQ(F.iterations(), 1);  // started at the solution
    const int number = F.objectNumber();

    ChangeDimensions(3, 2, &F);
    EXPECT_EQ(F.objectNumber(), number);
    SparseT S1(1, 3), S2(2, 3);
    DenseMatrix<T> D(2, 2, {1, 0, 0, 1});
    F.Insert(1, 5.0, &S1);
    F.Insert(2, &D, &S2);
    RealVector<T> c{5, 1, 2};
    Solve(&F, &c);
    EXPECT_THAT(valuesOf(c), testing::ElementsAre(1, 1, 2));
}

TYPED_TEST(DiagonalBlockAndSparseTest, EachObjectTakesOneNumber) {
    using T = TypeParam;
    Blocks<T> A, B(2, 2), C(2, 2), D;
    EXPECT_EQ(B.objectNumber(), A.objectNumber() + 1);
    EXPECT_EQ(C.objectNumber(), A.objectNumber() + 2);
    EXPECT_EQ(D.objectNumber(), A.objectNumber() + 3);
    A.Initialize(2, 1);  // a new number
    EXPECT_EQ(A.objectNumber(), D.objectNumber() + 1);
    EXPECT_THAT(printedBy([&] { A.PrintObject(); }),
                testing::HasSubstr(
                    formatted(DiagonalBlockAndSparseTraits<T>::caption, D.objectNumber() + 1)));
}

TYPED_TEST(DiagonalBlockAndSparseTest, RefusesWhatItCannotHold) {
    using SparseT = SparseMatrix<TypeParam>;
    using T = TypeParam;
    const std::string classText = TestFixture::text;
    const std::string range = classText + "\nIndex out of range\n";
    Blocks<T> F(4, 3);
    SparseT S1(1, 4), S2(1, 4), S3(2, 4), wrong(2, 3);
    F.Insert(1, 1.0, &S1);
    DenseMatrix<T> A(1, 1, {3});
    DenseMatrix<T> square(2, 2, {1, 0, 0, 1});
    DenseMatrix<T> rectangle(2, 3);
    RealVector<T> b(4);
    RealVector<T> shortStart(3);
    expectFatal({
        {[&] { Blocks<T>(1, 2); }, range},
        {[&] { F.Insert(0, 1.0, &S2); }, range},
        {[&] { F.Insert(4, 1.0, &S2); }, range},
        {[&] { F.Insert(2, 0.0, &S2); }, classText + "Singular Matrix 2"},
        {[&] { F.Insert(2, 0.0, &S3); }, range},  // the coupling is checked first
        {[&] { F.Insert(1, &A, &S2); }, classText + "Impossible to Insert a different element"},
        {[&] { F.Insert(2, &A); }, classText + "Impossible to Insert a different element"},
        {[&] { F.Insert(3, &square, &wrong); }, range},
        {[&] { F.Insert(3, &rectangle, &S3); }, range},
        {[&] {
             F.Insert(1, 2.0);
             F.Insert(1, &square);
         },
         classText + "Impossible to Insert a different element"},
        {[&] { Solve(&F, &b); }, classText + "Diagonal Matrix 2 is not initialized"},
        {[&] { F.SetStartX(&shortStart); }, classText + "\nIndex out of range\nSetStartX"},
    });
    // Blocks of 1 and 1 rows leave two of the four unknowns uncovered.
    SparseT T2(1, 4), T3(1, 4);
    F.Insert(2, 1.0, &T2);
    DenseMatrix<T> one(1, 1, {1});
    F.Insert(3, &one, &T3);
    expectFatal({{[&] { Solve(&F, &b); }, range}});
    RealVector<T> three(3);
    expectFatal({{[&] { Solve(&F, &three); }, range}});
}

TEST(DiagonalBlockAndSparse, PrintsTheKindOfEveryBlock) {
    OrvFactoredDiagonalBlockAndSparse F(3, 2);
    OrvMatrixSparse S(1, 3);
    F.Insert(1, 1.0, &S);
    const std::string printed = printedBy([&] { F.PrintObject(); });
    EXPECT_THAT(printed, testing::HasSubstr("\nOrvFactoredDiagonalBlockAndSparse No. "));
    EXPECT_THAT(printed, testing::HasSubstr("\nNumber of Variables 3\nNumber of Diagonal Matrices 2"
                                            "\nDiagonal matrices type\n\n 1 float\n 2 Undefined"));
    OrvFactoredDoubleDiagonalBlockAndSparse G(1, 1);
    OrvMatrixDoubleSparse C(1, 1);
    G.Insert(1, 1.0, &C);
    EXPECT_THAT(printedBy([&] { G.PrintObject(); }), testing::HasSubstr("\n 1 double"));
}

}  // namespace
}  // namespace numlib
