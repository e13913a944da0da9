// The files and the print forms of vectors and matrices.
#include <cmath>

#include "library_checks.h"
#include "numlib/containers.h"

namespace numlib {
namespace {

using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;

class ContainerFile : public testing::Test {
protected:
    support::ScratchFolder folder;
    OrvVectorInt list{4, -1};
    OrvVectorDouble vector{1, -2.5};
    OrvMatrixDouble matrix{2, 1, {1, -2.5}};
};

TEST_F(ContainerFile, TextFormsReadBack) {
    list.Save("list");
    vector.Save("vector");
    matrix.Save("matrix");
    EXPECT_EQ(readFile("list"), " 2\n 4 -1");
    EXPECT_EQ(readFile("vector"), " 2\n 1.000000000000000e+00 -2.500000000000000e+00");
    EXPECT_EQ(readFile("matrix"), " 2 1\n  1.000000000000000e+00\n -2.500000000000000e+00\n");
    EXPECT_EQ(OrvVectorInt("list"), list);
    EXPECT_EQ(OrvVectorDouble("vector"), vector);
    EXPECT_EQ(OrvMatrixDouble("matrix"), matrix);

    const OrvVectorDouble special{HUGE_VAL, -HUGE_VAL, std::nan("")};
    special.Save("special");
    EXPECT_EQ(OrvVectorDouble("special"), special);
}

TEST_F(ContainerFile, BinaryFormsReadBack) {
    list.Save(binaryFile, "list");
    vector.Save(binaryFile, "vector");
    matrix.Save(binaryFile, "matrix");
    const std::string values = "\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\x04\xC0"s;
    EXPECT_EQ(readFile("list"), "\2\0\0\0\4\0\0\0\xFF\xFF\xFF\xFF"s);
    EXPECT_EQ(readFile("vector"), "\2\0\0\0"s + values);
    EXPECT_EQ(readFile("matrix"), "\2\0\0\0\1\0\0\0"s + std::string(8, '\0') + values);
    EXPECT_EQ(OrvVectorInt(binaryFile, "list"), list);
    EXPECT_EQ(OrvVectorDouble(binaryFile, "vector"), vector);
    EXPECT_EQ(OrvMatrixDouble(binaryFile, "matrix"), matrix);

    OrvMatrixDouble().Save(binaryFile, "empty");
    EXPECT_EQ(readFile("empty").size(), 8);
    Load(&matrix, binaryFile, "empty");
    EXPECT_EQ(matrix.numRows(), 0);
}

TEST_F(ContainerFile, LoadingTakesAnyLayoutAndWritesThroughAliases) {
    writeFile("triplets", "2 2\n1 2 5\n2 1 .5 1 2\t+7E0\r\n");
    Load(&matrix, sparseFile, "triplets");
    EXPECT_THAT(valuesOf(matrix), ElementsAre(0, 7, 0.5, 0));

    writeFile("four", "4 1 2\n\n3 4.");
    matrix.UseMatrixAsVector(&vector);
    Load(&vector, "four");
    EXPECT_THAT(valuesOf(matrix), ElementsAre(1, 2, 3, 4));
}

TEST_F(ContainerFile, MissingShortAndMalformedFilesAreFatal) {
    writeFile("short", "2000000000 1 1");
    writeFile("words", "2 1 x");
    writeFile("outside", "2 2 3 1 1.0");
    writeFile("blank", "\n");
    writeFile("rows only", "2\n");
    writeFile("too large", "1 1e400");
    writeFile("zeros", std::string(8, '\0'));
    const std::string vectorClass = "OrvVectorDouble class\n";
    const std::string matrixClass = "OrvMatrixDouble class\n";
    const std::string open = "\nCan't open FILE\n";
    const std::string read = "\nCan't read FILE\n";
    const std::string write = "\nCan't write FILE\n";
    expectFatal({
        {[&] { list.Load("none"); }, "class OrvVectorInt\n" + open + "none\nFunction: Load"},
        {[&] { Load(&vector, "short"); }, vectorClass + read + "short\nFunction: Load"},
        {[&] { OrvVectorDouble("words"); }, vectorClass + read + "words\nConstructor: FILE"},
        {[&] { Load(&vector, binaryFile, "short"); }, vectorClass + open + "short\nFunction: Load"},
        {[&] { vector.Save("/dev/full"); }, vectorClass + write + "/dev/full\nFunction: Save"},
        {[&] { matrix.Save("no/folder"); }, matrixClass + open + "no/folder\nFunction: Save"},
        {[&] { matrix.Save(binaryFile, "/dev/full"); }, matrixClass + write + "\nFunction: Save"},
        {[&] { Load(&matrix, binaryFile, "none"); }, matrixClass + open + "none\nFunction: Load *"},
        {[&] { Load(&matrix, "short"); }, matrixClass + read + "\nFunction: Load"},
        {[&] { Load(&matrix, sparseFile, "blank"); }, matrixClass + " EOF"},
        {[&] { OrvMatrixDouble("rows only", sparseFile); }, matrixClass + " EOF"},
        {[&] { Load(&vector, "too large"); }, vectorClass + read + "too large\nFunction: Load"},
        {[&] { OrvMatrixDouble("outside", sparseFile); },
         matrixClass + "\nIndex out of range\n\nConstructor: FILE"},
        {[&] { OrvMatrixDouble(binaryFile, "zeros"); },
         matrixClass + "\nDimension check failure\n\nConstructor: FILE"},
    });
    EXPECT_THAT(valuesOf(vector), ElementsAre(1, -2.5));
}

TEST_F(ContainerFile, PrintForms) {
    EXPECT_EQ(printedBy([&] { list.Print("list %d", 1); }),
              formatted("\nlist 1\nOrvVectorInt No.%d\nSize 2\n    1     4\n    2    -1\n",
                        list.objectNumber()));
    EXPECT_EQ(printedBy([&] { vector.Print(); }), formatted("\nOrvVectorDouble No.%d\nSize 2\n"
                                                            "    1       1.00000000000000e+00\n"
                                                            "    2      -2.50000000000000e+00\n",
                                                            vector.objectNumber()));
    EXPECT_EQ(printedBy([&] { matrix.PrintIfEnabled("A"); }),
              formatted("\nA\nOrvMatrixDouble No.%d\nrows 2 columns 1\n"
                        "    1     1       1.00000000000000e+00\n"
                        "    2     1      -2.50000000000000e+00\n",
                        matrix.objectNumber()));
}

}  // namespace
}  // namespace numlib
