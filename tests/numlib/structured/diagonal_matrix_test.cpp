// The diagonal matrix: extremes and norms, every product in every placement against the dense
// products of its full matrix, singular elements, and its files.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <type_traits>

#include "../both_precisions.h"
#include "../library_checks.h"
#include "numlib/structured/diagonal_matrix.h"
#include "placements.h"

namespace numlib {
namespace {

using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;

template <class T>
class Diagonal : public testing::Test {
protected:
    /// A tolerance of k units of the type's rounding.
    static double ulps(double k) { return k * std::numeric_limits<T>::epsilon(); }

    static DenseMatrix<T> randomMatrix(int rows, int columns) {
        static std::mt19937 random(7);
        DenseMatrix<T> A(rows, columns);
        for (T& a : A.elements()) a = std::uniform_real_distribution<T>(-2, 2)(random);
        return A;
    }

    static void expectNear(const DenseMatrix<T>& result, const DenseMatrix<T>& expected,
                           double tolerance) {
        ASSERT_TRUE(result.hasShapeOf(expected));
        for (int k = 0; k < std::ssize(expected.elements()); ++k) {
            const double scale = std::max(1.0, std::abs(double(expected.elements()[k])));
            EXPECT_NEAR(result.elements()[k], expected.elements()[k], tolerance * scale) << k;
        }
    }
};

TYPED_TEST_SUITE(Diagonal, ElementTypes);

TYPED_TEST(Diagonal, ExtremesNormsAndDeterminant) {
    using Diag = DiagonalMatrix<TypeParam>;
    int position = 0;
    EXPECT_EQ(Diag(3, {3, 5, 5}).Max(&position), 5);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Diag(2, {-1, 1}).MinAbs(&position), 1);
    EXPECT_EQ(position, 1);
    const Diag d(3, {3, -5, 3});
    EXPECT_EQ(d.Max(&position), 3);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(d.MaxAbs(&position), 5);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(d.Min(&position), -5);
    EXPECT_EQ(d.MinAbs(&position), 3);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(d.Norm1(), 5);
    EXPECT_EQ(d.NormI(), 5);
    EXPECT_EQ(d.Determinant(), -45);
    EXPECT_EQ(Diag(2, {3, 4}).NormF(), 5);

