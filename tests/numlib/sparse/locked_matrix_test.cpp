// The row-locked sparse matrix: building, products against the row-list matrix, selections,
// the locked solves, the linear-programming set-up and the orderings.
#include <fstream>
#include <random>
#include <regex>

#include "numlib/factored/qr_lq.h"
#include "numlib/sparse/locked_matrix.h"
#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using Locked = OrvMatrixDoubleSparseLockedByRows;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string lockedText = "OrvMatrixDoubleSparseLockedByRows class\n";

std::string lockedError(const std::string& why, const std::string& where,
                        const std::string& label) {
    return lockedText + why + where + label;
}

TEST(LockedMatrix, ProductsAgreeWithTheRowListMatrix) {
    const OrvMatrixDoubleSparse S = randomSparse<double>(6, 5, 3, 91);
    const Locked A(S);
    EXPECT_EQ(A.numElements(), S.CountElements());
    const OrvVectorDouble x = randomVectorOf<double>(5, 92);
    OrvVectorDouble y;
    Product(A, x, &y);
    const OrvVectorDouble expected = S * x;
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(y[i], expected[i], 1e-15);

    // Three right-hand sides interleaved: one block of three values per row.
    OrvVectorDouble three(15);
    for (int j = 1; j <= 5; ++j) {
        for (int s = 1; s <= 3; ++s) three[(j - 1) * 3 + s] = s * x[j];
    }
    Product(A, three, &three);
    ASSERT_EQ(three.Size(), 18);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(three[(i - 1) * 3 + 2], 2 * expected[i], 1e-14);

    const OrvVectorDouble b = randomVectorOf<double>(6, 93);
    OrvVectorDouble t;
    TProduct(A, b, &t);
    const OrvVectorDouble tExpected = TProduct(S, b);
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(t[j], tExpected[j], 1e-15);
    OrvVectorDouble r;
    ProductAndDifference(b, A, x, &r);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r[i], b[i] - expected[i], 1e-15);

    OrvMatrixDouble C;
    Product(A, Locked(randomSparse<double>(5, 4, 2, 94)), &C);
    OrvMatrixDouble D;
    Product(S, randomSparse<double>(5, 4, 2, 94), &D);
    for (int k = 0; k < 24; ++k) EXPECT_NEAR(C.elements()[k], D.elements()[k], 1e-15);

    Locked scaled;
    const int number = scaled.objectNumber();
    Product(2.0, A, &scaled);
    Product(0.5, scaled, &scaled);
    EXPECT_EQ(scaled.objectNumber(), number);
    EXPECT_EQ(scaled.values(), A.values());

    expectFatal(
        {{[&] { Product(A, OrvVectorDouble(7), &y); },
          lockedError(reason::dimensionCheck, kind::op, "Product")},
         {[&] { TProduct(A, x, &y); }, lockedError(reason::dimensionCheck, kind::op, "TProduct")}});
}

TEST(LockedMatrix, RestrictedProductsAndControl) {
    const OrvMatrixDoubleSparse S =
        sparseOf<double>(3, 3, {{1, 1, 1}, {1, 2, 2}, {2, 2, 3}, {2, 3, 4}, {3, 1, 5}});
    const Locked A(S);
    const OrvVectorDouble x{1, 1, 1};
    OrvVectorDouble y;
    ProductForSelectedRowsAndColumns(A, OrvVectorInt{3, 1}, OrvVectorInt{1, 3}, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(5, 1));
    ProductForSelectedRowsAndColumns(A, A, OrvVectorInt{2}, OrvVectorInt{2}, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(2, 3, 0, 3));
    ProductForSelectedColumns(A, OrvVectorInt{2}, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(2, 3, 0));
    TProduct(A, OrvVectorInt{1}, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(6, 0, 0));
    ProductForSelectedRow(A, OrvMatrixDouble(3, 2, {1, 0, 0, 1, 1, 1}), 2, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(4, 7));

    // The second row repeats the first, whose residual is positive.
    const Locked B(sparseOf<double>(2, 1, {{1, 1, 1}, {2, 1, 1}}));
    OrvVectorDouble b{0.5, 2};
    OrvVectorDouble r;
    EXPECT_EQ(ProductAndDifferenceWithControl(b, B, OrvVectorDouble{1}, &r), 2);
    EXPECT_EQ(ProductAndDifferenceWithControl(OrvVectorDouble{0, 1}, B, OrvVectorDouble{1}, &r), 0);
    b = OrvVectorDouble{2, 0.5};
    EXPECT_EQ(ProductAndDifferenceWithControl(b, B, OrvVectorDouble{1}, &r), 1);
    EXPECT_THAT(valuesOf(r), ElementsAre(1, 0.5));
}

