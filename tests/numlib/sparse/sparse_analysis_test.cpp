// The sparse matrix's counts, norms, nearly parallel rows, pivot columns, triangular solves and
// condition estimates.
#include <cmath>

#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

template <class T>
class SparseAnalysisTest : public testing::Test {};
TYPED_TEST_SUITE(SparseAnalysisTest, SparsePrecisions);

/// The lower (or upper) triangle of a random matrix with a dominant diagonal.
template <class T>
SparseMatrix<T> randomTriangle(int n, bool lower, unsigned seed) {
    SparseMatrix<T> A = randomSparse<T>(n, n, 3, seed, true);
    SparseMatrix<T> T_(n, n);
    for (int i = 1; i <= n; ++i) {
        for (auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
            if (lower ? e->column <= i : e->column >= i) T_(i, e->column) = e->value;
        }
    }
    return T_;
}

/// x with D x = b for a dense triangle, by plain substitution.
template <class T>
RealVector<T> denseTriangularSolve(const DenseMatrix<T>& D, RealVector<T> b, bool lower,
                                   bool unit) {
    const int n = D.numRows();
    for (int step = 0; step < n; ++step) {
        const int i = lower ? step + 1 : n - step;
        double sum = b[i];
        for (int j = 1; j <= n; ++j) {
            if (j != i && (lower ? j < i : j > i)) sum -= static_cast<double>(D(i, j)) * b[j];
        }
        b[i] = static_cast<T>(unit ? sum : sum / D(i, i));
    }
    return b;
}

TYPED_TEST(SparseAnalysisTest, TriangularSolvesAgreeWithSubstitution) {
    using T = TypeParam;
    const int n = 9;
    const SparseMatrix<T> L = randomTriangle<T>(n, true, 51);
    const SparseMatrix<T> U = randomTriangle<T>(n, false, 52);
    const RealVector<T> b = randomVectorOf<T>(n, 53);
    DenseMatrix<T> l = denseOf(L);
    DenseMatrix<T> u = denseOf(U);
    const auto expectSolves = [&](auto solve, const DenseMatrix<T>& D, bool lower, bool unit) {
        RealVector<T> x(b);
        solve(&x);
        const RealVector<T> expected = denseTriangularSolve(D, b, lower, unit);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], expected[i], tolerance<T>(50));
    };
    expectSolves([&](auto* x) { L.SolveLeft(x); }, l, true, false);
    expectSolves([&](auto* x) { U.SolveRight(x); }, u, false, false);
    expectSolves([&](auto* x) { solveLeftUnit(U, x); }, u, true, true);  // sees only the diagonal
    expectSolves([&](auto* x) { solveLeftUnit(L, x); }, l, true, true);
    DenseMatrix<T> lt = l;
    DenseMatrix<T> ut = u;
    Transpose(&lt);
    Transpose(&ut);
    expectSolves([&](auto* x) { L.TransposeSolveLeft(x); }, lt, false, false);
    expectSolves([&](auto* x) { U.TransposeSolveRight(x); }, ut, true, false);
    expectSolves([&](auto* x) { transposeSolveUnit(L, x, false); }, lt, false, true);
    expectSolves([&](auto* x) { transposeSolveUnit(U, x, true); }, ut, true, true);
}