    EXPECT_EQ(Diag(2, {-4, 2}).ConditionNumber(), 2);
    EXPECT_EQ(Diag(2, {2, -8}).ConditionNumber(), 4);
    EXPECT_EQ(Diag(2, {2, 0}).ConditionNumber(), DiagonalTraits<TypeParam>::singularCondition);
    EXPECT_EQ(Diag().Determinant(), 1);
    EXPECT_EQ(Diag().NormMax(), 0);
    EXPECT_EQ(fatalText([] { Diag().NormF(); }), "\nIndex out of range\n\nFunction: SqrtSumSqr");
}

TYPED_TEST(Diagonal, AccessAndConstruction) {
    using Diag = DiagonalMatrix<TypeParam>;
    const char* const text = DiagonalTraits<TypeParam>::classText;
    Diag d(3);
    d(2) = 4;
    d.SetValue(3, 5);
    EXPECT_THAT(valuesOf(d), ElementsAre(0, 4, 5));
    EXPECT_EQ(d.GetValue(3), 5);
    expectFatal({
        {[&] { d.GetValue(0); }, text + "\nIndex out of range\n\nFunction: GetValue"s},
        {[&] { d.SetValue(4, 1); }, text + "\nIndex out of range\n\nFunction: SetValue"s},
        {[&] { d(4); }, text + "\nIndex out of range\n\nOperator: ()"s},
    });

    // From a vector: its n elements, however the memory around them looks.
    const RealVector<TypeParam> v{1, 2, 3, 4};
    RealVector<TypeParam> window;
    window.UseSubVectorAsVector(2, 2, const_cast<RealVector<TypeParam>&>(v));
    EXPECT_THAT(valuesOf(Diag(window)), ElementsAre(2, 3));
    EXPECT_EQ(Diag(RealVector<TypeParam>()).numRows(), 0);
    d = window;
    EXPECT_THAT(valuesOf(d), ElementsAre(2, 3));

    // The number stays through resizing and assignment; a move hands it over.
    const int number = d.objectNumber();
    ChangeDimensions(5, &d);
    d = Diag(1, {7});
    EXPECT_EQ(d.objectNumber(), number);
    EXPECT_THAT(valuesOf(d), ElementsAre(7));
    Diag moved(std::move(d));
    EXPECT_EQ(moved.objectNumber(), number);

    const DenseMatrix<TypeParam> full = Diag(2, {1, 2});
    EXPECT_THAT(valuesOf(full), ElementsAre(1, 0, 0, 2));
    DenseMatrix<TypeParam> assigned(3, 1);
    assigned = Diag(1, {-1});
    EXPECT_THAT(valuesOf(assigned), ElementsAre(-1));
}

TYPED_TEST(Diagonal, ProductsWithVectorsAndDiagonals) {
    using Diag = DiagonalMatrix<TypeParam>;
    using Vector = RealVector<TypeParam>;
    const Diag d(3, {2, -1, 4});
    const Vector x{1, 2, 3};
    Vector y;
    Product(d, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(2, -2, 12));
    Vector inPlace = x;
    Product(d, inPlace, &inPlace);
    EXPECT_EQ(inPlace, y);
    EXPECT_EQ(d * x, y);

    const Diag e(3, {3, 1, 0.5});
    Diag first = d;
    Diag second = e;
    Diag apart;
    Product(first, e, &first);
    Product(d, second, &second);
    Product(d, e, &apart);
    for (const Diag* result : {&first, &second, &apart}) {
        EXPECT_THAT(valuesOf(*result), ElementsAre(6, -1, 2));
    }
    Diag squared = d;
    Product(&squared);
    EXPECT_THAT(valuesOf(squared), ElementsAre(4, 1, 16));

    const std::string mismatch =
        DiagonalTraits<TypeParam>::classText + "\nIndex out of range\n\nFunction: Product"s;
    expectFatal({
        {[&] { Product(d, Diag(2), &apart); }, mismatch},
        {[&] { Product(&first, Diag(4)); }, mismatch},
        {[&] { Product(d, Vector(2), &y); }, mismatch},
    });
}

/// The shared cases, and those with the inverse of D.
template <class T>
std::vector<PlacementCase<DiagonalMatrix<T>>> denseCases() {
    using M = DenseMatrix<T>;
    std::vector<PlacementCase<DiagonalMatrix<T>>> cases{
        {"D^-1A", WITH_X_FIRST(IProduct), [](const M& D, const M& A) { return inverseOf(D) * A; }},
        {"D^-TA", WITH_X_FIRST(ITProduct), [](const M& D, const M& A) { return inverseOf(D) * A; }},
        {"AD^-1", WITH_A_FIRST(ProductI), [](const M& D, const M& A) { return A * inverseOf(D); }},
        {"AD^-T", WITH_A_FIRST(ProductIT), [](const M& D, const M& A) { return A * inverseOf(D); }},
        {"D^-1A'", WITH_X_FIRST(IProductT),
         [](const M& D, const M& A) { return inverseOf(D) * transposedOf(A); }},
        {"A'D^-1", WITH_A_FIRST(TProductI),
         [](const M& D, const M& A) { return A % inverseOf(D); }},
    };
    for (auto& shared : casesOfAShapeEqualToItsTranspose<DiagonalMatrix<T>>()) {
        cases.push_back(shared);
    }
    return cases;
}

TYPED_TEST(Diagonal, ProductsWithDenseMatricesInEveryPlacement) {
    expectEveryPlacement(denseCases<TypeParam>(), DiagonalMatrix<TypeParam>(4, {2, -0.5, 3, 1.25}),
                         this->randomMatrix(4, 4), this->ulps(64) * 4);
}

TYPED_TEST(Diagonal, RectangularOperandsAndTheirMismatches) {
    using Diag = DiagonalMatrix<TypeParam>;
    using Matrix = DenseMatrix<TypeParam>;
    const Diag d(3, {2, 4, -1});
    const Matrix wide = this->randomMatrix(3, 5);
    Matrix C;
    Product(d, wide, &C);
    this->expectNear(C, Matrix(d) * wide, 0);
    TProduct(wide, d, &C);
    this->expectNear(C, transposedOf(wide) * Matrix(d), 0);
    ProductT(d, transposedOf(wide), &C);
    this->expectNear(C, Matrix(d) * wide, 0);
    TProductI(wide, d, &C);
    this->expectNear(C, transposedOf(wide) * inverseOf(Matrix(d)), this->ulps(4));

    const std::string text = DiagonalTraits<TypeParam>::classText;
    const auto mismatch = [&](const char* label) {
        return text + "\nIndex out of range\n\nFunction: " + label;
    };
    expectFatal({
        {[&] { Sum(wide, d, &C); }, mismatch("Sum")},
        {[&] { Difference(d, wide, &C); }, mismatch("Difference")},
        {[&] { Product(wide, d, &C); }, mismatch("Product")},
        {[&] { ProductT(d, wide, &C); }, mismatch("Product")},
        {[&] { TProduct(transposedOf(wide), d, &C); }, mismatch("TProduct")},
        {[&] { IProduct(d, transposedOf(wide), &C); }, mismatch("IProduct")},
        {[&] { ProductI(wide, d, &C); }, mismatch("ProductI")},
        {[&] { Solve(d, transposedOf(wide), &C); },
         text + "\nDimension check failure\n\nFunction: Solve"},
    });
}

TYPED_TEST(Diagonal, ZeroElementsInSolvesAndInverses) {
    using Diag = DiagonalMatrix<TypeParam>;
    using Vector = RealVector<TypeParam>;
    const std::string name = DiagonalTraits<TypeParam>::name;
    const Diag d(3, {2, 0, 4});
    Vector b{2, 5, 8};
    const std::string printed = printedBy([&] { Solve(d, &b); });
    EXPECT_THAT(valuesOf(b), ElementsAre(1, 0, 2));
    EXPECT_EQ(support::occurrences(printed, "\nSingular matrix in " + name + "::Solve\n"), 1);

    Vector x;
    IProduct(d, Vector{4, 1, 4}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(2, 0, 1));
    DenseMatrix<TypeParam> B(3, 2, {2, 4, 1, 1, 8, -4});
    Solve(d, &B);
    EXPECT_THAT(valuesOf(B), ElementsAre(1, 2, 0, 0, 2, -1));
    EXPECT_EQ(
        fatalText([&] { IProduct(d, Vector(2), &x); }),
        DiagonalTraits<TypeParam>::classText + "\nDimension check failure\n\nFunction: IProduct"s);
    EXPECT_EQ(
        fatalText([&] {
            Vector two(2);
            IProduct(d, &two);
        }),
        DiagonalTraits<TypeParam>::classText + "\nDimension check failure\n\nFunction: Solve"s);

    Diag singular(2, {2, 0});
    bool regular = true;
    const std::string notes = printedBy([&] { regular = Inverse(&singular); });
    EXPECT_FALSE(regular);
    EXPECT_THAT(valuesOf(singular), ElementsAre(0.5, 0));
    EXPECT_EQ(notes, "\nSingular matrix in " + name + "::Inverse\n\nreturn = 0");
    Diag regularOne(2, {2, 4});
    EXPECT_TRUE(Inverse(&regularOne));
    EXPECT_THAT(valuesOf(regularOne), ElementsAre(0.5, 0.25));
}

TYPED_TEST(Diagonal, ZeroElementsInTheDividingProductsAreFatal) {
    using Matrix = DenseMatrix<TypeParam>;
    const DiagonalMatrix<TypeParam> d(3, {2, 0, 4});
    const std::string text = DiagonalTraits<TypeParam>::classText;
    const Matrix ones = [] {
        Matrix A(3, 3);
        A = 1.0;
        return A;
    }();
    Matrix C = ones;
    EXPECT_EQ(fatalText([&] { IProduct(d, &C); }), text + "\nFunction: IProduct\nDiagonal 2 = 0.");
    EXPECT_THAT(valuesOf(C), ElementsAre(0.5, 0.5, 0.5, 1, 1, 1, 1, 1, 1));  // row 1 written
    C = ones;
    EXPECT_EQ(fatalText([&] { ProductI(&C, d); }), text + "\nFunction: ProductI\nDiagonal 2 = 0.");
    EXPECT_EQ(C, ones);
    EXPECT_EQ(fatalText([&] { TProductI(&C, d); }), text + "\nFunction: ProductI\nDiagonal 2 = 0.");
    EXPECT_EQ(C, ones);
}

/// The bits of each element: a NaN equals itself, and a changed last bit shows.
template <class T>
auto bitsOf(std::span<const T> values) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    std::vector<Bits> bits;
    for (const T x : values) bits.push_back(std::bit_cast<Bits>(x));
    return bits;
}

