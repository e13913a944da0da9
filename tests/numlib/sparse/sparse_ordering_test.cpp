// Orderings of the sparse matrix and their fill: hand counts on arrow, banded and random patterns.
#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class T>
class SparseOrderingTest : public testing::Test {};
TYPED_TEST_SUITE(SparseOrderingTest, SparsePrecisions);

/// A full first (or last) row and column and the diagonal.
template <class T>
SparseMatrix<T> arrow(int n, bool denseFirst) {
    SparseMatrix<T> A(n, n);
    const int k = denseFirst ? 1 : n;
    // Downwards, so that each element of the full row is linked at its head.
    for (int i = n; i >= 1; --i) {
        A(i, i) = 4;
        A(i, k) = 1;
        A(k, i) = 1;
    }
    A(k, k) = static_cast<T>(n);
    return A;
}

template <class T>
SparseMatrix<T> banded(int n, int lower, int upper) {
    SparseMatrix<T> A(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = std::max(1, i - lower); j <= std::min(n, i + upper); ++j) A(i, j) = 1;
    }
    return A;
}

TYPED_TEST(SparseOrderingTest, FillCountsOfArrowsAndBands) {
    using T = TypeParam;
    EXPECT_EQ(arrow<T>(3, true).GaussFillingUp(), 9);
    EXPECT_EQ(arrow<T>(40, true).GaussFillingUp(), 40 * 40);
    EXPECT_EQ(arrow<T>(40, false).GaussFillingUp(), 3 * 40 - 2);
    EXPECT_EQ(banded<T>(3, 0, 1).GaussFillingUp(), 5);
    // A band fills nothing outside itself: n(l + u + 1) minus the corners.
    EXPECT_EQ(banded<T>(10, 2, 3).GaussFillingUp(), 10 * 6 - (1 + 2) - (1 + 2 + 3));
    // Column 1 and row 1 full beside a tridiagonal band fill the whole matrix below the band.
    SparseMatrix<T> A = banded<T>(6, 1, 1);
    A(6, 1) = 1;
    EXPECT_EQ(A.GaussFillingUp(), 6 * 3 - 2 + 4);
    EXPECT_EQ(fatalText([] { SparseMatrix<T>(2, 3).GaussFillingUp(); }),
              sparseError<T>(reason::dimensionCheck, kind::function, "GaussFillingUp"));
}

TYPED_TEST(SparseOrderingTest, GaussOrderingFormsAStaircase) {
    using T = TypeParam;
    OrvVectorInt rows;
    OrvVectorInt columns;
    sparseOf<T>(3, 3, {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}}).OrderingGauss(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), ElementsAre(1, 2, 3));
    EXPECT_THAT(valuesOf(columns), ElementsAre(1, 2, 3));

    // Row 1 is dense and goes last with column 1; the order vectors are (2, 3, 1).
    const SparseMatrix<T> A =
        sparseOf<T>(3, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    A.OrderingGauss(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), ElementsAre(3, 1, 2));
    EXPECT_THAT(valuesOf(columns), ElementsAre(3, 1, 2));

    // The arrow's dense row and column go last, and nothing fills.
    SparseMatrix<T> ordered;
    arrow<T>(30, true).OrderingGauss(&rows, &columns);
    EXPECT_EQ(rows[1], 30);
    EXPECT_EQ(columns[1], 30);
    orderedCopy(arrow<T>(30, true), &ordered, &rows, &columns);
    EXPECT_EQ(ordered.GaussFillingUp(), 3 * 30 - 2);

    // An empty row takes the one position left; two cannot be placed. No columns: no orders.
    sparseOf<T>(3, 3, {{1, 1, 1}, {3, 2, 1}, {3, 3, 1}}).OrderingGauss(&rows, &columns);
    EXPECT_EQ(rows[2], 3);
    EXPECT_EQ(fatalText([&] {
                  sparseOf<T>(3, 3, {{1, 1, 1}}).OrderingGauss(&rows, &columns);
              }),
              "TODO!! Problems in OrderingGauss\nTry with NonOrdering");
    SparseMatrix<T>().OrderingGauss(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), IsEmpty());
    EXPECT_THAT(valuesOf(columns), IsEmpty());
}