TEST(LockedMatrix, BuildingFromFilesAndDenseMatrices) {
    const support::ScratchFolder folder;
    {
        std::ofstream("ordered.txt") << "2 5\n1 2 1.5\n2 1 2\n";
        std::ofstream("backwards.txt") << "2 5\n2 1 2\n1 5 1\n";
        std::ofstream("repeated.txt") << "2 5\n1 2 1\n1 2 1\n";
        std::ofstream("flat.txt") << "0 5\n";
    }
    const Locked A("ordered.txt");
    EXPECT_EQ(A.numElements(), 2);
    EXPECT_EQ(A.values()[0], 1.5);
    EXPECT_EQ(Locked("flat.txt").numRows(), 0);
    const std::string unordered = lockedText + " the data in FILE are not ordered";
    expectFatal({{[] { Locked("backwards.txt"); }, unordered},
                 {[] { Locked("repeated.txt"); }, unordered}});
    EXPECT_EQ(Locked(OrvMatrixDoubleSparse(3, 0)).numRows(), 0);

    OrvMatrixDouble D(2, 2, {0, 1, 2, 0});
    Locked fromDense;
    ReplaceOrvMatrixWithOrvMatrixLocked(&D, &fromDense);
    EXPECT_EQ(fromDense.numElements(), 2);
    EXPECT_EQ(D.numRows(), 0);
    OrvMatrixDoubleSparse S = sparseOf<double>(1, 2, {{1, 2, 3}});
    ReplaceOrvMatrixWithMinusOrvMatrixLocked(&S, &fromDense);
    EXPECT_EQ(fromDense.values()[0], -3);
    EXPECT_FALSE(S.hasTable());
}

TEST(LockedMatrix, FreedAndMismatchedShapesAreRefused) {
    Locked A(sparseOf<double>(2, 2, {{1, 1, 1}, {2, 2, 2}}));
    // A pattern with more elements used to write past the values.
    EXPECT_EQ(fatalText([&] {
                  A.UpdateValues(sparseOf<double>(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}}));
              }),
              lockedError(reason::dimensionCheck, kind::function, "UpdateValues"));
    A.UpdateValues(sparseOf<double>(2, 2, {{1, 1, 5}, {2, 2, 6}}));
    EXPECT_THAT(A.values(), ElementsAre(5, 6));
    OrvVectorDouble row;
    EXPECT_EQ(fatalText([&] { A.GetRow(3, &row); }),
              lockedError(reason::indexOutOfRange, kind::function, "GetRow"));
    // After Deinitialize the matrix is empty, so a rebuild of the same shape allocates afresh.
    A.Deinitialize();
    EXPECT_EQ(A.numRows(), 0);
    A = sparseOf<double>(2, 2, {{1, 1, 1}, {2, 2, 2}});
    OrvVectorDouble x{1, 4};
    A.SolveLeft(&x);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 2));
    // An empty row used to read before the columns.
    const Locked gap(sparseOf<double>(2, 2, {{1, 1, 1}}));
    EXPECT_EQ(fatalText([&] { gap.SolveLeft(&x); }),
              lockedError(reason::dimensionCheck, kind::op, "SolveLeft"));
    EXPECT_EQ(fatalText([&] { gap.SolveRight(&x); }),
              lockedError(reason::dimensionCheck, kind::op, "SolveLeft"));
    expectFatal({{[&] { Division(&A, 0.0); },
                  lockedText + "Division by zero" + kind::function + "Division"},
                 {[&] {
                      Division(&A, OrvVectorDouble{1, 0});
                  },
                  lockedText + "Division by zero" + kind::function + "Division"}});
}

TEST(LockedMatrix, SolvesWithZeroPivotsWarnAndGoOn) {
    const Locked L(sparseOf<double>(3, 3, {{1, 1, 2}, {2, 1, 1}, {2, 2, 0}, {3, 2, 1}, {3, 3, 4}}));
    OrvVectorDouble b{2, 5, 8};
    OrvVectorDouble x;
    const std::string printed = printedBy([&] { L.SolveLeft(b, &x); });
    EXPECT_THAT(printed, HasSubstr("SolveLeft SINGULAR!"));
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 0, 2));
    const Locked U(sparseOf<double>(2, 2, {{1, 1, 2}, {1, 2, 1}, {2, 2, 4}}));
    OrvVectorDouble c{4, 8};
    U.SolveRight(&c);
    EXPECT_THAT(valuesOf(c), ElementsAre(1, 2));
}

