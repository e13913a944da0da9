// The matrix of ints: shapes, access, extremes, editing, reordering, stacking, files and prints.
#include "numlib/containers/int_matrix.h"
#include "../library_checks.h"

namespace numlib {
namespace {

using support::readFile;
using support::writeFile;
using testing::ElementsAre;

const std::string text = OrvMatrixInt::classText;

OrvMatrixInt twoByThree() {
    return OrvMatrixInt(2, 3, {1, 2, 3, 4, 5, 6});
}

TEST(IntMatrix, ShapesAndBlocks) {
    EXPECT_EQ(OrvMatrixInt(0, 5).size(), 0);
    OrvMatrixInt A(2, 2, {1, 2, 3, 4});
    ChangeDimensions(3, 0, &A);
    EXPECT_EQ(A.numRows(), 0);
    EXPECT_EQ(A.numColumns(), 0);

    const OrvMatrixInt B = twoByThree();
    EXPECT_EQ(B.size(), 7);
    EXPECT_THAT(valuesOf(OrvMatrixInt(2, 2, B)), ElementsAre(1, 2, 4, 5));
    EXPECT_THAT(valuesOf(OrvMatrixInt(1, 2, 2, 2, B)), ElementsAre(5, 6));
    EXPECT_THAT(valuesOf(OrvMatrixInt(OrvVectorInt{7, 8})), ElementsAre(7, 8));
    expectFatal({
        {[&] { OrvMatrixInt(3, 1, B); },
         text + reason::dimensionCheck + kind::constructor + "SubOrvMatrix"},
        {[&] { OrvMatrixInt(1, 3, 1, 2, B); },
         text + reason::indexOutOfRange + kind::constructor + "SubOrvMatrix"},
    });
}

TEST(IntMatrix, RefusesBlocksBeyondTheIntRangeBeforeAllocating) {
    // 65536 x 65536 + 1 wraps to 1 in 32 bits.
    const std::string noRoom = text + reason::noRoomInHeap + kind::function + "Initialize";
    expectFatal({
        {[] { OrvMatrixInt(65536, 65536); }, noRoom},
        {[] {
             OrvMatrixInt A;
             ChangeDimensions(46341, 46341, &A);
         },
         noRoom},
    });
    EXPECT_EQ(checkedElementCount(46340, 46340, text.c_str()), 46340 * 46340);
}

TEST(IntMatrix, AccessRowsColumnsAndDiagonals) {
    OrvMatrixInt A = twoByThree();
    A(1, 1) = 9;
    A.SetValue(2, 3, 8);
    EXPECT_EQ(A.GetValue(2, 3), 8);
    EXPECT_THAT(valuesOf(A.GetRow(2)), ElementsAre(4, 5, 8));
    EXPECT_THAT(valuesOf(A.GetColumn(1)), ElementsAre(9, 4));
    A.SetRow(1, OrvVectorInt{1, 1, 1});
    A.SetColumn(3, 0);
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 1, 0, 4, 5, 0));

