// The files and the print forms of vectors and matrices, the real ones in both precisions.
#include <cmath>
#include <limits>

#include "both_precisions.h"
#include "library_checks.h"
#include "numlib/containers.h"

namespace numlib {
namespace {

using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;

/// What the files and prints of the vector (1, -2.5) and of the matrix with that column hold.
template <class T>
struct Forms;

template <>
struct Forms<double> {
    static constexpr const char* vectorText = " 2\n 1.000000000000000e+00 -2.500000000000000e+00";
    static constexpr const char* matrixText =
        " 2 1\n  1.000000000000000e+00\n -2.500000000000000e+00\n";
    static std::string values() { return "\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\x04\xC0"s; }
    static constexpr const char* vectorPrint =
        "    1       1.00000000000000e+00\n    2      -2.50000000000000e+00\n";
    static constexpr const char* matrixPrint =
        "    1     1       1.00000000000000e+00\n    2     1      -2.50000000000000e+00\n";
};

template <>
struct Forms<float> {
    static constexpr const char* vectorText = " 2\n   1.0000000e+00  -2.5000000e+00";
    static constexpr const char* matrixText = " 2 1\n   1.0000000e+00\n  -2.5000000e+00\n";
    static std::string values() { return "\0\0\x80\x3F\0\0\x20\xC0"s; }
    static constexpr const char* vectorPrint =
        "    1       1.0000000e+00\n    2      -2.5000000e+00\n";
    static constexpr const char* matrixPrint =
        "    1     1       1.0000000e+00\n    2     1      -2.5000000e+00\n";
};

template <class T>
class ContainerFile : public testing::Test {
protected:
    support::ScratchFolder folder;
    OrvVectorInt list{4, -1};
    VectorOf<T> vector{1, -2.5};
    MatrixOf<T> matrix{2, 1, {1, -2.5}};
};
TYPED_TEST_SUITE(ContainerFile, ElementTypes, ElementTypeNames);

TYPED_TEST(ContainerFile, TextFormsReadBack) {
    using Vector = VectorOf<TypeParam>;
    using Matrix = MatrixOf<TypeParam>;
    this->list.Save("list");
    this->vector.Save("vector");
    this->matrix.Save("matrix");
    EXPECT_EQ(readFile("list"), " 2\n 4 -1");
    EXPECT_EQ(readFile("vector"), Forms<TypeParam>::vectorText);
    EXPECT_EQ(readFile("matrix"), Forms<TypeParam>::matrixText);
    EXPECT_EQ(OrvVectorInt("list"), this->list);
    EXPECT_EQ(Vector("vector"), this->vector);
    EXPECT_EQ(Matrix("matrix"), this->matrix);

    const Vector special{HUGE_VAL, -HUGE_VAL, std::nan("")};
    special.Save("special");
    EXPECT_EQ(Vector("special"), special);

    // Eight significant digits survive a float's text file, and all of a double's.
    const Vector third{1.0 / 3, -2e-40};
    third.Save("third");
    EXPECT_EQ(Vector("third"), third);
}

TYPED_TEST(ContainerFile, BinaryFormsReadBack) {
    using Vector = VectorOf<TypeParam>;
    using Matrix = MatrixOf<TypeParam>;
    this->list.Save(binaryFile, "list");
    this->vector.Save(binaryFile, "vector");
    this->matrix.Save(binaryFile, "matrix");
    const std::string values = Forms<TypeParam>::values();
    EXPECT_EQ(readFile("list"), "\2\0\0\0\4\0\0\0\xFF\xFF\xFF\xFF"s);
    EXPECT_EQ(readFile("vector"), "\2\0\0\0"s + values);
    EXPECT_EQ(readFile("matrix"),
              "\2\0\0\0\1\0\0\0"s + std::string(sizeof(TypeParam), '\0') + values);
    EXPECT_EQ(OrvVectorInt(binaryFile, "list"), this->list);
    EXPECT_EQ(Vector(binaryFile, "vector"), this->vector);
    EXPECT_EQ(Matrix(binaryFile, "matrix"), this->matrix);

    Matrix(2, 3).Save(binaryFile, "two by three");
    EXPECT_EQ(readFile("two by three").size(), 8 + sizeof(TypeParam) * (2 * 3 + 1));
    Matrix().Save(binaryFile, "empty");
    EXPECT_EQ(readFile("empty").size(), 8);
    Load(&this->matrix, binaryFile, "empty");
    EXPECT_EQ(this->matrix.numRows(), 0);
}

TYPED_TEST(ContainerFile, LoadingTakesAnyLayoutAndWritesThroughAliases) {
    writeFile("triplets", "2 2\n1 2 5\n2 1 .5 1 2\t+7E0\r\n");
    Load(&this->matrix, sparseFile, "triplets");
    EXPECT_THAT(valuesOf(this->matrix), ElementsAre(0, 7, 0.5, 0));

    writeFile("four", "4 1 2\n\n3 4.");
    this->matrix.UseMatrixAsVector(&this->vector);
    Load(&this->vector, "four");
    EXPECT_THAT(valuesOf(this->matrix), ElementsAre(1, 2, 3, 4));
}

TYPED_TEST(ContainerFile, MissingShortAndMalformedFilesAreFatal) {
    using Vector = VectorOf<TypeParam>;
    using Matrix = MatrixOf<TypeParam>;
    writeFile("short", "2000000000 1 1");
    writeFile("words", "2 1 x");
    writeFile("outside", "2 2 3 1 1.0");
    writeFile("vast", "100000 100000 1 1 1.0");
    writeFile("blank", "\n");
    writeFile("rows only", "2\n");
    writeFile("too large", "1 1e400");
    writeFile("zeros", std::string(8, '\0'));
    const std::string vectorClass = Precision<TypeParam>::vectorText;
    const std::string matrixClass = Precision<TypeParam>::matrixText;
    const std::string open = "\nCan't open FILE\n";
    const std::string read = "\nCan't read FILE\n";
    const std::string write = "\nCan't write FILE\n";
    expectFatal({
        {[&] { this->list.Load("none"); }, "class OrvVectorInt\n" + open + "none\nFunction: Load"},
        {[&] { Load(&this->vector, "short"); }, vectorClass + read + "short\nFunction: Load"},
        {[&] { Vector("words"); }, vectorClass + read + "words\nConstructor: FILE"},
        {[&] { Load(&this->vector, binaryFile, "short"); },
         vectorClass + open + "short\nFunction: Load"},
        {[&] { this->vector.Save("/dev/full"); },
         vectorClass + write + "/dev/full\nFunction: Save"},
        {[&] { this->matrix.Save("no/folder"); }, matrixClass + open + "no/folder\nFunction: Save"},
        {[&] { this->matrix.Save(binaryFile, "/dev/full"); },
         matrixClass + write + "\nFunction: Save"},
        {[&] { Load(&this->matrix, binaryFile, "none"); },
         matrixClass + open + "none\nFunction: Load *"},
        {[&] { Load(&this->matrix, "short"); }, matrixClass + read + "\nFunction: Load"},
        {[&] { Load(&this->matrix, sparseFile, "blank"); }, matrixClass + " EOF"},
        {[&] { Matrix("rows only", sparseFile); }, matrixClass + " EOF"},
        {[&] { Load(&this->vector, "too large"); },
         vectorClass + read + "too large\nFunction: Load"},
        {[&] { Matrix("outside", sparseFile); },
         matrixClass + "\nIndex out of range\n\nConstructor: FILE"},
        {[&] { Load(&this->matrix, sparseFile, "vast"); },
         matrixClass + "\nNo room in heap\n\nFunction: Load"},
        {[&] { Matrix(binaryFile, "zeros"); },
         matrixClass + "\nDimension check failure\n\nConstructor: FILE"},
    });
    EXPECT_THAT(valuesOf(this->vector), ElementsAre(1, -2.5));
}

TYPED_TEST(ContainerFile, PrintForms) {
    const std::string twin = std::same_as<TypeParam, float> ? "OrvVector" : "OrvVectorDouble";
    const std::string matrixTwin = std::same_as<TypeParam, float> ? "OrvMatrix" : "OrvMatrixDouble";
    EXPECT_EQ(printedBy([&] { this->list.Print("list %d", 1); }),
              formatted("\nlist 1\nOrvVectorInt No.%d\nSize 2\n    1     4\n    2    -1\n",
                        this->list.objectNumber()));
    EXPECT_EQ(printedBy([&] { this->vector.Print(); }),
              formatted("\n%s No.%d\nSize 2\n", twin.c_str(), this->vector.objectNumber()) +
                  Forms<TypeParam>::vectorPrint);
    EXPECT_EQ(printedBy([&] { this->matrix.PrintIfEnabled("A"); }),
              formatted("\nA\n%s No.%d\nrows 2 columns 1\n", matrixTwin.c_str(),
                        this->matrix.objectNumber()) +
                  Forms<TypeParam>::matrixPrint);
}

TEST(SinglePrecisionFile, NumbersBeyondTheFloatRangeSaturateAndInfinitiesStay) {
    const support::ScratchFolder folder;
    const float largest = std::numeric_limits<float>::max();
    writeFile("large", "4 1e39 -1e39 inf 1e-50");
    const TrappedFaults trapped;
    EXPECT_THAT(valuesOf(OrvVector("large")), ElementsAre(largest, -largest, HUGE_VALF, 0));
    writeFile("triplets", "1 2 1 1 -1e39 1 2 1e39");
    EXPECT_THAT(valuesOf(OrvMatrix("triplets", sparseFile)), ElementsAre(-largest, largest));
}

}  // namespace
}  // namespace numlib
