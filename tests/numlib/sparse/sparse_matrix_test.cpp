// The sparse matrix: element access, scanning, arithmetic and products against dense
// equivalents, restructuring, files and printing.
#include <climits>
#include <cstdint>
#include <fstream>

#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

template <class T>
class SparseMatrixTest : public testing::Test {};
TYPED_TEST_SUITE(SparseMatrixTest, SparsePrecisions);

TYPED_TEST(SparseMatrixTest, AccessInsertsOnlyWhereItSays) {
    using T = TypeParam;
    SparseMatrix<T> A(3, 3);
    EXPECT_EQ(A(2, 3), 0);
    EXPECT_EQ(A.CountElements(), 1);
    EXPECT_EQ(A.GetValue(3, 3), 0);
    EXPECT_FALSE(A.Existing(3, 3));
    EXPECT_EQ(A.CountElements(), 1);
    A.SetValue(1, 3, 5);
    A.SetValue(1, 1, 1);
    A.SetValue(1, 2, 3);
    std::vector<int> columns;
    for (auto* e = A.GetRowElements(1); e != nullptr; e = e->next) columns.push_back(e->column);
    EXPECT_THAT(columns, ElementsAre(1, 2, 3));

    SparseMatrix<T> B(3, 3);
    B.SetDiagonal(-1, 7);
    B.SetDiagonal(5, 9);
    EXPECT_EQ(B.CountElements(), 2);
    EXPECT_EQ(B.GetValue(2, 1), 7);
    EXPECT_EQ(B.GetValue(3, 2), 7);

    expectFatal({{[&] { A(4, 1); }, sparseError<T>(reason::dimensionCheck, kind::op, "()")},
                 {[&] { A.GetValue(1, 0); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "GetValue")},
                 {[&] { A.GetRow(4); },
                  sparseError<T>(reason::indexOutOfRange, kind::function, "GetRow")}});
}

TYPED_TEST(SparseMatrixTest, RemovalOfSmallElementsUsesTheMagnitudeOfTheThreshold) {
    using T = TypeParam;
    SparseMatrix<T> A = sparseOf<T>(1, 4, {{1, 1, 0}, {1, 2, -0.25}, {1, 3, 1e-3}, {1, 4, 0.5}});
    removeSmall(&A, 0);
    EXPECT_EQ(A.CountElements(), 4);
    removeSmall(&A, -1e-3);
    EXPECT_EQ(A.CountElements(), 3);  // only the stored zero goes; 1e-3 equals the threshold
    removeSmall(&A, 0.5);
    EXPECT_EQ(A.CountElements(), 1);
    EXPECT_TRUE(A.Existing(1, 4));
}

TYPED_TEST(SparseMatrixTest, ScanningEndsOnceWithZerosAndStartsAgain) {
    using T = TypeParam;
    SparseMatrix<T> A = sparseOf<T>(4, 3, {{2, 3, 5}, {4, 1, -1}});
    int i = -1;
    int j = -1;
    T value = -1;
    std::vector<std::tuple<int, int, double>> seen;
    for (int call = 0; call < 3; ++call) {
        T* address = A.Scanning(&i, &j, &value);
        seen.emplace_back(i, j, value);
        EXPECT_EQ(address == nullptr, call == 2);
    }
    EXPECT_THAT(seen,
                ElementsAre(std::tuple(2, 3, 5.0), std::tuple(4, 1, -1.0), std::tuple(0, 0, 0.0)));
    // The next scan starts again, and the value can be changed in place.
    *A.Scanning(&i, &j, &value) = 8;
    EXPECT_EQ(A.GetValue(2, 3), 8);

    SparseMatrix<T> empty(2, 2);
    i = 7;
    for (int call = 0; call < 3; ++call) EXPECT_EQ(empty.Scanning(&i, &j, &value), nullptr);
    EXPECT_EQ(i, 7);
}