TYPED_TEST(Diagonal, ARowWhoseReciprocalOverflowsIsDividedAndTheOthersKeepTheirBits) {
    using T = TypeParam;
    using Matrix = DenseMatrix<T>;
    const TrappedFaults trapped;
    // 1/d overflows T for |d| <= 2^-128 (float) or 2^-1024 (double); the quotients of the small
    // elements of those rows are powers of two times them, well within the range.
    const int limit = std::numeric_limits<T>::max_exponent;
    const T tiny = std::ldexp(T{1}, -limit);
    const T small = std::is_same_v<T, float> ? T(1e-30) : T(1e-300);
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const DiagonalMatrix<T> D(6, {tiny / 4, -tiny, std::nextafter(tiny, T{1}), 3, -0.7, nan});
    Matrix A = this->randomMatrix(6, 3);
    for (const int i : {0, 1, 2}) {
        const std::span<T> row = A.rowAt(i);
        row[0] = small;
        row[1] = T(-2.5) * small;
        row[2] = 0;
    }
    Matrix expected = A;
    for (int i = 3; i <= 6; ++i) {
        for (T& x : expected.rowAt(i - 1)) x = x * static_cast<T>(1.0 / D[i]);  // as ever
    }
    for (int j = 0; j < 3; ++j) {
        expected.rowAt(0)[j] = std::ldexp(A.rowAt(0)[j], limit + 2);
        expected.rowAt(1)[j] = -std::ldexp(A.rowAt(1)[j], limit);
    }

    Matrix C;
    IProduct(D, A, &C);
    EXPECT_EQ(bitsOf<T>(C.elements()), bitsOf<T>(expected.elements()));
    C = A;
    IProduct(D, &C);
    EXPECT_EQ(bitsOf<T>(C.elements()), bitsOf<T>(expected.elements()));
    ITProduct(D, A, &C);
    EXPECT_EQ(bitsOf<T>(C.elements()), bitsOf<T>(expected.elements()));
    IProductT(D, transposedOf(A), &C);
    EXPECT_EQ(bitsOf<T>(C.elements()), bitsOf<T>(expected.elements()));

    // A zero element is still fatal, with the rows before it written.
    const DiagonalMatrix<T> singular(3, {tiny / 4, 0, 3});
    Matrix firstRows(3, 3);
    for (int i = 0; i < 3; ++i) std::ranges::copy(A.rowAt(i), firstRows.rowAt(i).begin());
    EXPECT_EQ(fatalText([&] { IProduct(singular, &firstRows); }),
              DiagonalTraits<T>::classText + "\nFunction: IProduct\nDiagonal 2 = 0."s);
    EXPECT_EQ(bitsOf<T>(firstRows.rowAt(0)), bitsOf<T>(expected.rowAt(0)));

    // The solve with a matrix multiplies by 1/d kept in double, which overflows only for a double.
    for (int i = 3; i <= 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            expected.rowAt(i - 1)[j] = static_cast<T>(1.0 / D[i] * A.rowAt(i - 1)[j]);
        }
    }
    C = A;
    Solve(D, &C);
    EXPECT_EQ(bitsOf<T>(C.elements()), bitsOf<T>(expected.elements()));
}