TEST(LockedMatrix, SelectionsCopyTheChosenRowsAndColumns) {
    const Locked A(sparseOf<double>(3, 4, {{1, 1, 1}, {1, 3, 2}, {2, 2, 3}, {3, 3, 4}, {3, 4, 5}}));
    Locked C;
    CopyMatrixForSelectedRowsAndColumns(A, OrvVectorInt{3, 1}, OrvVectorInt{3}, &C);
    EXPECT_EQ(C.numRows(), 2);
    EXPECT_THAT(C.values(), ElementsAre(4, 2));
    CopyMatrixForSelectedColumns(A, OrvVectorInt{2, 4}, &C);
    EXPECT_THAT(C.values(), ElementsAre(3, 5));
    OrvMatrixDouble D;
    CopyMatrixForSelectedColumns(A, OrvVectorInt{3, 2, 1}, &D);
    EXPECT_THAT(valuesOf(D), ElementsAre(2, 0, 1, 0, 3, 0, 4, 0, 0));
    OrvSparseElementPool pool;
    OrvMatrixDoubleSparse S = randomSparse<double>(3, 3, 3, 95);
    CopyMatrixForOrderedRowsAndColumns(A, OrvVectorInt{2, 3, 1}, OrvVectorInt{2, 3, 1}, &pool, &S);
    EXPECT_EQ(S.CountElements(), 4);
    EXPECT_EQ(S.GetValue(2, 2), 4);
    // The second copy takes its elements from the pool, which the first filled.
    const int spare = pool.CountElements();
    CopyMatrixForSelectedColumns(A, OrvVectorInt{1, 2, 3}, &pool, &S);
    EXPECT_EQ(pool.CountElements(), spare);
    EXPECT_EQ(S.CountElements(), 4);
    EXPECT_EQ(fatalText([&] { CopyMatrixForSelectedColumns(A, OrvVectorInt{1}, &D); }),
              lockedError(reason::dimensionCheck, kind::function, "CopyMatrixForSelectedColumns"));

    OrvVectorInt rows;
    OrvVectorInt columns;
    OrvVectorInt singletons;
    OrvVectorInt several;
    OrvVectorInt two;
    OrvVectorInt three;
    A.FindColumnSingletons(&rows, &columns, &singletons, &several, &two, &three);
    EXPECT_THAT(valuesOf(singletons), ElementsAre(1, 2, 3));
    EXPECT_THAT(valuesOf(two), ElementsAre(1, 3));
    EXPECT_THAT(valuesOf(several), testing::IsEmpty());
}

TEST(LockedMatrix, LinearProgrammingMatrixAppendsTheSlacks) {
    const OrvMatrixDoubleSparse E = randomSparse<double>(2, 3, 2, 96);
    const OrvMatrixDoubleSparse D = sparseOf<double>(2, 3, {{1, 1, 1}, {2, 3, 2}});
    Locked C;
    CopyMatrixForLinProMat(E, D, &C);
    EXPECT_EQ(C.numRows(), 4);
    EXPECT_EQ(C.numColumns(), 5);
    EXPECT_EQ(C.columns()[C.rowEnd(3) - 1], 4);
    EXPECT_EQ(C.values()[C.rowEnd(4) - 1], -1.0);
    EXPECT_EQ(C.columns()[C.rowEnd(4) - 1], 5);
    // No inequality rows, no slack; a D wider than E would collide with the slack columns.
    CopyMatrixForLinProMat(E, OrvMatrixDoubleSparse(0, 3), &C);
    EXPECT_EQ(C.numColumns(), 3);
    expectFatal({{[&] {
                      CopyMatrixForLinProMat(E, sparseOf<double>(2, 3, {{1, 1, 1}}), &C);
                  },
                  lockedText + kind::function + "CopyMatrixForLinProMat: D row empty"},
                 {[&] {
                      CopyMatrixForLinProMat(E, sparseOf<double>(1, 4, {{1, 4, 1}}), &C);
                  },
                  lockedError(reason::dimensionCheck, kind::function, "CopyMatrixForLinProMat")}});

    CopyMatrixForLinProMat(OrvVectorInt{2}, Locked(E), Locked(D), &C);
    EXPECT_EQ(C.numRows(), 5);
    EXPECT_EQ(C.rowEnd(3) - C.rowBegin(3), 1);
    EXPECT_EQ(C.columns()[C.rowBegin(3)], 2);
}

/// Whether the first entries of the order, as many as there are rows, are distinct columns.
bool distinctColumns(const OrvVectorInt& order, int rows) {
    std::vector<int> seen;
    for (int k = 1; k <= rows; ++k) {
        if (order[k] < 1 || std::ranges::count(seen, order[k]) > 0) return false;
        seen.push_back(order[k]);
    }
    return true;
}

