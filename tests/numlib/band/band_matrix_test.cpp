// The band matrices: layout, access, products against the dense ones, extremes and files.
#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "numlib/band/band_checks.h"
#include "numlib/band/band_matrix.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Band = OrvMatrixDoubleBand;
using IntBand = OrvMatrixIntBand;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;

const std::string bandClass = "OrvMatrixDoubleBand class\n";

Matrix randomDense(int rows, int columns, unsigned seed) {
    std::minstd_rand generator(seed);
    Matrix M(rows, columns);
    for (double& m : M.elements()) m = std::uniform_real_distribution<double>(-1, 1)(generator);
    return M;
}

auto near(const Matrix& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-14), valuesOf(expected));
}

TEST(BandMatrix, SetUpCutsTheBandsAndRefusesRectangles) {
    const Band A(4, 4, 10, 0);
    EXPECT_EQ(A.lowerBand(), 3);
    EXPECT_EQ(A.bandWidth(), 4);
    EXPECT_EQ(A.size(), 17);
    const Band negative(4, 4, -2, -1);
    EXPECT_EQ(negative.lowerBand(), 0);
    EXPECT_EQ(negative.upperBand(), 0);
    EXPECT_EQ(Band(0, 3, 1, 1).size(), 0);
    EXPECT_EQ(fatalText([] { Band(3, 4, 1, 1); }),
              bandClass + reason::dimensionCheck + kind::function + "Initialize");
    EXPECT_EQ(fatalText([] { Band(60000, 60000, 59999, 59999); }),
              bandClass + reason::noRoomInHeap + kind::function + "Initialize");
}

TEST(BandMatrix, InitializeWithTheSameSizesOnlyClears) {
    Band A = randomBand<double>(5, 1, 2, 1);
    const int number = A.objectNumber();
    const double* const block = A.elements().data();
    A.Initialize(5, 5, 1, 2);
    EXPECT_EQ(A.elements().data(), block);
    EXPECT_EQ(A.MaxAbs(), 0);
    A.Initialize(5, 5, 2, 2);
    EXPECT_EQ(A.bandWidth(), 5);
    EXPECT_EQ(A.objectNumber(), number);
}

TEST(BandMatrix, AccessChecksRowAndColumn) {
    Band A(4, 4, 2, 1);
    A(3, 1) = 5;
    EXPECT_EQ(A(3, 1), 5);
    const std::string outside = bandClass + reason::dimensionCheck + kind::op + "()";
    expectFatal({{[&] { A(1, 3); }, outside},
                 {[&] { A(0, 1); }, outside},
                 {[&] { A(5, 4); }, outside},
                 {[&] { A(4, 5); }, outside}});
}

TEST(BandMatrix, SetDiagonalFromAVectorAndAValue) {
    Band A(5, 5, 2, 1);
    A.SetDiagonal(-2, Vector{1, 2, 3});
    EXPECT_EQ(A(3, 1), 1);
    EXPECT_EQ(A(4, 2), 2);
    EXPECT_EQ(A(5, 3), 3);
    A.SetDiagonal(1, 7.0);
    A.SetDiagonal(0, 2.5F);
    EXPECT_EQ(A(4, 5), 7);
    EXPECT_EQ(A(5, 5), 2.5);
    const std::string wrong = bandClass + reason::dimensionCheck + kind::function + "SetDiagonal";
    expectFatal({{[&] { A.SetDiagonal(2, 1.0); }, wrong},
                 {[&] {
                      A.SetDiagonal(-3, Vector{1, 2});
                  },
                  wrong},
                 {[&] {
                      A.SetDiagonal(-2, Vector{1, 2});
                  },
                  wrong}});
}

TEST(BandMatrix, CopiesAndSelfAssignment) {
    Band A = randomBand<double>(6, 2, 1, 2);
    const Band original = A;
    A = *&A;
    EXPECT_EQ(valuesOf(A), valuesOf(original));
    A = Band();
    EXPECT_EQ(A.size(), 0);
    EXPECT_EQ(Band(A).numRows(), 0);
}

