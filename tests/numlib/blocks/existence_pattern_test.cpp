// The patterns of existing coefficients and of existing blocks: groups for the Jacobian, counts,
// fill-in, orderings, scans, copies and files, on small hand cases.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numlib/blocks/block_pattern.h"
#include "numlib/blocks/coefficient_pattern.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Places = std::vector<std::pair<int, int>>;

OrvMatrixCoefficientsExistence pattern(int rows, int columns, const Places& places) {
    OrvMatrixCoefficientsExistence P(rows, columns);
    for (const auto& [i, j] : places) P(i, j);
    return P;
}

/// Through a scan of a copy.
template <class Pattern>
Places elementsOf(Pattern P) {
    Places places;
    P.BeginScanning();
    int i = 0;
    int j = 0;
    while (P.Scanning(&i, &j)) places.emplace_back(i, j);
    return places;
}

std::vector<std::vector<int>> groupsOf(const ExistencePattern& P) {
    std::vector<std::vector<int>> groups;
    for (int g = 1; g <= P.numGroups(); ++g) {
        const std::span<const int> columns = P.variablesOfGroup(g);
        groups.emplace_back(columns.begin(), columns.end());
    }
    return groups;
}

std::vector<int> valuesIn(std::span<const int> values) {
    return {values.begin(), values.end()};
}

OrvMatrixCoefficientsExistence tridiagonal(int n) {
    OrvMatrixCoefficientsExistence P(n, n);
    for (const int k : {-1, 0, 1}) P.InsertDiagonal(k);
    return P;
}

TEST(CoefficientPattern, ColumnsThatShareNoRowFormGroups) {
    using Groups = std::vector<std::vector<int>>;
    OrvMatrixCoefficientsExistence diagonal(4, 4);
    diagonal.InsertDiagonal(0);
    OrvMatrixCoefficientsExistence full(3, 3);
    for (const int k : {-2, -1, 0, 1, 2}) full.InsertDiagonal(k);
    // Column 2 lies in no row: it joins the group open when the scan reaches it.
    const OrvMatrixCoefficientsExistence gap = pattern(2, 3, {{1, 1}, {2, 1}, {1, 3}});
    const std::vector<std::pair<OrvMatrixCoefficientsExistence, Groups>> cases{
        {tridiagonal(7), {{1, 4, 7}, {2, 5}, {3, 6}}},
        {diagonal, {{1, 2, 3, 4}}},
        {full, {{1}, {2}, {3}}},
        {gap, {{1, 2}, {3}}}};
    for (auto [P, groups] : cases) {
        P.FindDependence();
        EXPECT_EQ(groupsOf(P), groups);
    }
    OrvMatrixCoefficientsExistence T = tridiagonal(7);
    T.FindDependence();
    EXPECT_EQ(valuesIn(T.equationsOfVariable(1)), (std::vector{1, 2}));
    EXPECT_EQ(valuesIn(T.equationsOfVariable(4)), (std::vector{3, 4, 5}));
    EXPECT_EQ(T.numEquationsOfVariable(7), 2);
    EXPECT_EQ(valuesIn(T.variablesInGroupOrder()), (std::vector{1, 4, 7, 2, 5, 3, 6}));

    // Recording what exists keeps the analysis; anything new drops it.
    T(3, 4);
    EXPECT_TRUE(T.analysisDone());
    T(1, 7);
    EXPECT_FALSE(T.analysisDone());
    T.FindDependence();
    EXPECT_EQ(T.numGroups(), 4);
    T.RemoveElement(1, 7);
    EXPECT_FALSE(T.analysisDone());
}