TYPED_TEST(SparseMatrixTest, SumsKeepTheUnionOfPatternsAndCancelledZeros) {
    using T = TypeParam;
    SparseMatrix<T> A = sparseOf<T>(2, 2, {{1, 1, 1}, {2, 1, -2}});
    const SparseMatrix<T> B = sparseOf<T>(2, 2, {{1, 2, 3}, {2, 1, 2}});
    A += A;
    EXPECT_EQ(A.GetValue(2, 1), -4);
    A = A + B;
    EXPECT_EQ(A.CountElements(), 3);
    EXPECT_EQ(A.GetValue(2, 1), -2);
    A -= A;
    EXPECT_EQ(A.CountElements(), 3);
    EXPECT_EQ(A.GetValue(1, 2), 0);
    const int number = A.objectNumber();
    A = B - B;
    EXPECT_EQ(A.objectNumber(), number);
    A = A;  // NOLINT(clang-diagnostic-self-assign-overloaded)
    EXPECT_EQ(A.CountElements(), 2);
    expectFatal({{[&] { A += SparseMatrix<T>(2, 3); },
                  sparseError<T>(reason::dimensionCheck, kind::op, "+=")}});
}

TYPED_TEST(SparseMatrixTest, ProductsAgreeWithTheirDenseEquivalents) {
    using T = TypeParam;
    const SparseMatrix<T> A = randomSparse<T>(7, 5, 2, 11);
    const SparseMatrix<T> B = randomSparse<T>(5, 6, 2, 12);
    const SparseMatrix<T> C = randomSparse<T>(7, 6, 3, 13);
    const DenseMatrix<T> a = denseOf(A);
    const DenseMatrix<T> b = denseOf(B);
    const DenseMatrix<T> c = denseOf(C);
    const auto multiply = [](const DenseMatrix<T>& X, const DenseMatrix<T>& Y, bool tx, bool ty) {
        const int rows = tx ? X.numColumns() : X.numRows();
        const int inner = tx ? X.numRows() : X.numColumns();
        const int columns = ty ? Y.numRows() : Y.numColumns();
        DenseMatrix<T> Z(rows, columns);
        for (int i = 1; i <= rows; ++i) {
            for (int j = 1; j <= columns; ++j) {
                double sum = 0;
                for (int k = 1; k <= inner; ++k) {
                    sum += static_cast<double>(tx ? X(k, i) : X(i, k)) * (ty ? Y(j, k) : Y(k, j));
                }
                Z(i, j) = static_cast<T>(sum);
            }
        }
        return Z;
    };
    const double limit = tolerance<T>(20);
    SparseMatrix<T> product;
    Product(A, B, &product);
    EXPECT_LE(largestDifference(product, multiply(a, b, false, false)), limit);
    TProduct(A, C, &product);
    EXPECT_LE(largestDifference(product, multiply(a, c, true, false)), limit);
    const SparseMatrix<T> E = randomSparse<T>(4, 5, 2, 14);
    ProductT(A, E, &product);
    EXPECT_LE(largestDifference(product, multiply(a, denseOf(E), false, true)), limit);
    Product(a, B, &product);
    EXPECT_LE(largestDifference(product, multiply(a, b, false, false)), limit);
    Product(A, b, &product);
    EXPECT_LE(largestDifference(product, multiply(a, b, false, false)), limit);

    DenseMatrix<T> dense;
    const auto expectDense = [&](const DenseMatrix<T>& expected) {
        for (int i = 1; i <= expected.numRows(); ++i) {
            for (int j = 1; j <= expected.numColumns(); ++j) {
                EXPECT_NEAR(dense(i, j), expected(i, j), limit);
            }
        }
    };
    Product(A, B, &dense);
    expectDense(multiply(a, b, false, false));
    Product(a, B, &dense);
    expectDense(multiply(a, b, false, false));
    Product(A, b, &dense);
    expectDense(multiply(a, b, false, false));

    const RealVector<T> x = randomVectorOf<T>(5, 3);
    const RealVector<T> y = A * x;
    const RealVector<T> z = A % randomVectorOf<T>(7, 4);
    const DenseMatrix<T> ax = multiply(a, DenseMatrix<T>(x), false, false);
    const DenseMatrix<T> az = multiply(a, DenseMatrix<T>(randomVectorOf<T>(7, 4)), true, false);
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(y[i], ax(i, 1), limit);
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(z[j], az(j, 1), limit);

    // A mixed product with a dense factor stores every touched position, zeros included.
    const SparseMatrix<T> column = sparseOf<T>(2, 1, {{1, 1, 2}});
    Product(DenseMatrix<T>(3, 2), column, &product);
    EXPECT_EQ(product.CountElements(), 3);

    expectFatal({{[&] { Product(A, A, &product); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "Product")},
                 {[&] { TProduct(A, B, &product); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "TProduct")},
                 {[&] { ProductT(A, B, &product); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "ProductT")}});
}