    OrvMatrixInt S(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_THAT(valuesOf(S.GetDiagonal(-1)), ElementsAre(4, 8));
    EXPECT_THAT(valuesOf(S.GetDiagonal(2)), ElementsAre(3));
    S.SetDiagonal(1, OrvVectorInt{0, 0});
    S.SetDiagonal(0, 7);
    EXPECT_THAT(valuesOf(S), ElementsAre(7, 0, 3, 4, 7, 0, 7, 8, 7));
    expectFatal({
        {[&] { A(3, 1); }, text + reason::indexOutOfRange + kind::op + "()"},
        {[&] { A.GetValue(1, 0); }, text + reason::indexOutOfRange + kind::function + "GetValue"},
        {[&] { A.SetRow(1, OrvVectorInt{1}); },
         text + reason::indexOutOfRange + kind::function + "SetRow"},
        {[&] { S.GetDiagonal(3); },
         text + reason::indexOutOfRange + kind::function + "GetDiagonal"},
        {[&] { A.GetDiagonal(0); }, text + "No Square OrvMatrixInt in GetDiagonal"},
        {[&] { A.SetDiagonal(0, 1); }, text + "No Square OrvMatrixInt in SetDiagonal"},
    });
}

TEST(IntMatrix, ExtremesTakeTheFirstOfEqualOnes) {
    int i = 0;
    int j = 0;
    const OrvMatrixInt A(2, 2, {1, 7, 7, 2});
    EXPECT_EQ(A.Max(&i, &j), 7);
    EXPECT_EQ(i * 10 + j, 12);
    EXPECT_EQ(OrvMatrixInt(1, 2, {-3, 3}).MinAbs(&i, &j), 3);
    EXPECT_EQ(i * 10 + j, 11);
    EXPECT_EQ(OrvMatrixInt(1, 2, {-3, 2}).MaxAbs(), 3);
    EXPECT_EQ(A.MinColumn(2, &i), 2);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(A.MaxRow(2, &j), 7);
    EXPECT_EQ(j, 1);
    // The magnitude of the smallest int is the smallest int itself, and no fault.
    EXPECT_EQ(OrvMatrixInt(1, 1, {INT_MIN}).MaxAbs(), INT_MIN);
    i = j = 0;
    EXPECT_EQ(OrvMatrixInt().Min(&i, &j), 0);
    EXPECT_EQ(i + j, 0);

    OrvVectorInt values;
    OrvVectorInt positions;
    A.MinOfRows(&values, &positions);
    EXPECT_THAT(valuesOf(values), ElementsAre(1, 2));
    EXPECT_THAT(valuesOf(positions), ElementsAre(1, 2));
    A.MaxAbsOfColumns(&values, &positions);
    EXPECT_THAT(valuesOf(values), ElementsAre(7, 7));
    EXPECT_THAT(valuesOf(positions), ElementsAre(2, 1));
    EXPECT_EQ(fatalText([&] { A.MaxRow(3); }),
              text + reason::indexOutOfRange + kind::function + "MaxRow");
}

TEST(IntMatrix, InsertsAndAppendsRowsAndColumns) {
    const OrvVectorInt v{8, 9};
    const struct {
        int position;
        std::vector<int> values;
    } rows[] = {{0, {8, 9, 1, 2, 3, 4}}, {9, {1, 2, 3, 4, 8, 9}}, {2, {1, 2, 8, 9, 3, 4}}};
    for (const auto& [position, values] : rows) {
        OrvMatrixInt A(2, 2, {1, 2, 3, 4});
        A.InsertRow(position, v);
        EXPECT_EQ(A.numRows(), 3);
        EXPECT_EQ(valuesOf(A), values) << position;
    }
    const struct {
        int position;
        std::vector<int> values;
    } columns[] = {{-1, {8, 1, 2, 9, 3, 4}}, {99, {1, 2, 8, 3, 4, 9}}, {2, {1, 8, 2, 3, 9, 4}}};
    for (const auto& [position, values] : columns) {
        OrvMatrixInt A(2, 2, {1, 2, 3, 4});
        A.InsertColumn(position, v);
        EXPECT_EQ(A.numColumns(), 3);
        EXPECT_EQ(valuesOf(A), values) << position;
    }

    OrvMatrixInt empty;
    empty.InsertRow(3, OrvVectorInt{4, 5});
    EXPECT_EQ(empty.numRows(), 3);
    EXPECT_THAT(valuesOf(empty), ElementsAre(0, 0, 0, 0, 4, 5));
    OrvMatrixInt column;
    column.InsertColumn(2, v);
    EXPECT_THAT(valuesOf(column), ElementsAre(0, 8, 0, 9));
    OrvMatrixInt stillEmpty;
    stillEmpty.InsertColumn(1, 5);
    stillEmpty.AppendRow(5);
    EXPECT_EQ(stillEmpty.size(), 0);

    OrvMatrixInt A(1, 2, {1, 2});
    A.AppendRow(7);
    A.AppendColumn(0);
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 2, 0, 7, 7, 0));
    A.AppendRowsFromMatrix(OrvVectorInt{2, 2}, twoByThree());
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 2, 0, 7, 7, 0, 4, 5, 6, 4, 5, 6));
    const std::string dimensions = text + reason::dimensionCheck + kind::function;
    expectFatal({
        {[&] { A.InsertRow(1, v); }, dimensions + "InsertRow"},
        {[&] { A.InsertColumn(1, v); }, dimensions + "InsertColumn"},
        {[&] { A.AppendRowsFromMatrix(OrvVectorInt{3}, twoByThree()); },
         dimensions + "AppendRowsFromMatrix"},
        {[&] { A.AppendRowsFromMatrix(OrvVectorInt{1}, OrvMatrixInt(1, 2)); },
         dimensions + "AppendRowsFromMatrix"},
    });
}