TEST(CoefficientPattern, StatisticsAndTheirReport) {
    // A full pattern has no row below the first minimum, an empty one none above the first
    // maximum: both name row 1.
    OrvMatrixCoefficientsExistence full(3, 3);
    for (const int k : {-2, -1, 0, 1, 2}) full.InsertDiagonal(k);
    full.StructureAnalysis();
    EXPECT_EQ(full.statistics().rowMinElements, 1);
    EXPECT_EQ(full.statistics().minElementsInRow, 3);
    OrvMatrixCoefficientsExistence empty(2, 2);
    empty.FindDependence();
    EXPECT_EQ(empty.statistics().rowMaxElements, 1);
    EXPECT_EQ(empty.statistics().maxElementsInRow, 0);

    // Rectangular: column counts over every column, the diagonal over min(rows, columns).
    OrvMatrixCoefficientsExistence wide = pattern(2, 4, {{1, 1}, {1, 4}, {2, 4}});
    wide.FindDependence();
    const ExistencePattern::Statistics& s = wide.statistics();
    EXPECT_EQ(s.numElements, 3);
    EXPECT_EQ(s.maxElementsInColumn, 2);
    EXPECT_EQ(s.columnMaxElements, 4);
    EXPECT_EQ(s.minElementsInColumn, 0);
    EXPECT_EQ(s.columnMinElements, 2);
    EXPECT_EQ(s.minElementsInRow, 1);
    EXPECT_EQ(s.rowMinElements, 2);
    EXPECT_EQ(s.zerosOnDiagonal, 1);
    EXPECT_EQ(s.elementsAboveDiagonal, 2);
    const std::string report = printedBy([&] { wide.PrintAnalysis(); });
    EXPECT_THAT(report,
                testing::HasSubstr("\n Min number of elements for Columns = 0 in the column "
                                   "2 ***** WARNING minElementsInColumn = 0!!"));
    EXPECT_THAT(report, testing::HasSubstr("\n WARNING: The Variable: 2 does not appear in any "
                                           "equation!!!"));
    EXPECT_THAT(report, testing::HasSubstr("\n   Equation: 2\n     Variables: 4 "));

    // An empty row is the minimum; the count of places takes 64 bits.
    OrvMatrixCoefficientsExistence large(50000, 50000);
    large(1, 1);
    large(3, 2);
    const std::string statistics = printedBy([&] { large.PrintStructureAnalysis(); });
    EXPECT_THAT(statistics,
                testing::HasSubstr("\n Number of elements in full matrix = 2500000000"));
    EXPECT_THAT(statistics, testing::HasSubstr("\n Coefficients density in the matrix= 8.00e-10"));
    EXPECT_THAT(statistics, testing::HasSubstr("\n Min number of elements for Rows = 0 in the row "
                                               "2 ***** WARNING minElementsInRow = 0!!"));
    EXPECT_THAT(statistics, testing::EndsWith("\n Lower Band = 1  Upper Band = 0"));
    // No places at all: no division by zero.
    OrvMatrixCoefficientsExistence none;
    EXPECT_THAT(printedBy([&] { none.PrintAnalysis(); }),
                testing::HasSubstr("density in the matrix= 0.00e+00"));
}