TYPED_TEST(SparseOrderingTest, OrderedCopiesHoldTheSameElements) {
    using T = TypeParam;
    const SparseMatrix<T> A = randomSparse<T>(40, 40, 3, 61, true);
    OrvVectorInt rowPosition;
    OrvVectorInt columnPosition;
    SparseMatrix<T> S;
    orderedCopy(A, &S, &rowPosition, &columnPosition);
    OrvVectorInt rowOrder;
    OrvVectorInt columnOrder;
    DenseMatrix<T> D;
    orderedCopy(A, &D, &rowOrder, &columnOrder);
    for (int i = 1; i <= 40; ++i) {
        EXPECT_EQ(rowOrder[rowPosition[i]], i);
        EXPECT_EQ(columnOrder[columnPosition[i]], i);
        for (int j = 1; j <= 40; ++j) {
            EXPECT_EQ(S.GetValue(rowPosition[i], columnPosition[j]), A.GetValue(i, j));
            EXPECT_EQ(D(rowPosition[i], columnPosition[j]), A.GetValue(i, j));
        }
    }

    // A copy into the matrix itself used to empty it first.
    SparseMatrix<T> B(A);
    orderedCopy(B, &B, &rowPosition, &columnPosition);
    EXPECT_EQ(largestDifference(B, denseOf(S)), 0);
}

TYPED_TEST(SparseOrderingTest, DiagonalOrderingKeepsPivotsOnTheDiagonal) {
    using T = TypeParam;
    OrvVectorInt rows;
    OrvVectorInt columns;
    // The arrow of 33000 rows: its first column costs (n - 1) 2 (n - 1), beyond 32 bits, and must
    // come last; an int cost wrapped negative and filled n squared.
    const int n = 33000;
    const SparseMatrix<T> A = arrow<T>(n, true);
    SparseMatrix<T> ordered;
    diagonalOrderedCopy(A, &ordered, &rows, &columns);
    EXPECT_GE(rows[1], n - 1);  // it ties with the last column left
    EXPECT_EQ(valuesOf(rows), valuesOf(columns));
    EXPECT_EQ(ordered.GaussFillingUp(), 3 * n - 2);

    const SparseMatrix<T> random = randomSparse<T>(30, 30, 2, 71, true);
    SparseMatrix<T> symmetric = random;
    SparseMatrix<T> transposedRandom = random;
    Transpose(&transposedRandom);
    symmetric += transposedRandom;
    diagonalOrderedCopy(symmetric, &ordered, &rows, &columns);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(ordered.GetValue(rows[i], rows[i]), symmetric(i, i));

    EXPECT_EQ(
        fatalText([&] { diagonalOrderedCopy(SparseMatrix<T>(2, 3), &ordered, &rows, &columns); }),
        sparseError<T>(
            reason::dimensionCheck, kind::function,
            std::same_as<T, double> ? "OrderingGaussDiagonal" : "OrderingGaussSymmetric"));
}

TEST(SparseOrdering, ByRowsPlacesEachRowWithItsColumns) {
    // Row 3 is shortest and takes column 2; row 2 is then left with column 1 and row 1 with
    // column 3; column 4, in no row, comes last.
    const OrvMatrixDoubleSparse A =
        sparseOf<double>(3, 4, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {2, 2, 1}, {3, 2, 1}});
    OrvVectorInt rowOrder;
    OrvVectorInt columnOrder;
    A.OrderingByRows(&rowOrder, &columnOrder);
    EXPECT_THAT(valuesOf(rowOrder), ElementsAre(3, 2, 1));
    EXPECT_THAT(valuesOf(columnOrder), ElementsAre(2, 1, 3, 4));
}