TEST(IntMatrix, DeletesRowsAndColumns) {
    OrvMatrixInt A(3, 2, {1, 2, 3, 4, 5, 6});
    A.DeleteRow(5);
    EXPECT_EQ(A.numRows(), 3);
    A.DeleteRows(OrvVectorInt{1, 3});
    EXPECT_THAT(valuesOf(A), ElementsAre(3, 4));
    A.DeleteColumn(1);
    A.DeleteRow(1);
    EXPECT_EQ(A.size(), 0);
    OrvMatrixInt B = twoByThree();
    B.DeleteColumns(OrvVectorInt{3, 1, 7});
    EXPECT_THAT(valuesOf(B), ElementsAre(2, 5));
    EXPECT_EQ(fatalText([&] {
                  B.DeleteRows(OrvVectorInt{3, 1, 3});
              }),
              text + "The elements in OrvVectorInt must be different" + kind::function +
                  "DeleteElements");
}

TEST(IntMatrix, TransposesSwapsReordersAndStacks) {
    OrvMatrixInt A = twoByThree();
    const int number = A.objectNumber();
    Transpose(&A);
    EXPECT_EQ(A.numRows(), 3);
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 4, 2, 5, 3, 6));
    EXPECT_EQ(A.objectNumber(), number);
    A.SwapRows(1, 3);
    A.SwapColumns(1, 2);
    A.SwapRows(0, 1);
    EXPECT_THAT(valuesOf(A), ElementsAre(6, 3, 5, 2, 4, 1));
    ReorderRows(&A, OrvVectorInt{3, 3, 1});
    EXPECT_THAT(valuesOf(A), ElementsAre(4, 1, 4, 1, 6, 3));
    ReorderColumns(&A, OrvVectorInt{2, 2});
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 1, 1, 1, 3, 3));

    const OrvMatrixInt B = twoByThree();
    const OrvMatrixInt stacked = B && OrvMatrixInt(1, 3, {7, 8, 9});
    EXPECT_THAT(valuesOf(stacked), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    const OrvMatrixInt joined = B || OrvMatrixInt(2, 1, {0, 0});
    EXPECT_THAT(valuesOf(joined), ElementsAre(1, 2, 3, 0, 4, 5, 6, 0));
    expectFatal({
        {[&] {
             ReorderRows(&A, OrvVectorInt{1, 4, 1});
         },
         text + reason::indexOutOfRange + kind::function + "GetRow"},
        {[&] { ReorderColumns(&A, OrvVectorInt{1}); },
         text + reason::indexOutOfRange + kind::function + "GetColumn"},
        {[&] { B&& A; }, text + reason::dimensionCheck + kind::op + "&&"},
        {[&] { B || A; }, text + reason::dimensionCheck + kind::op + "||"},
    });
}