TEST(DiagonalFloat, ReciprocalsBeyondTheRangeSaturate) {
    const TrappedFaults trapped;
    const float largest = std::numeric_limits<float>::max();
    const float tiny = 0x1p-128F;  // the largest element whose reciprocal overflows a float
    const float inside = std::nextafter(tiny, 1.0F);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    OrvMatrixDiagonal D(5, {0x1p-140, -tiny, inside, 3, nan});
    EXPECT_TRUE(Inverse(&D));
    EXPECT_THAT(valuesOf(D), ElementsAre(largest, -largest, static_cast<float>(1.0 / inside),
                                         static_cast<float>(1.0 / 3), testing::IsNan()));

    // In the rows of such elements each quotient saturates on its own, or lies within the range.
    const OrvMatrixDiagonal E(2, {0x1p-140, -tiny});
    OrvMatrix A(2, 3, {1, -1e-30F, 0, 1e-30F, -1, 0});
    IProduct(E, &A);
    EXPECT_THAT(valuesOf(A), ElementsAre(largest, -std::ldexp(1e-30F, 140), 0,
                                         -std::ldexp(1e-30F, 128), largest, 0));
}

class DiagonalFile : public testing::Test {
protected:
    support::ScratchFolder folder;
    OrvMatrixDoubleDiagonal d{2, {1, 2}};
};