TEST(LockedMatrix, LinearProgrammingOrderingPairsDistinctColumns) {
    // These rows once gave the column order (2, 1, 3, 4, 1).
    const Locked A(sparseOf<double>(4, 5,
                                    {{1, 1, 0.01},
                                     {1, 2, 1},
                                     {2, 2, 1},
                                     {3, 3, 1},
                                     {3, 4, 1},
                                     {3, 5, 0.001},
                                     {4, 3, 1},
                                     {4, 4, 1}}));
    OrvVectorInt rowOrder;
    OrvVectorInt columnOrder;
    // Row 1 is left with column 1 only, too small to pivot on and already placed last.
    EXPECT_EQ(A.OrderingLinearProgramming(&rowOrder, &columnOrder), 1);
    // Random small cases: every success pairs each row with its own column.
    std::minstd_rand generator(97);
    int successes = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const int m = 2 + trial % 5;
        const int n = m + trial % 3;
        const Locked B(randomSparse<double>(m, n, 2, 1000 + trial));
        if (B.OrderingLinearProgramming(&rowOrder, &columnOrder) != 0) continue;
        ++successes;
        EXPECT_TRUE(distinctColumns(columnOrder, n)) << trial;
        std::vector<int> rowsSeen(valuesOf(rowOrder));
        std::erase(rowsSeen, 0);
        std::ranges::sort(rowsSeen);
        EXPECT_EQ(std::ranges::adjacent_find(rowsSeen), rowsSeen.end()) << trial;
    }
    EXPECT_GT(successes, 100);
    // An empty column goes last.
    const Locked C(sparseOf<double>(1, 2, {{1, 1, 1}}));
    EXPECT_EQ(C.OrderingLinearProgramming(&rowOrder, &columnOrder), 0);
    EXPECT_THAT(valuesOf(columnOrder), ElementsAre(1, 2));
    EXPECT_EQ(fatalText([] {
                  OrvVectorInt r;
                  OrvVectorInt c;
                  Locked(OrvMatrixDoubleSparse(3, 2)).OrderingLinearProgramming(&r, &c);
              }),
              "numColumns < numRows OrderingLinearProgramming");
}

TEST(LockedMatrix, PivotColumnsAndOrderingByRows) {
    const Locked A(sparseOf<double>(2, 2, {{1, 1, 1}, {2, 1, 1}}));
    OrvVectorInt order;
    int singular = 0;
    EXPECT_EQ(printedBy([&] {
                  singular = A.SelectPivotColumns(OrvVectorDouble{1, 1}, &order);
              }),
              "\n\nRow 2 singular ??");
    EXPECT_EQ(singular, 2);
    EXPECT_EQ(order[1], 1);
    // The point must cover every column, or it was read past its end.
    EXPECT_EQ(fatalText([&] { A.SelectPivotColumns(OrvVectorDouble{1}, &order); }),
              std::string("OrvMatrixDoubleSparseLockedByRows class\n") + reason::dimensionCheck +
                  kind::function + "SelectPivotColumns");

    const Locked B(
        sparseOf<double>(3, 4, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {2, 2, 1}, {3, 2, 1}}));
    OrvVectorInt rowOrder;
    OrvVectorInt columnOrder;
    const std::string printed = printedBy([&] { B.OrderingByRows(&rowOrder, &columnOrder); });
    EXPECT_NE(printed.find("ordervar"), printed.rfind("ordervar"));
    EXPECT_THAT(valuesOf(rowOrder), ElementsAre(3, 2, 1));
    EXPECT_THAT(valuesOf(columnOrder), ElementsAre(2, 1, 3, 4));

    // The first print shows every column the rows placed, also beyond the number of rows: here
    // the same three columns as the completed order.
    const Locked C(sparseOf<double>(2, 3, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}}));
    const std::string traces = printedBy([&] { C.OrderingByRows(&rowOrder, &columnOrder); });
    EXPECT_THAT(valuesOf(columnOrder), ElementsAre(1, 2, 3));
    const std::regex number("No\\.[0-9]+");
    const std::string second = traces.substr(traces.rfind("\nordervar"));
    EXPECT_EQ(std::regex_replace(traces.substr(0, traces.size() - second.size()), number, ""),
              std::regex_replace(second, number, ""));
}

TEST(LockedMatrix, StartsTheIncrementalLQSystem) {
    OrvFactoredDoubleLQ F;
    EXPECT_EQ(F.StartingSystem(Locked(sparseOf<double>(1, 3, {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}}))),
              0);
    OrvVectorDouble bx{3};
    F.SolveSystem(&bx);
    ASSERT_EQ(bx.Size(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(bx[i], 1, 1e-15);
}

}  // namespace
}  // namespace numlib