TYPED_TEST(SparseAnalysisTest, SolvesSkipZerosAndNoteSingularRows) {
    using T = TypeParam;
    const SparseMatrix<T> U = sparseOf<T>(3, 3, {{1, 1, 2}, {1, 2, 1}, {2, 3, 1}, {3, 3, 4}});
    RealVector<T> x{0, 0, 0};
    U.SolveRight(&x);
    EXPECT_THAT(valuesOf(x), ElementsAre(0, 0, 0));
    RealVector<T> b{4, 3, 8};
    const std::string printed = printedBy([&] { U.SolveRight(&b); });
    EXPECT_EQ(printed, formatted(SparseTraits<T>::singular, SparseTraits<T>::classText));
    EXPECT_THAT(valuesOf(b), ElementsAre(2, 0, 2));

    // A lower solve refuses an element right of the diagonal; the unit form ignores it.
    const SparseMatrix<T> notLower = sparseOf<T>(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}});
    RealVector<T> c{1, 1};
    EXPECT_EQ(fatalText([&] { notLower.SolveLeft(&c); }),
              formatted(SparseTraits<T>::nonLeft, SparseTraits<T>::classText));
    solveLeftUnit(notLower, &c);
    EXPECT_THAT(valuesOf(c), ElementsAre(1, 1));
    RealVector<T> wrong(3);
    expectFatal({{[&] { notLower.SolveRight(&wrong); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "Solve")},
                 {[&] { notLower.TransposeSolveRight(&c); }, "no error"},
                 {[&] {
                      RealVector<T> ones{1, 1};
                      sparseOf<T>(2, 2, {{1, 2, 1}}).TransposeSolveRight(&ones);
                  },
                  "The matrix is not a Right Matrix!"},
                 {[&] {
                      RealVector<T> ones{1, 1};
                      sparseOf<T>(2, 2, {{1, 2, 1}}).TransposeSolveLeft(&ones);
                  },
                  "The matrix is not a Left Matrix!"},
                 {[&] {
                      RealVector<T> ones{1, 1};
                      sparseOf<T>(2, 2, {{2, 1, 1}}).SolveRight(&ones);
                  },
                  formatted(SparseTraits<T>::nonRight, SparseTraits<T>::classText)}});
}

TYPED_TEST(SparseAnalysisTest, ConditionEstimatesUseMagnitudes) {
    using T = TypeParam;
    EXPECT_EQ(sparseOf<T>(1, 1, {{1, 1, 2}}).ConditionNumberRight(), 1);
    EXPECT_EQ(sparseOf<T>(2, 2, {{1, 1, 1}, {2, 2, 1}}).ConditionNumberRight(), 1);
    // Signed row sums made these 0 and 4.
    EXPECT_EQ(sparseOf<T>(2, 2, {{1, 1, -1}, {2, 2, -1}}).ConditionNumberLeft(), 1);
    EXPECT_EQ(sparseOf<T>(2, 2, {{1, 1, 1}, {1, 2, -3}, {2, 2, 1}}).ConditionNumberRight(), 16);
    EXPECT_EQ(sparseOf<T>(2, 2, {{1, 1, 1}, {2, 2, 0}}).ConditionNumberRight(),
              static_cast<T>(SparseTraits<T>::singularEstimate));
    EXPECT_EQ(sparseOf<T>(2, 2, {{1, 1, 1}, {2, 1, 3}}).ConditionNumberLeft(),
              static_cast<T>(SparseTraits<T>::singularEstimate));
    EXPECT_EQ(fatalText([] { SparseMatrix<T>(2, 3).ConditionNumberLeft(); }),
              sparseError<T>(reason::dimensionCheck, kind::function, "ConditionNumberLeft"));
}

TYPED_TEST(SparseAnalysisTest, CountsAndNorms) {
    using T = TypeParam;
    const SparseMatrix<T> A =
        sparseOf<T>(4, 4, {{1, 1, 3}, {1, 4, -4}, {2, 1, 1}, {3, 1, -2}, {4, 2, 1}});
    OrvVectorInt rows;
    OrvVectorInt columns;
    A.CountElementsInRowsAndColumns(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), ElementsAre(2, 1, 1, 1));
    EXPECT_THAT(valuesOf(columns), ElementsAre(3, 1, 0, 1));
    A.GetNonEmptyRows(&rows);
    EXPECT_THAT(valuesOf(rows), ElementsAre(1, 1, 1, 1));
    EXPECT_EQ(A.CountElementsBelowBand(1), 2);  // (3,1) and (4,2)
    EXPECT_EQ(A.CountElementsAboveBand(2), 1);  // (1,4)
    EXPECT_EQ(A.CountElementsAboveBand(5), 0);
    int below = 0;
    int above = 0;
    OrvVectorInt belowBand;
    OrvVectorInt aboveBand;
    outsideBands(A, &below, &above, &belowBand, &aboveBand);
    EXPECT_EQ(below, 3);
    EXPECT_EQ(above, 1);
    EXPECT_THAT(valuesOf(belowBand), ElementsAre(2, 0));
    EXPECT_THAT(valuesOf(aboveBand), ElementsAre(1, 1));
    outsideBands(sparseOf<T>(2, 2, {{1, 2, 1}}), &below, &above, &belowBand, &aboveBand);
    EXPECT_THAT(valuesOf(belowBand), IsEmpty());

    EXPECT_EQ(A.NormI(), 7);
    RealVector<T> v;
    A.GetRowsNorm2(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(5, 1, 2, 1));
    rowsSumAbs(A, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(7, 1, 2, 1));
    A.GetRowsSum(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(-1, 1, -2, 1));
    A.GetRowsNorm2X(RealVector<T>{3, 1, 1, 4}, &v);
    EXPECT_NEAR(v[1], std::sqrt(12.5), tolerance<T>(4));
    EXPECT_EQ(fatalText([&] { A.GetRowsNorm2X(RealVector<T>(2), &v); }),
              sparseError<T>(reason::dimensionCheck, kind::function, "GetRowsNorm2X"));
}