TEST_F(DiagonalFile, TextAndBinaryLayoutsReadBack) {
    d.Save("d.txt");
    EXPECT_EQ(readFile("d.txt"), " 2 \n 1.000000000000000e+00 2.000000000000000e+00");
    EXPECT_EQ(OrvMatrixDoubleDiagonal("d.txt"), d);
    OrvMatrixDoubleDiagonal(3, {1, 2, 3}).Save(binaryFile, "d.bin");
    EXPECT_EQ(readFile("d.bin").size(), 4 + 24);
    EXPECT_EQ(readFile("d.bin").substr(0, 12), "\3\0\0\0\0\0\0\0\0\0\xF0\x3F"s);

    OrvMatrixDoubleDiagonal loaded(5);
    const int number = loaded.objectNumber();
    Load(&loaded, binaryFile, "d.bin");
    EXPECT_THAT(valuesOf(loaded), ElementsAre(1, 2, 3));
    Load(&loaded, "d.txt");
    EXPECT_EQ(loaded, d);
    EXPECT_EQ(loaded.objectNumber(), number);
    EXPECT_EQ(OrvMatrixDoubleDiagonal(binaryFile, "d.bin"), OrvMatrixDoubleDiagonal(3, {1, 2, 3}));

    writeFile("none.txt", " 0 ");
    Load(&loaded, "none.txt");
    EXPECT_EQ(loaded.numRows(), 0);
    writeFile("none.bin", "\xFF\xFF\xFF\xFF"s);
    Load(&d, binaryFile, "none.bin");
    EXPECT_EQ(d.numRows(), 0);
}

TEST_F(DiagonalFile, BadFilesAreFatalAndAbsurdSizesAllocateNothing) {
    const std::string text = "OrvMatrixDoubleDiagonal class\n";
    writeFile("short.txt", " 3 \n 1 2");
    writeFile("bad.txt", " 2 \n 1 x");
    writeFile("zero.txt", " 0 ");
    writeFile("huge.bin", "\xFF\xFF\xFF\x7F\0\0\0\0\0\0\xF0\x3F"s);
    writeFile("torn.bin", "\2\0"s);
    expectFatal({
        {[] { OrvMatrixDoubleDiagonal("absent"); },
         text + "\nCan't open FILE\nabsent\nFunction: Constructor"},
        {[] { OrvMatrixDoubleDiagonal(binaryFile, "absent"); },
         text + "\nCan't open FILE\nabsent\nConstructor: FILE"},
        {[] { OrvMatrixDoubleDiagonal("short.txt"); },
         text + "\nCan't read FILE\nshort.txt\nConstructor: FILE"},
        {[] { OrvMatrixDoubleDiagonal("zero.txt"); },
         text + "\nDimension check failure\n\nConstructor: FILE"},
        {[&] { Load(&d, "bad.txt"); }, text + "\nCan't read FILE\nbad.txt\nFunction: Load"},
        {[&] { Load(&d, binaryFile, "huge.bin"); },
         text + "\nCan't read FILE\nhuge.bin\nFunction: Load"},
        {[&] { Load(&d, binaryFile, "torn.bin"); },
         text + "\nCan't read FILE\ntorn.bin\nFunction: Load"},
        {[&] { d.Save("no/such/folder"); },
         text + "\nCan't open FILE\nno/such/folder\nFunction: Save"},
    });
    EXPECT_THAT(valuesOf(d), ElementsAre(1, 2));
}

TEST_F(DiagonalFile, PrintShowsEveryElement) {
    const std::string printed = printedBy([&] { d.Print(); });
    EXPECT_EQ(printed, support::replaced("\nOrvMatrixDoubleDiagonal No.#\nrows 2 columns 2\n"
                                         "   1    1.00000000000000e+00\n"
                                         "   2    2.00000000000000e+00\n",
                                         "#", std::to_string(d.objectNumber())));
}

TEST_F(DiagonalFile, TheFloatTwinSaturatesAndWritesItsOwnLayouts) {
    const OrvMatrixDiagonal f(3, {1, 1e39, -2});
    EXPECT_THAT(valuesOf(f), ElementsAre(1, std::numeric_limits<float>::max(), -2));
    f.Save("f.txt");
    EXPECT_EQ(readFile("f.txt"), " 3 \n   1.0000000e+00   3.4028235e+38  -2.0000000e+00");
    EXPECT_EQ(OrvMatrixDiagonal("f.txt"), f);
    f.Save(binaryFile, "f.bin");
    EXPECT_EQ(readFile("f.bin").size(), 4 + 12);
    EXPECT_EQ(OrvMatrixDiagonal(binaryFile, "f.bin"), f);
    EXPECT_EQ(f.NormEstimate(), 3 * double(std::numeric_limits<float>::max()));
}

}  // namespace
}  // namespace numlib