TEST(BandMatrix, ProductsAgreeWithTheDenseOnes) {
    const Band A = randomBand<double>(9, 2, 3, 3);
    const Band B = randomBand<double>(9, 1, 1, 4);
    const Vector x = randomDense(9, 1, 5).GetColumn(1);
    Vector y;
    Product(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(dense(A) * x)));
    TProduct(A, x, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(dense(A) % x)));
    y = x;
    Product(A, &y);
    EXPECT_THAT(valuesOf(y), near(Matrix(dense(A) * x)));

    Band C;
    Product(A, B, &C);
    EXPECT_EQ(C.lowerBand(), 3);
    EXPECT_EQ(C.upperBand(), 4);
    EXPECT_THAT(valuesOf(dense(C)), near(dense(A) * dense(B)));

    const Matrix M = randomDense(4, 9, 6);
    Matrix P;
    Product(M, A, &P);
    EXPECT_THAT(valuesOf(P), near(M * dense(A)));
    const Matrix N = randomDense(9, 3, 7);
    Product(A, N, &P);
    EXPECT_THAT(valuesOf(P), near(dense(A) * N));
    Matrix inPlace = N;
    Product(A, &inPlace);
    EXPECT_THAT(valuesOf(inPlace), near(dense(A) * N));

    Product(-2.0, A, &C);
    EXPECT_THAT(valuesOf(dense(C)), near(-2.0 * dense(A)));
    EXPECT_EQ(fatalText([&] { Product(A, Vector(8), &y); }),
              bandClass + reason::dimensionCheck + kind::function + "Product");
}

TEST(BandMatrix, AProductIntoAnOperandKeepsItsNumber) {
    const Band T = randomBand<double>(6, 1, 1, 8);
    Band A = T;
    const int number = A.objectNumber();
    Product(&A, T);
    EXPECT_EQ(A.objectNumber(), number);
    EXPECT_EQ(A.lowerBand(), 2);
    EXPECT_THAT(valuesOf(dense(A)), near(dense(T) * dense(T)));
    Product(&A);
    EXPECT_THAT(valuesOf(dense(A)), near(dense(T) * dense(T) * dense(T) * dense(T)));
}

TEST(BandMatrix, ExtremesOfTheRealAndIntMatrices) {
    Band A(3, 3, 1, 1);
    A.SetDiagonal(0, -4.0);
    A.SetDiagonal(1, -2.0);
    A.SetDiagonal(-1, -3.0);
    int i = 0;
    int j = 0;
    EXPECT_EQ(A.Max(&i, &j), -2);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(A.MinAbs(), 2);
    EXPECT_EQ(A.MaxAbs(&i), 4);
    i = 99;
    EXPECT_EQ(Band().Max(&i), -3.4028234663852886e38);
    EXPECT_EQ(i, 99);

    IntBand K(3, 3, 1, 0);
    K.SetDiagonal(0, 5);
    K.SetDiagonal(-1, OrvVectorInt{5, 1});
    EXPECT_EQ(K.Max(&i, &j), 5);
    EXPECT_EQ(i, 3);  // the last of equal ones
    EXPECT_EQ(j, 3);
    EXPECT_EQ(K.Min(&i, &j), 1);
    EXPECT_EQ(j, 2);
    // The smallest int has the largest magnitude, which wraps round to itself.
    K(2, 1) = INT_MIN;
    EXPECT_EQ(K.MaxAbs(&i, &j), INT_MIN);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
}

TEST(BandMatrix, TextAndBinaryFilesReproduceTheMatrix) {
    const support::ScratchFolder folder;
    const Band A = randomBand<double>(7, 2, 3, 9);
    A.Save("band.txt");
    A.Save(binaryFile, "band.bin");
    EXPECT_THAT(support::readFile("band.txt"), testing::StartsWith(" 7 7 2 3\n"));
    EXPECT_THAT(valuesOf(Band("band.txt")),
                testing::Pointwise(testing::DoubleNear(1e-15), valuesOf(A)));
    EXPECT_EQ(valuesOf(Band(binaryFile, "band.bin")), valuesOf(A));
    Band B;
    Load(&B, binaryFile, "band.bin");
    EXPECT_EQ(valuesOf(B), valuesOf(A));

    IntBand K(3, 3, 1, 1);
    K.SetDiagonal(0, 4);
    K.Save("int.txt");
    EXPECT_EQ(support::readFile("int.txt"), " 3 3 1 1\n 4 0\n 0 4 0\n 0 4\n");
    IntBand L("int.txt");
    EXPECT_EQ(valuesOf(L), valuesOf(K));

    Band().Save(binaryFile, "empty.bin");
    Load(&B, binaryFile, "empty.bin");
    EXPECT_EQ(B.size(), 0);
}