TYPED_TEST(SparseMatrixTest, AProductIntoAnOperandKeepsItsNumber) {
    using T = TypeParam;
    SparseMatrix<T> A = randomSparse<T>(6, 6, 2, 21);
    const SparseMatrix<T> B = randomSparse<T>(6, 6, 2, 22);
    SparseMatrix<T> expected;
    Product(A, B, &expected);
    SparseMatrix<T> square;
    Product(A, A, &square);
    SparseMatrix<T> copy(A);
    const int number = A.objectNumber();
    Product(A, B, &A);
    EXPECT_EQ(A.objectNumber(), number);
    EXPECT_EQ(largestDifference(A, denseOf(expected)), 0);
    Product(copy, copy, &copy);
    EXPECT_EQ(largestDifference(copy, denseOf(square)), 0);

    RealVector<T> x = randomVectorOf<T>(6, 5);
    const RealVector<T> y = B * x;
    Product(B, &x);
    EXPECT_EQ(valuesOf(x), valuesOf(y));

    Product(0.0, &A);
    EXPECT_EQ(A.CountElements(), expected.CountElements());
}

TYPED_TEST(SparseMatrixTest, RestructuringRelinksRowsAndColumns) {
    using T = TypeParam;
    SparseMatrix<T> A = sparseOf<T>(1, 3, {{1, 2, 1}});
    SparseMatrix<T> B = sparseOf<T>(2, 3, {{1, 1, 2}, {2, 3, 3}});
    A.Append(&B);
    EXPECT_EQ(A.numRows(), 3);
    EXPECT_EQ(A.GetValue(3, 3), 3);
    EXPECT_EQ(B.numRows(), 0);
    EXPECT_FALSE(B.hasTable());

    SparseMatrix<T> C = sparseOf<T>(2, 2, {{1, 1, 1}});
    SparseMatrix<T> D = sparseOf<T>(2, 1, {{1, 1, 4}});
    C.Merge(&D);
    EXPECT_EQ(C.numColumns(), 3);
    EXPECT_EQ(C.GetValue(1, 3), 4);

    SparseMatrix<T> E = sparseOf<T>(1, 5, {{1, 1, 1}, {1, 2, 2}, {1, 4, 4}});
    SparseMatrix<T> F(7, 7);
    E.SplitByColumns(&F, 2);
    EXPECT_EQ(E.CountElements(), 2);
    EXPECT_EQ(F.numColumns(), 3);
    EXPECT_EQ(F.GetValue(1, 2), 4);
    E.SplitByColumns(&F, 2);  // k = numColumns changes nothing
    EXPECT_EQ(F.CountElements(), 1);

    SparseMatrix<T> G = randomSparse<T>(5, 4, 2, 31);
    const DenseMatrix<T> g = denseOf(G);
    SparseMatrix<T> H;
    G.SplitByRows(&H, 2);
    EXPECT_EQ(G.numRows(), 2);
    EXPECT_EQ(H.numRows(), 3);
    G.Append(&H);
    EXPECT_EQ(largestDifference(G, g), 0);

    SparseMatrix<T> row = sparseOf<T>(2, 3, {{1, 1, 6}});
    row.SwapColumns(3, 1);
    EXPECT_EQ(row.GetValue(1, 3), 6);
    EXPECT_FALSE(row.Existing(1, 1));
    row.SwapElements(1, 3, 2, 2);
    EXPECT_EQ(row.GetValue(2, 2), 6);
    EXPECT_EQ(row.CountElements(), 1);
    row.SwapRows(1, 2);
    EXPECT_EQ(row.GetValue(1, 2), 6);

    SparseMatrix<T> wide = randomSparse<T>(2, 3, 3, 32);
    DenseMatrix<T> w = denseOf(wide);
    Transpose(&wide);
    Transpose(&w);
    EXPECT_EQ(largestDifference(wide, w), 0);
    for (int i = 1; i <= 3; ++i) {
        for (auto* e = wide.GetRowElements(i); e != nullptr && e->next != nullptr; e = e->next) {
            EXPECT_LT(e->column, e->next->column);
        }
    }

    SparseMatrix<T> I = sparseOf<T>(3, 3, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    I.DeleteColumn(2);
    EXPECT_EQ(I.numColumns(), 2);
    EXPECT_EQ(I.GetValue(3, 2), 3);
    I.DeleteRow(1);
    EXPECT_EQ(I.GetValue(2, 2), 3);
    I.DeleteLastRows(5);
    EXPECT_FALSE(I.hasTable());
    EXPECT_EQ(I.numColumns(), 0);

    const std::string same = std::string("You must use different matrices ") +
                             SparseTraits<T>::classText + kind::function;
    expectFatal({{[&] { A.Append(&A); }, same + "Append"},
                 {[&] { A.Merge(&A); }, same + "Merge"},
                 {[&] {
                      SparseMatrix<T> narrow(2, 2);
                      A.Append(&narrow);
                  },
                  sparseError<T>(reason::dimensionCheck, kind::function, "Append")},
                 {[&] { A.SplitByRows(&B, -1); },
                  sparseError<T>(reason::dimensionCheck, kind::function, "SplitByRows")},
                 {[&] { A.SwapRows(0, 1); },
                  sparseError<T>(reason::indexOutOfRange, kind::function, "SwapRows")}});
}

TYPED_TEST(SparseMatrixTest, MovedRowsMustBeDistinctRowsOfTheSource) {
    using T = TypeParam;
    SparseMatrix<T> A = sparseOf<T>(4, 2, {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}});
    SparseMatrix<T> B = sparseOf<T>(1, 2, {{1, 2, 9}});
    OrvVectorInt rows{3, 1};
    MoveRowsFromFirstMatrixAndAppendToSecond(&rows, &A, &B);
    EXPECT_THAT(valuesOf(rows), ElementsAre(1, 3));
    EXPECT_EQ(A.numRows(), 2);
    EXPECT_EQ(A.GetValue(1, 1), 2);
    EXPECT_EQ(A.GetValue(2, 1), 4);
    EXPECT_EQ(B.numRows(), 3);
    EXPECT_EQ(B.GetValue(2, 1), 1);
    EXPECT_EQ(B.GetValue(3, 1), 3);

    const std::string label = "MoveRowsFromFirstMatrixAndAppendToSecond";
    // A repeated row or one outside the source used to write past the new row table.
    for (OrvVectorInt bad : {OrvVectorInt{1, 1}, OrvVectorInt{0}, OrvVectorInt{3}}) {
        EXPECT_EQ(fatalText([&] { MoveRowsFromFirstMatrixAndAppendToSecond(&bad, &A, &B); }),
                  sparseError<T>(reason::indexOutOfRange, kind::function, label));
    }
    OrvVectorInt many{1, 2, 3};
    EXPECT_EQ(fatalText([&] { MoveRowsFromFirstMatrixAndAppendToSecond(&many, &A, &B); }),
              "You cannot move so many rows! " + std::string(SparseTraits<T>::classText) +
                  kind::function + label);
    EXPECT_EQ(A.numRows(), 2);
}