TEST(SparseAnalysis, ColumnStatisticsAndSingletons) {
    const OrvMatrixDoubleSparse A = sparseOf<double>(3, 3, {{1, 1, 3}, {2, 1, 4}, {2, 3, 1}});
    OrvVectorDouble v;
    A.GetColumnsSum(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(7, 0, 1));
    A.GetColumnsNorm2(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(5, 0, 1));
    OrvVectorInt rows;
    OrvVectorInt columns;
    OrvVectorInt singletons{9};
    A.FindColumnSingletons(&rows, &columns, &singletons);
    EXPECT_THAT(valuesOf(singletons), ElementsAre(2));
}

TEST(SparseAnalysis, ParallelRowsPassTheirThresholds) {
    const OrvMatrixDoubleSparse A =
        sparseOf<double>(3, 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, -2}, {2, 2, -2}, {3, 1, 1}});
    OrvVectorInt first;
    OrvVectorInt second;
    A.FindParallelRows(&first, &second, -0.9);
    EXPECT_THAT(valuesOf(first), ElementsAre(1));
    EXPECT_THAT(valuesOf(second), ElementsAre(2));
    A.FindParallelRowsSameDirection(&first, &second, 2.0);
    EXPECT_THAT(valuesOf(first), IsEmpty());
    A.FindParallelRowsOppositeDirection(&first, &second, -0.7);
    EXPECT_THAT(valuesOf(first), ElementsAre(1, 2));
    EXPECT_THAT(valuesOf(second), ElementsAre(2, 3));

    // The rows made orthogonal to the sparsest one, and b alike.
    OrvMatrixDoubleSparse B = sparseOf<double>(2, 2, {{1, 1, 1}, {2, 1, 2}, {2, 2, 0.01}});
    OrvVectorDouble b{1, 2};
    printedBy([&] { B.RemoveParallelRows(&b, 0.99); });
    EXPECT_NEAR(B.GetValue(2, 1), 0, 1e-15);
    EXPECT_EQ(B.GetValue(2, 2), 0.01);
    EXPECT_NEAR(b[2], 0, 1e-15);
    // A threshold of 0 never ended; b must fit.
    expectFatal(
        {{[&] { B.RemoveParallelRows(&b, 0); },
          sparseError<double>(reason::dimensionCheck, kind::function, "RemoveParallelRows")},
         {[&] {
              OrvVectorDouble shortB(1);
              B.RemoveParallelRows(&shortB, 0.5);
          },
          sparseError<double>(reason::dimensionCheck, kind::function, "RemoveParallelRows")}});
}

TEST(SparseAnalysis, PivotColumnsStopAtTheFirstSingularRow) {
    const OrvMatrixDoubleSparse A = sparseOf<double>(2, 2, {{1, 1, 1}, {2, 1, 1}});
    OrvVectorInt pivot;
    int singular = 0;
    EXPECT_EQ(printedBy([&] {
                  singular = A.FindPivotColumns(OrvVectorDouble{1, 1}, &pivot);
              }),
              "\n\nRow 2 singular ??");
    EXPECT_EQ(singular, 2);
    EXPECT_EQ(sparseOf<double>(2, 2, {{1, 1, 1}, {1, 2, 3}, {2, 1, 1}})
                  .FindPivotColumns(OrvVectorDouble{1, 1}, &pivot),
              0);
    EXPECT_THAT(valuesOf(pivot), ElementsAre(2, 1));
    // The weights must cover every column, or they were read past their end.
    EXPECT_EQ(fatalText([&] { A.FindPivotColumns(OrvVectorDouble{1}, &pivot); }),
              sparseError<double>(reason::dimensionCheck, kind::function, "FindPivotColumns"));
}

}  // namespace
}  // namespace numlib