std::string header(std::int32_t rows, std::int32_t columns, std::int32_t lower,
                   std::int32_t upper) {
    std::string bytes;
    for (const std::int32_t value : {rows, columns, lower, upper}) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

TEST(BandMatrix, ReadersRefuseBadSizesBeforeAllocating) {
    const support::ScratchFolder folder;
    support::writeFile("negative", header(4, 4, -1, 0));
    support::writeFile("huge", header(50000, 50000, 49999, 49999));
    support::writeFile("claims", header(200000000, 200000000, 4, 4));
    support::writeFile("empty", header(0, 0, 0, 0));
    support::writeFile("negative.txt", " 3 3 1 -1\n");
    Band B(2, 2, 0, 0);
    const std::string constructor =
        std::string(reason::dimensionCheck) + kind::constructor + "FILE";
    const std::string load = std::string(reason::dimensionCheck) + kind::function + "Load";
    const std::string shortFile = std::string(reason::cannotRead) + kind::constructor + "FILE";
    expectFatal(
        {{[] { Band(binaryFile, "negative"); }, bandClass + constructor},
         {[] { Band(binaryFile, "huge"); }, bandClass + constructor},
         {[] { Band(binaryFile, "claims"); }, bandClass + shortFile},
         {[] { Band(binaryFile, "empty"); }, bandClass + constructor},
         {[] { Band("negative.txt"); }, bandClass + constructor},
         {[&] { Load(&B, binaryFile, "huge"); }, bandClass + load},
         {[&] { Load(&B, "negative.txt"); }, bandClass + load},
         {[] { IntBand(binaryFile, "negative"); }, "OrvMatrixIntBand class\n" + constructor},
         {[&] { Load(&B, binaryFile, "absent"); },
          bandClass + reason::cannotOpen + "absent" + kind::function + "Load *"}});
    Load(&B, binaryFile, "empty");
    EXPECT_EQ(B.numRows(), 0);
}

TEST(BandMatrix, PrintShowsTheBand) {
    IntBand K(2, 2, 0, 1);
    K(1, 2) = 3;
    const std::string printed = printedBy([&] { K.PrintObject(); });
    EXPECT_THAT(
        printed,
        testing::EndsWith("\nrows 2 columns 2\nlowerBand 0 upperBand 1\n    0    3\n    .    0\n"));
}
}  // namespace
}  // namespace numlib

namespace numlib {
namespace {

TEST(FloatBandMatrix, ValueDiagonalsAndExtremesReachThePadding) {
    OrvMatrixBand A(3, 3, 1, 1);
    A.SetDiagonal(0, -1.0);
    A.SetDiagonal(1, 2.0);  // also the slot of row 3 beyond column 3
    A(1, 2) = -0.5;
    A(2, 3) = -0.5;
    int i = 0;
    EXPECT_EQ(A.Max(), 2.0F);
    EXPECT_EQ(A.Max(&i), 0.0F);  // (2, 1) and (3, 2)
    EXPECT_EQ(i, 2);
    A.SetDiagonal(-1, OrvVector{-3, -3});
    EXPECT_EQ(A.Max(&i), -0.5F);
    EXPECT_EQ(A.Min(), -3.0F);
}

TEST(FloatBandMatrix, FilesUseTheirOwnFormats) {
    const support::ScratchFolder folder;
    OrvMatrixBand A(2, 2, 0, 1);
    A(1, 2) = 0.25F;
    A.Save("band.txt");
    EXPECT_EQ(support::readFile("band.txt"),
              " 2 2 0 1\n   0.0000000e+00   2.5000000e-01\n   0.0000000e+00\n");
    A.Save(binaryFile, "band.bin");
    EXPECT_EQ(support::readFile("band.bin").size(), 16 + 4 * 5U);
    EXPECT_EQ(valuesOf(OrvMatrixBand(binaryFile, "band.bin")), valuesOf(A));
    EXPECT_EQ(OrvMatrixBand("band.txt")(1, 2), 0.25F);
}
}  // namespace
}  // namespace numlib
