// Editing the shape of dense matrices: insertion at every kind of position, deletion, exchange,
// reordering, refilling, bilinear resampling and resampling of rows and columns by the spline.
#include "numlib/containers/matrix_editing.h"

#include <cmath>

#include "../both_precisions.h"
#include "../library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class T>
using Editing = BothPrecisions<T>;
TYPED_TEST_SUITE(Editing, ElementTypes, ElementTypeNames);

template <class T>
auto shapeAndValues(const DenseMatrix<T>& A) {
    return std::pair{std::pair{A.numRows(), A.numColumns()}, valuesOf(A)};
}

TYPED_TEST(Editing, InsertAndAppendRowsAndColumns) {
    using T = TypeParam;
    using M = DenseMatrix<T>;
    using V = RealVector<T>;
    const V v{7, 8, 9};
    M A(2, 3, {1, 2, 3, 4, 5, 6});
    const int number = A.objectNumber();
    A.InsertRow(0, v);
    EXPECT_THAT(valuesOf(A), ElementsAre(7, 8, 9, 1, 2, 3, 4, 5, 6));
    A.InsertRow(7, 0.5);
    EXPECT_EQ(A.numRows(), 4);
    EXPECT_EQ(valuesOf(A).back(), 0.5);
    A.DeleteRow(4);
    A.InsertRow(2, v);
    EXPECT_THAT(valuesOf(A), ElementsAre(7, 8, 9, 7, 8, 9, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(A.objectNumber(), number);

    M B(2, 2, {1, 2, 3, 4});
    B.InsertColumn(-4, V{5, 6});
    B.InsertColumn(99, 0.0);
    B.AppendColumn(V{7, 8});
    EXPECT_EQ(shapeAndValues(B), shapeAndValues(M(2, 5, {5, 1, 2, 0, 7, 6, 3, 4, 0, 8})));
    B.AppendRow(V{1, 1, 1, 1, 1});
    EXPECT_EQ(B.numRows(), 3);

    // Empty matrices take their shape from the position and the vector; a position below 1
    // counts as 1, and a constant leaves them empty.
    const std::vector<std::pair<std::function<void(M*)>, M>> onEmpty{
        {[&](M* E) { E->InsertRow(3, v); }, M(3, 3, {0, 0, 0, 0, 0, 0, 7, 8, 9})},
        {[&](M* E) { E->InsertRow(-2, v); }, M(1, 3, {7, 8, 9})},
        {[&](M* E) {
             E->InsertColumn(2, V{1, 2});
         },
         M(2, 2, {0, 1, 0, 2})},
        {[&](M* E) {
             E->InsertColumn(0, V{1, 2});
         },
         M(2, 1, {1, 2})},
        {[&](M* E) { E->InsertRow(2, 1.0); }, M()},
        {[&](M* E) { E->AppendColumn(1.0); }, M()},
    };
    for (const auto& [edit, expected] : onEmpty) {
        M E;
        edit(&E);
        EXPECT_EQ(shapeAndValues(E), shapeAndValues(expected));
    }

    M C;
    const M source(3, 2, {1, 2, 3, 4, 5, 6});
    C.AppendRowsFromMatrix(OrvVectorInt{3, 1}, source);
    C.AppendRowsFromMatrix(OrvVectorInt{2}, source);
    EXPECT_EQ(shapeAndValues(C), shapeAndValues(M(3, 2, {5, 6, 1, 2, 3, 4})));

    const std::string text = Precision<T>::matrixText;
    const std::string dimension = text + "\nDimension check failure\n\nFunction: ";
    expectFatal({
        {[&] {
             A.InsertRow(1, V{1, 2});
         },
         dimension + "InsertRow"},
        {[&] {
             A.InsertColumn(1, V{1, 2});
         },
         dimension + "InsertColumn"},
        {[&] { C.AppendRowsFromMatrix(OrvVectorInt{4}, source); },
         dimension + "AppendRowsFromMatrix"},
        {[&] { C.AppendRowsFromMatrix(OrvVectorInt{1}, M(1, 3)); },
         dimension + "AppendRowsFromMatrix"},
    });
}

TYPED_TEST(Editing, DeleteSwapReorderAndRefill) {
    using T = TypeParam;
    using M = DenseMatrix<T>;
    const M original(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    M A = original;
    A.DeleteRows(OrvVectorInt{5, 1});
    EXPECT_EQ(shapeAndValues(A), shapeAndValues(M(2, 3, {4, 5, 6, 7, 8, 9})));
    A.DeleteColumns(OrvVectorInt{3, 1});
    EXPECT_EQ(shapeAndValues(A), shapeAndValues(M(2, 1, {5, 8})));
    A.DeleteColumn(1);
    EXPECT_EQ(shapeAndValues(A), shapeAndValues(M()));
    M row(1, 2, {1, 2});
    row.DeleteRow(0);
    row.DeleteRow(1);
    EXPECT_EQ(row.numRows(), 0);

    M B = original;
    B.SwapRows(1, 4);
    B.SwapColumns(0, 2);
    EXPECT_EQ(B, original);
    B.SwapRows(1, 3);
    B.SwapColumns(1, 2);
    EXPECT_THAT(valuesOf(B), ElementsAre(8, 7, 9, 5, 4, 6, 2, 1, 3));

    M C = original;
    ReorderRows(&C, OrvVectorInt{3, 3, 1});
    EXPECT_THAT(valuesOf(C), ElementsAre(7, 8, 9, 7, 8, 9, 1, 2, 3));
    ReorderColumns(&C, OrvVectorInt{2, 1, 3, 99});  // a longer list is read as far as needed
    EXPECT_THAT(valuesOf(C), ElementsAre(8, 7, 9, 8, 7, 9, 2, 1, 3));
    CopyDataFromVector(&C, RealVector<T>{9, 8, 7, 6, 5, 4, 3, 2, 1});
    EXPECT_THAT(valuesOf(C), ElementsAre(9, 8, 7, 6, 5, 4, 3, 2, 1));

    const std::string text = Precision<T>::matrixText;
    expectFatal({
        {[&] {
             C.DeleteRows(OrvVectorInt{3, 1, 3});
         },
         text + "The elements in OrvVectorInt must be different\nFunction: DeleteElements"},
        {[&] {
             C.DeleteColumns(OrvVectorInt{2, 2});
         },
         text + "The elements in OrvVectorInt must be different\nFunction: DeleteElements"},
        {[&] {
             ReorderRows(&C, OrvVectorInt{1, 2});
         },
         text + "\nDimension check failure\n\nFunction: ReorderRows"},
        {[&] { ReorderColumns(&C, OrvVectorInt()); },
         text + "\nDimension check failure\n\nFunction: ReorderColumns"},
        {[&] {
             ReorderRows(&C, OrvVectorInt{1, 4, 2});
         },
         text + "\nIndex out of range\n\nFunction: GetRow"},
        {[&] {
             ReorderColumns(&C, OrvVectorInt{0, 1, 2});
         },
         text + "\nIndex out of range\n\nFunction: GetColumn"},
        {[&] { CopyDataFromVector(&C, RealVector<T>(8)); },
         "\nDimension check failure\nCopyDataFromVector"},
    });
    EXPECT_THAT(valuesOf(C), ElementsAre(9, 8, 7, 6, 5, 4, 3, 2, 1));
}

TYPED_TEST(Editing, StretchResamplesBilinearly) {
    using T = TypeParam;
    using M = DenseMatrix<T>;
    M A(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    A.Stretch(2, 2);
    EXPECT_EQ(shapeAndValues(A), shapeAndValues(M(2, 2, {1, 3, 7, 9})));
    M B(2, 2, {0, 1, 2, 3});
    B.Stretch(3, 3);
    EXPECT_NEAR(B(1, 2), 0.500001, 4 * epsilonOf<T>);
    EXPECT_NEAR(B(2, 1), 1.000002, 4 * epsilonOf<T>);
    EXPECT_NEAR(B(2, 2), 1.500003, 4 * epsilonOf<T>);
    EXPECT_EQ(B(3, 3), 3);
    // A new number of rows alone still moves the columns by 1e-6 of a step.
    M C(2, 3, {1, 2, 4, 8, 16, 32});
    C.Stretch(3, 3);
    EXPECT_NEAR(C(1, 2), 0.999999 * 2 + 0.000001 * 4, 4 * epsilonOf<T>);
    EXPECT_NEAR(C(3, 2), 0.999999 * 16 + 0.000001 * 32, 64 * epsilonOf<T>);
    // A plane is resampled onto itself, in the interior too.
    M plane(4, 5);
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 5; ++j) plane(i, j) = static_cast<T>(3 * i - 2 * j);
    }
    plane.Stretch(7, 9);
    for (int i = 1; i <= 7; ++i) {
        for (int j = 1; j <= 9; ++j) {
            const double x = (i - 1) * 0.5 + 1 + (i > 1 && i < 7 ? 1e-6 : 0);
            const double y = (j - 1) * 0.5 + 1 + (j > 1 && j < 9 ? 1e-6 : 0);
            EXPECT_NEAR(plane(i, j), 3 * x - 2 * y, 64 * epsilonOf<T>) << i << " " << j;
        }
    }
    M single(1, 3, {1, 2, 3});
    single.Stretch(2, 3);
    ASSERT_EQ(single.numRows(), 2);
    EXPECT_EQ(single.GetRow(1), single.GetRow(2));
    EXPECT_NEAR(single(1, 2), 2.000001, 4 * epsilonOf<T>);
    const std::string outside =
        std::string(Precision<T>::matrixText) + "\nIndex out of range\n\nOperator: ()";
    expectFatal({
        {[&] { M(1, 3).Stretch(3, 3); }, outside},
        {[&] { M().Stretch(2, 2); }, outside},
        {[&] { M(2, 2).Stretch(1, 5); }, "Stretch requires n > 2"},
    });
}

TYPED_TEST(Editing, StretchRowsAndColumnsAlongTheSpline) {
    using T = TypeParam;
    using M = DenseMatrix<T>;
    using V = RealVector<T>;
    const V xOld{0, 1, 3, 4};
    M A(2, 4, {1, 5, 2, 0, 0, 1, 3, 4});
    M same;
    StretchRows(xOld, A, xOld, &same, 0.5);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(valuesOf(same)[k], valuesOf(A)[k], 8 * epsilonOf<T>);
    // Rows on a line come out on the line; B may be A.
    M lines(2, 4, {0, 2, 6, 8, 1, 0, -2, -3});
    const V xNew{0, 2, 4};
    StretchRows(xOld, lines, xNew, &lines, 0.5);
    EXPECT_EQ(shapeAndValues(lines), shapeAndValues(M(2, 3, {0, 4, 8, 1, -1, -3})));
    M columns(4, 1, {0, 2, 6, 8});
    M B;
    StretchColumns(xOld, columns, xNew, &B, 0.5);
    EXPECT_EQ(shapeAndValues(B), shapeAndValues(M(3, 1, {0, 4, 8})));
    expectFatal({
        {[&] { StretchRows(xNew, A, xNew, &B, 0.5); },
         "\nDimension check failure\n\nFunction: StretchRows"},
        {[&] { StretchColumns(xOld, A, xNew, &B, 0.5); },
         "\nDimension check failure\n\nFunction: StretchColumns"},
        {[&] { StretchRows(xOld, A, V(), &B, 0.5); },
         "\nDimension check failure\n\nFunction: StretchRows"},
        {[&] { StretchColumns(V(), M(), xNew, &B, 0.5); },
         "\nDimension check failure\n\nFunction: StretchColumns"},
        {[&] {
             StretchRows(xOld, A, V{0, 5}, &B, 0.5);
         },
         "StretchRows: xOld and xNew exteme values must be equal"},
        {[&] {
             StretchColumns(xOld, columns, V{1, 4}, &B, 0.5);
         },
         "StretchColumns: xOld and xNew exteme values must be equal"},
    });
}

}  // namespace
}  // namespace numlib