TYPED_TEST(SparseMatrixTest, FilesRestoreTheMatrix) {
    using T = TypeParam;
    const support::ScratchFolder folder;
    { std::ofstream("given.txt") << "2 3\n1 3 5.0\n2 1 -1\n"; }
    SparseMatrix<T> A("given.txt");
    EXPECT_EQ(A.CountElements(), 2);
    A.Save("saved.txt");
    EXPECT_EQ(support::readFile("saved.txt"),
              formatted(" 2 3\n") + formatted(SparseTraits<T>::saveElement, 1, 3, 5.0) +
                  formatted(SparseTraits<T>::saveElement, 2, 1, -1.0));

    const SparseMatrix<T> random = randomSparse<T>(6, 5, 3, 41);
    random.Save('b', "random.bin");
    EXPECT_EQ(support::readFile("random.bin").size(),
              12 + random.CountElements() * (8 + sizeof(T)));
    SparseMatrix<T> loaded(1, 1);
    const int number = loaded.objectNumber();
    loaded.Load('b', "random.bin");
    EXPECT_EQ(loaded.objectNumber(), number);
    EXPECT_EQ(largestDifference(loaded, denseOf(random)), 0);

    SparseMatrix<T>(0, 5).Save('b', "flat.bin");
    loaded.Load('b', "flat.bin");
    EXPECT_EQ(loaded.numRows(), 0);
    EXPECT_EQ(loaded.numColumns(), 5);
}