TEST(CoefficientPattern, ScansCopiesAndSwaps) {
    OrvMatrixCoefficientsExistence P = pattern(3, 3, {{2, 3}, {1, 2}, {2, 1}, {3, 3}});
    EXPECT_EQ(elementsOf(P), (Places{{1, 2}, {2, 1}, {2, 3}, {3, 3}}));
    int i = -1;
    int j = -1;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(P.Scanning(&i, &j));
    EXPECT_EQ(std::pair(i, j), std::pair(3, 3));
    EXPECT_FALSE(P.Scanning(&i, &j));  // the pass has ended
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(P.Scanning(&i, &j));  // and the next starts
    EXPECT_EQ(std::pair(i, j), std::pair(1, 2));
    // Removing an element starts the scan again.
    EXPECT_TRUE(P.Scanning(&i, &j));
    P.RemoveElement(2, 1);
    EXPECT_TRUE(P.Scanning(&i, &j));
    EXPECT_EQ(std::pair(i, j), std::pair(1, 2));

    const int number = P.objectNumber();
    P = P;
    EXPECT_EQ(P.CountElements(), 3);
    OrvMatrixCoefficientsExistence Q(1, 1);
    const int numberOfQ = Q.objectNumber();
    Q = P;
    EXPECT_EQ(Q.objectNumber(), numberOfQ);
    EXPECT_EQ(P.objectNumber(), number);
    EXPECT_EQ(elementsOf(Q), elementsOf(P));
    OrvMatrixCoefficientsExistence R = P;
    EXPECT_NE(R.objectNumber(), P.objectNumber());

    // The swaps move elements and leave a held analysis as it was.
    Q.FindDependence();
    Q.SwapColumns(1, 2);
    Q.SwapElements(3, 3, 3, 1);
    Q.SwapRows(1, 3);
    EXPECT_TRUE(Q.analysisDone());
    EXPECT_EQ(elementsOf(Q), (Places{{1, 1}, {2, 3}, {3, 1}}));

    OrvMatrixCoefficientsExistence T = pattern(2, 3, {{1, 3}, {2, 1}});
    Transpose(&T);
    EXPECT_EQ(T.numRows(), 3);
    EXPECT_EQ(elementsOf(T), (Places{{1, 2}, {3, 1}}));
    Swap(&T, &P);
    EXPECT_EQ(P.numColumns(), 2);
    EXPECT_EQ(T.CountElements(), 3);
    Delete(&T);
    EXPECT_FALSE(T.hasTable());
    EXPECT_FALSE(T.Scanning(&i, &j));
    ChangeDimensions(2, 5, &T);
    EXPECT_EQ(T.numColumns(), 5);

    const std::string text = OrvMatrixCoefficientsExistence::classText;
    expectFatal(
        {{[&] { P(4, 1); }, text + reason::dimensionCheck + kind::op + "()"},
         {[&] { P.Existing(1, 3); }, text + reason::dimensionCheck + kind::function + "Existing"},
         {[&] { P.SwapRows(0, 1); }, text + reason::indexOutOfRange + kind::function + "SwapRows"},
         {[&] { P.SwapElements(1, 1, 1, 3); },
          text + reason::indexOutOfRange + kind::function + "SwapElements"},
         {[&] { P.GaussFillingUp(); },
          text + reason::dimensionCheck + kind::function + "GaussFillingUp"},
         {[] { OrvMatrixCoefficientsExistence::NotYetImplemented(); }, "Not yet implemented"}});
    EXPECT_THAT(printedBy([&] { P.PrintObject(); }),
                testing::HasSubstr("\nrows 3 columns 2\n.x\n..\nx.\n\nLegend"));
}

TEST(CoefficientPattern, CountsAndPlaces) {
    // x . x .
    // x * . .
    // . . . .
    // . x . *
    OrvMatrixCoefficientsExistence P =
        pattern(4, 4, {{1, 1}, {1, 3}, {2, 1}, {2, 2}, {4, 2}, {4, 4}});
    OrvVectorInt first;
    OrvVectorInt last;
    P.GetFirstAndLastInRows(&first, &last);
    EXPECT_THAT(valuesOf(first), testing::ElementsAre(1, 1, 0, 2));
    EXPECT_THAT(valuesOf(last), testing::ElementsAre(3, 2, 0, 4));
    P.GetFirstAndLastInColumns(&first, &last);
    EXPECT_THAT(valuesOf(first), testing::ElementsAre(1, 2, 1, 4));
    EXPECT_THAT(valuesOf(last), testing::ElementsAre(2, 4, 1, 4));
    P.GetNonEmptyRows(&first);
    EXPECT_THAT(valuesOf(first), testing::ElementsAre(1, 1, 0, 1));
    P.GetNumElementsInRowsAndColumns(&first, &last);
    EXPECT_THAT(valuesOf(first), testing::ElementsAre(2, 2, 0, 2));
    EXPECT_THAT(valuesOf(last), testing::ElementsAre(2, 2, 1, 1));
    int lower = 0;
    int upper = 0;
    P.GetBandWidths(&lower, &upper);
    EXPECT_EQ(std::pair(lower, upper), std::pair(2, 2));
    EXPECT_EQ(P.CountElementsBelowBand(1), 1);
    EXPECT_EQ(P.CountElementsAboveBand(1), 1);
    EXPECT_EQ(P.CountElementsAboveBand(5), 0);
    int below = 0;
    int above = 0;
    P.CountElementsOutsideBand(0, 1, &below, &above);
    EXPECT_EQ(std::pair(below, above), std::pair(2, 1));
    P.CountElementsOutsideBands(&below, &above, &first, &last);
    EXPECT_EQ(std::pair(below, above), std::pair(2, 1));
    EXPECT_THAT(valuesOf(first), testing::ElementsAre(1, 0));
    EXPECT_THAT(valuesOf(last), testing::ElementsAre(1, 0));
}