TEST(IntMatrix, AssignsComparesAndAliases) {
    OrvMatrixInt A = twoByThree();
    OrvMatrixInt B;
    const int number = B.objectNumber();
    B = A;
    EXPECT_EQ(B.objectNumber(), number);
    EXPECT_TRUE(A == B);
    B(1, 1) = 0;
    EXPECT_TRUE(A != B);
    EXPECT_TRUE(OrvMatrixInt() == OrvMatrixInt());
    EXPECT_TRUE(A == A);
    B = OrvVectorInt{1, 2};
    EXPECT_EQ(B.numColumns(), 1);
    CopyDataFromVector(&A, OrvVectorInt{6, 5, 4, 3, 2, 1});
    EXPECT_THAT(valuesOf(A), ElementsAre(6, 5, 4, 3, 2, 1));
    EXPECT_EQ(fatalText([&] { CopyDataFromVector(&A, OrvVectorInt{1}); }),
              std::string(reason::dimensionCheck) + "CopyDataFromVector");

    OrvMatrixInt E(1, 1, {9});
    const int numbers[] = {A.objectNumber(), E.objectNumber()};
    Swap(&A, &E);
    EXPECT_THAT(valuesOf(A), ElementsAre(9));
    EXPECT_EQ(A.objectNumber(), numbers[0]);
    Swap(&A, &E);
    EXPECT_EQ(E.objectNumber(), numbers[1]);
    E.Initialize(2, 2);
    EXPECT_EQ(E.objectNumber(), OrvMatrixInt::OrvCount);

    OrvVectorInt all;
    A.UseMatrixAsVector(&all);
    EXPECT_EQ(all.Size(), 6);
    all[6] = 0;
    EXPECT_EQ(A(2, 3), 0);
    OrvVectorInt row;
    A.UseMatrixRowAsVector(2, &row);
    row[1] = 0;
    EXPECT_EQ(A(2, 1), 0);
    EXPECT_EQ(fatalText([&] { ChangeDimensions(4, &row); }),
              "You can not change the dimensions\nwhen you are using a matrix as a vector");

    // The result of && is taken over with its number, not copied.
    OrvMatrixInt C = OrvMatrixInt(1, 1, {5}) && OrvMatrixInt(1, 1, {6});
    EXPECT_EQ(C.objectNumber(), OrvMatrixInt::OrvCount);
}

TEST(IntMatrix, FilesReadBackAndEmptyDimensionsDependOnTheReader) {
    const support::ScratchFolder folder;
    OrvMatrixInt A = twoByThree();
    A.Save("A.txt");
    A.Save(binaryFile, "A.bin");
    EXPECT_EQ(readFile("A.txt"), " 2 3\n 1 2 3\n 4 5 6\n");
    EXPECT_EQ(readFile("A.bin").size(), 8u + 7 * 4);
    EXPECT_TRUE(OrvMatrixInt("A.txt") == A);
    EXPECT_TRUE(OrvMatrixInt(binaryFile, "A.bin") == A);
    OrvMatrixInt B(1, 1);
    const int number = B.objectNumber();
    Load(&B, binaryFile, "A.bin");
    EXPECT_TRUE(B == A);
    EXPECT_EQ(B.objectNumber(), number);

    OrvMatrixInt(0, 4).Save(binaryFile, "empty.bin");
    writeFile("empty.txt", " 0 4\n");
    EXPECT_EQ(OrvMatrixInt("empty.txt").size(), 0);
    Load(&B, binaryFile, "empty.bin");
    EXPECT_EQ(B.size(), 0);
    expectFatal({
        {[] { OrvMatrixInt(binaryFile, "empty.bin"); },
         text + reason::dimensionCheck + kind::constructor + "FILE"},
        {[] { OrvMatrixInt("none"); },
         text + reason::cannotOpen + "none" + kind::constructor + "FILE"},
        {[&] { Load(&B, binaryFile, "none"); },
         text + reason::cannotOpen + "none" + kind::function + "Load *"},
        {[&] { Load(&B, "none"); }, text + reason::cannotOpen + "none" + kind::function + "Load"},
        {[&] { A.Save("no/such/folder"); },
         text + reason::cannotOpen + "no/such/folder" + kind::function + "Save"},
    });
}

TEST(IntMatrix, Prints) {
    const OrvMatrixInt A(1, 2, {1, -2});
    const std::string header =
        "\nOrvMatrix No." + std::to_string(A.objectNumber()) + "\nrows 1 columns 2\n";
    EXPECT_EQ(printedBy([&] { A.PrintObject(); }),
              header + "    1     1          1\n    1     2         -2\n");
    EXPECT_EQ(printedBy([&] { A.PrintByRows(); }), header + "\n          1         -2");
    EXPECT_EQ(printedBy([&] { A.PrintByColumns(); }), header + "\n          1\n         -2");
}

}  // namespace
}  // namespace numlib