TEST(SparseOrdering, LinearProgrammingBasisOfTheFloatMatrix) {
    const OrvMatrixSparse A = sparseOf<float>(2, 3, {{1, 1, 1}, {2, 2, 1}, {1, 3, 2}, {2, 3, 3}});
    OrvMatrixSparse B;
    OrvMatrixSparse N;
    OrvVectorInt rowOrder;
    OrvVectorInt columnOrder;
    printedBy([&] { A.OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder); });
    EXPECT_EQ(B.numRows(), 2);
    EXPECT_EQ(N.numColumns(), 1);
    EXPECT_EQ(B.CountElements(), 2);
    EXPECT_EQ(N.CountElements(), 2);
    // Random structurally full-rank matrices: a finished pivot column used to stay in the lists
    // and be placed twice, or leave a row without a position.
    for (int trial = 0; trial < 300; ++trial) {
        const int m = 2 + trial % 5;
        OrvMatrixSparse C = randomSparse<float>(m, m + 1 + trial % 3, 2, 3000 + trial, true);
        printedBy([&] { C.OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder); });
        OrvVectorInt rows(rowOrder);
        OrvVectorInt columns(columnOrder);
        InversePermutation(&rows);
        InversePermutation(&columns);
        EXPECT_EQ(B.CountElements() + N.CountElements(), C.CountElements());
    }
    // A singleton too small to pivot on leaves the basis, and its row with it: row 1 keeps only
    // that column once row 2 has taken column 2, and is singular. The column used to stay in the
    // row's list, be taken as its pivot and be placed twice.
    const OrvMatrixSparse small = sparseOf<float>(4, 5,
                                                  {{1, 1, 0.001},
                                                   {1, 2, 1},
                                                   {2, 2, 1},
                                                   {3, 3, 1},
                                                   {3, 4, 1},
                                                   {3, 5, 1},
                                                   {4, 3, 1},
                                                   {4, 4, 1},
                                                   {4, 5, 1}});
    std::string text;
    printedBy([&] {
        text = fatalText([&] { small.OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder); });
    });
    EXPECT_EQ(text, "ppppp Singular matrix");
    // Random short rows, some of their values too small to pivot on: a basis whose columns are
    // a permutation, or the singular row. The print file stays open for the traces.
    int bases = 0;
    {
        const support::ScratchFolder folder;
        OrvOpenPrintFile();
        std::minstd_rand generator(80);
        for (int trial = 0; trial < 2000; ++trial) {
            const int m = 2 + trial % 7;
            OrvMatrixSparse C(m, m + 1 + trial % 3);
            for (int i = 1; i <= m; ++i) {
                for (int k = 0; k <= static_cast<int>(generator() % 3); ++k) {
                    C(i, 1 + static_cast<int>(generator() % C.numColumns())) =
                        generator() % 10 < 3 ? 1e-3f : 1.0f;
                }
            }
            text = fatalText([&] { C.OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder); });
            if (text == "ppppp Singular matrix") continue;
            ASSERT_EQ(text, "no error") << trial;
            ++bases;
            OrvVectorInt columns(columnOrder);
            EXPECT_EQ(fatalText([&] { InversePermutation(&columns); }), "no error") << trial;
            EXPECT_EQ(B.CountElements() + N.CountElements(), C.CountElements()) << trial;
        }
        closePrintFile();
    }
    EXPECT_GT(bases, 800);
    EXPECT_EQ(fatalText([&] {
                  sparseOf<float>(2, 2, {{1, 1, 1}})
                      .OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder);
              }),
              "numColumns <= numRows in OrderingLinearProgramming");
    EXPECT_EQ(fatalText([&] {
                  sparseOf<float>(2, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}})
                      .OrderingLinearProgramming(&B, &N, &rowOrder, &columnOrder);
              }),
              "ppppp Singular matrix");
}

}  // namespace
}  // namespace numlib