TEST(CoefficientPattern, FillInOfTheFactorizations) {
    // Arrow: the first row and column and the diagonal fill the whole matrix under Gauss.
    OrvMatrixCoefficientsExistence arrow(5, 5);
    arrow.InsertDiagonal(0);
    for (int k = 2; k <= 5; ++k) {
        arrow(1, k);
        arrow(k, 1);
    }
    EXPECT_EQ(arrow.GaussFillingUp(), 25);
    EXPECT_EQ(arrow.CountElements(), 13);
    arrow.MatrixAfterGaussFactorization();
    EXPECT_EQ(arrow.CountElements(), 25);

    // (3, 1) meets (1, 4): (3, 4) fills in, nothing else.
    OrvMatrixCoefficientsExistence P =
        pattern(4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {3, 1}, {1, 4}});
    EXPECT_EQ(P.GaussFillingUp(), 7);
    P.MatrixAfterGaussFactorization();
    EXPECT_TRUE(P.Existing(3, 4));
    EXPECT_EQ(P.CountElements(), 7);

    // Both ways of counting agree on random patterns.
    std::minstd_rand generator(11);
    for (int trial = 0; trial < 20; ++trial) {
        OrvMatrixCoefficientsExistence R(12, 12);
        R.InsertDiagonal(0);
        for (int k = 0; k < 14; ++k) {
            R(std::uniform_int_distribution(1, 12)(generator),
              std::uniform_int_distribution(1, 12)(generator));
        }
        const int counted = R.GaussFillingUp();
        R.MatrixAfterGaussFactorization();
        EXPECT_EQ(counted, R.CountElements());
    }

    OrvMatrixCoefficientsExistence Q = pattern(3, 3, {{1, 3}, {2, 1}});
    Q.MatrixAfterLQFactorization();
    EXPECT_EQ(elementsOf(Q),
              (Places{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
    OrvMatrixCoefficientsExistence T = pattern(3, 3, {{3, 1}, {1, 2}});
    T.MatrixAfterQRFactorization();
    EXPECT_EQ(T.CountElements(), 8);
    EXPECT_FALSE(T.Existing(2, 1));
    EXPECT_EQ(fatalText([] { OrvMatrixCoefficientsExistence(3, 2).MatrixAfterLQFactorization(); }),
              "Rows > Columns in LQ Factorization");
}

TEST(CoefficientPattern, GreedyOrderings) {
    OrvMatrixCoefficientsExistence diagonal(3, 3);
    diagonal.InsertDiagonal(0);
    OrvVectorInt rows;
    OrvVectorInt columns;
    diagonal.ReorderingByColumns(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(valuesOf(columns), testing::ElementsAre(1, 2, 3));
    // . x .
    // x x .
    // . . x     and an empty fourth row, which keeps position 0
    const OrvMatrixCoefficientsExistence P = pattern(4, 3, {{1, 2}, {2, 1}, {2, 2}, {3, 3}});
    P.ReorderingByColumns(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), testing::ElementsAre(2, 1, 3, 0));
    EXPECT_THAT(valuesOf(columns), testing::ElementsAre(1, 2, 3));
    P.ReorderingByRows(&rows, &columns);
    EXPECT_THAT(valuesOf(rows), testing::ElementsAre(2, 3, 4, 1));
    EXPECT_THAT(valuesOf(columns), testing::ElementsAre(2, 1, 3));
}

TEST(CoefficientPattern, Files) {
    const support::ScratchFolder folder;
    const std::string text = OrvMatrixCoefficientsExistence::classText;
    const OrvMatrixCoefficientsExistence P = pattern(3, 4, {{1, 4}, {3, 1}, {3, 2}});
    P.Save("pattern.txt");
    EXPECT_EQ(support::readFile("pattern.txt"), " 3 4\n\n1 4\n3 1\n3 2");
    OrvMatrixCoefficientsExistence loaded(1, 1);
    const int number = loaded.objectNumber();
    loaded.Load("pattern.txt");
    EXPECT_EQ(loaded.objectNumber(), number);
    EXPECT_EQ(loaded.numColumns(), 4);
    EXPECT_EQ(elementsOf(loaded), (Places{{1, 4}, {3, 1}, {3, 2}}));
    OrvMatrixCoefficientsExistence fromFile("pattern.txt");
    EXPECT_EQ(fromFile.CountElements(), 3);

    // A sparse matrix, in memory or in its file: the values go.
    support::writeFile("sparse.txt", " 2 3\n1 3 2.5\n2 1 -1e3\n1 3 7");
    EXPECT_EQ(elementsOf(OrvMatrixCoefficientsExistence("sparse.txt", 0.0)),
              (Places{{1, 3}, {2, 1}}));
    EXPECT_EQ(OrvMatrixCoefficientsExistence("sparse.txt", 0.0F).CountElements(), 2);
    OrvMatrixSparse S(2, 2);
    S(2, 2) = 4;
    S(1, 2) = 3;
    OrvMatrixCoefficientsExistence fromSparse(S);
    EXPECT_EQ(elementsOf(fromSparse), (Places{{1, 2}, {2, 2}}));
    fromSparse = OrvMatrixDoubleSparse(3, 1);
    EXPECT_EQ(fromSparse.numRows(), 3);
    EXPECT_EQ(fromSparse.CountElements(), 0);

    support::writeFile("short.txt", " 3");
    support::writeFile("absurd.txt", " 2000000000 3\n1 1");
    support::writeFile("wide.txt", " 3 2000000000\n1 1");
    support::writeFile("broken.txt", " 3 3\n1 1\n2");
    support::writeFile("outside.txt", " 3 3\n1 4");
    expectFatal(
        {{[&] { loaded.Load("short.txt"); }, text + " EOF"},
         {[&] { loaded.Load("absurd.txt"); },
          text + reason::cannotRead + "absurd.txt" + kind::constructor + "Load"},
         {[&] { OrvMatrixCoefficientsExistence("wide.txt"); },
          text + reason::cannotRead + "wide.txt" + kind::constructor + "FILE"},
         {[&] { OrvMatrixCoefficientsExistence("absurd.txt", 0.0); },
          text + reason::cannotRead + "absurd.txt" + kind::constructor + "FILE"},
         {[&] { loaded.Load("broken.txt"); },
          text + reason::cannotRead + "broken.txt" + kind::constructor + "Load"},
         {[&] { loaded.Load("outside.txt"); }, text + reason::dimensionCheck + kind::op + "()"},
         {[&] { loaded.Load("missing.txt"); },
          text + reason::cannotOpen + "missing.txt" + kind::constructor + "Load"},
         {[&] { OrvMatrixCoefficientsExistence("missing.txt"); },
          text + reason::cannotOpen + "missing.txt" + kind::constructor + "FILE"},
         {[&] { P.Save("no/such/folder.txt"); },
          text + reason::cannotOpen + "no/such/folder.txt" + kind::function + "Save"}});
    // A refused file leaves the pattern as it was.
    EXPECT_EQ(loaded.CountElements(), 3);
}

TEST(BlockPattern, GroupsCostTheirLargestBlock) {
    OrvMatricesExistence P(OrvVectorInt{2, 3, 2, 3});
    for (int i = 1; i <= 4; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(4, i + 1); ++j) P(i, j);
    }
    EXPECT_EQ(P.numVariables(), 10);
    P.FindDependence();
    EXPECT_EQ(groupsOf(P), (std::vector<std::vector<int>>{{1, 4}, {2}, {3}}));
    EXPECT_EQ(P.jacobianCalls(), 8);
    P(2, 3);  // exists: the analysis stays
    EXPECT_TRUE(P.analysisDone());
    const std::string report = printedBy([&] { P.PrintAnalysis(); });
    EXPECT_THAT(report, testing::HasSubstr("\n Number of groups = 3\n Number of system calls for "
                                           "Jacobian = 8\n Number of system calls for full "
                                           "Jacobian = Number of variables = 10"));
    EXPECT_THAT(report, testing::HasSubstr("\n\n Group number = 1\n Number of matrices in the "
                                           "group = 2\n Number of variables in the group = 5\n"));
    EXPECT_THAT(report, testing::HasSubstr("\n   Row Matrix: 4\n     Column Matrices: 3  4 "));

    // A block row without blocks adds nothing to the means.
    OrvMatricesExistence Q(OrvVectorInt{1, 1, 1});
    Q(2, 1);
    Q(3, 1);
    int lower = 0;
    int upper = 0;
    Q.GetBandWidths(&lower, &upper);
    EXPECT_EQ(std::pair(lower, upper), std::pair(2, 0));
    EXPECT_EQ(std::pair(Q.meanLowerBand(), Q.meanUpperBand()), std::pair(1, -1));
    EXPECT_THAT(printedBy([&] { Q.PrintObject(); }),
                testing::HasSubstr("\nDimensions of Diagonal Matrices\nrow 1 n 1\nrow 2 n 1\nrow "
                                   "3 n 1\n\nrows 3 columns 3\n...\nx..\nx..\n"));
}

TEST(BlockPattern, SymmetricReordering) {
    OrvMatricesExistence D(OrvVectorInt{3, 1, 2});
    for (int i = 1; i <= 3; ++i) D(i, i);
    OrvMatricesExistence reordered;
    OrvVectorInt rows;
    OrvVectorInt columns;
    D.SymmetricReordering(&reordered, &rows, &columns);
    EXPECT_THAT(valuesOf(rows), testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(valuesOf(reordered.blockSizes()), testing::ElementsAre(3, 1, 2));
    EXPECT_EQ(elementsOf(reordered), elementsOf(D));

    // An arrow from block 1: blocks 2 and 3 cost least and go first, in their order.
    OrvMatricesExistence A(OrvVectorInt{1, 2, 3});
    for (const auto& [i, j] : Places{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1}, {3, 3}}) {
        A(i, j);
    }
    A.SymmetricReordering(&A, &rows, &columns);  // in place
    EXPECT_THAT(valuesOf(rows), testing::ElementsAre(2, 1, 3));
    EXPECT_THAT(valuesOf(columns), testing::ElementsAre(2, 1, 3));
    EXPECT_THAT(valuesOf(A.blockSizes()), testing::ElementsAre(2, 1, 3));
    EXPECT_EQ(A.numVariables(), 6);
    EXPECT_EQ(elementsOf(A), (Places{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}}));
}