/// A binary file with the given header and elements.
void writeBinary(const std::string& name, std::vector<std::int32_t> header,
                 std::vector<std::int32_t> indices, std::vector<double> values) {
    std::ofstream file(name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header.data()),
               static_cast<std::streamsize>(header.size() * 4));
    file.write(reinterpret_cast<const char*>(indices.data()),
               static_cast<std::streamsize>(indices.size() * 4));
    file.write(reinterpret_cast<const char*>(values.data()),
               static_cast<std::streamsize>(values.size() * 8));
}

TEST(SparseMatrixFiles, ReadersRefuseWhatTheyCannotHold) {
    const support::ScratchFolder folder;
    const std::string classText = SparseTraits<double>::classText;
    const std::string binaryUnreadable = classText + reason::cannotRead + kind::function + "Load";
    OrvMatrixDoubleSparse A;
    // Counts that are negative or beyond the file, before anything is allocated.
    writeBinary("negative.bin", {2, 2, -1}, {}, {});
    writeBinary("huge.bin", {2, 2, 2000000000}, {1, 1}, {1.0});
    writeBinary("outside.bin", {2, 2, 1}, {3, 1}, {1.0});
    writeBinary("rows.bin", {2000000000, 2, 0}, {}, {});
    writeBinary("negativeRows.bin", {-4, 2, 0}, {}, {});
    // The count is read even without rows, as Save writes it; here it promises what is not there.
    writeBinary("countWithoutRows.bin", {-4, 2, 5}, {}, {});
    expectFatal({{[&] { A.Load('b', "negative.bin"); }, binaryUnreadable},
                 {[&] { A.Load('b', "huge.bin"); }, binaryUnreadable},
                 {[&] { A.Load('b', "outside.bin"); },
                  classText + reason::dimensionCheck + kind::op + "()"},
                 {[&] { A.Load('b', "rows.bin"); }, binaryUnreadable},
                 {[&] { A.Load('b', "countWithoutRows.bin"); }, binaryUnreadable}});
    A.Load('b', "negativeRows.bin");
    EXPECT_EQ(A.numRows(), 0);

    {
        std::ofstream("letter.txt") << "3 3\n2 x 3\n1 1 1\n";
        std::ofstream("short.txt") << "3 3\n1 1 1\n2 2";
        std::ofstream("empty.txt") << "  \n";
        std::ofstream("tall.txt") << "2000000000 3\n";
    }
    const auto textUnreadable = [&](const std::string& name, const std::string& label) {
        return classText + reason::cannotRead + name + kind::function + label;
    };
    // A line that is not three numbers used to be read for ever.
    expectFatal({{[&] { A.Load("letter.txt"); }, textUnreadable("letter.txt", "Load")},
                 {[&] { A.Load("short.txt"); }, textUnreadable("short.txt", "Load")},
                 {[&] { A.Load("empty.txt"); }, classText + " EOF"},
                 {[&] { OrvMatrixSparse("letter.txt"); },
                  std::string(SparseTraits<float>::classText) + reason::cannotRead + "letter.txt" +
                      kind::constructor + "FILE"},
                 {[&] { A.Load("tall.txt"); }, textUnreadable("tall.txt", "Load")},
                 {[&] { OrvMatrixDoubleSparse("missing.txt"); },
                  classText + reason::cannotOpen + "missing.txt" + kind::constructor + "FILE"}});
}

TEST(SparseMatrixPrints, ShowValuesPatternAndPositions) {
    const OrvMatrixDoubleSparse A = sparseOf<double>(2, 2, {{1, 1, 1}, {2, 1, -2}});
    EXPECT_EQ(printedBy([&] { A.PrintStructure(); }),
              formatted("\nOrvMatrixDoubleSparse No.%d\nrows 2 columns 2\n\n*.\nx.\n"
                        "\nLegend\n* Existing diagonal element\nx Existing non-diagonal "
                        "element\n. Non-existing element\n\n",
                        A.objectNumber()));
    EXPECT_EQ(printedBy([&] { A.PrintElementsPositions(); }), "\n2 2\n1 1\n2 1");
    EXPECT_THAT(printedBy([&] { A.PrintObject(); }),
                HasSubstr("\n    2     1    -2.00000000000000e+00"));
}

}  // namespace
}  // namespace numlib