TEST(BlockPattern, NumbersCopiesAndRefusals) {
    OrvMatricesExistence P(OrvVectorInt{2, 2});
    const int number = P.objectNumber();
    ChangeDimensions(OrvVectorInt{1, 2, 3}, &P);
    EXPECT_EQ(P.objectNumber(), number);
    EXPECT_EQ(P.numVariables(), 6);
    P.Initialize(OrvVectorInt{4});
    EXPECT_NE(P.objectNumber(), number);
    P(1, 1);
    P = P;
    EXPECT_EQ(P.CountElements(), 1);
    OrvMatricesExistence Q(OrvVectorInt{1, 1});
    Q(2, 1);
    Swap(&P, &Q);
    EXPECT_EQ(P.numVariables(), 2);
    EXPECT_EQ(P.numRows(), 2);
    EXPECT_THAT(valuesOf(Q.blockSizes()), testing::ElementsAre(4));
    const OrvMatricesExistence R = P;
    EXPECT_EQ(R.numVariables(), 2);
    EXPECT_TRUE(R.Existing(2, 1));
    Delete(&P);
    EXPECT_EQ(P.CountElements(), 0);
    EXPECT_EQ(P.blockSizes().Size(), 2);

    // Without block sizes the reordered pattern has none either.
    OrvMatricesExistence unsized;
    unsized.Initialize(2, 2);
    unsized(1, 2);
    OrvMatricesExistence reordered(OrvVectorInt{5});
    OrvVectorInt rows;
    OrvVectorInt columns;
    unsized.SymmetricReordering(&reordered, &rows, &columns);
    EXPECT_EQ(reordered.CountElements(), 1);
    EXPECT_EQ(reordered.blockSizes().Size(), 0);
    EXPECT_EQ(reordered.numVariables(), 0);

    const std::string text = OrvMatricesExistence::classText;
    OrvMatricesExistence rectangular;
    rectangular.Initialize(2, 3);
    expectFatal({{[&] { Q(2, 1); }, text + reason::dimensionCheck + kind::op + "()"},
                 {[&] { rectangular.MatrixAfterGaussFactorization(); },
                  text + reason::dimensionCheck + kind::function + "GaussFillingUp"},
                 {[] {
                      OrvMatricesExistence(OrvVectorInt{2, 0});
                  },
                  text + reason::dimensionCheck + kind::function + "Initialize"}});
}

}  // namespace
}  // namespace numlib
