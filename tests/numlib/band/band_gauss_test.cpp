// The band Gauss factorization: its stores, its solves against the dense Gauss and LAPACK, and
// its life cycle.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numlib/band/band_checks.h"
#include "numlib/band/band_gauss.h"
#include "numlib/factored/gauss.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"
#include "support/band_lapack.h"

namespace numlib {
namespace {

using Band = OrvMatrixDoubleBand;
using BandGaussD = OrvFactoredDoubleBandGauss;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;

const std::string gaussClass = "OrvFactoredDoubleBandGauss class\n";

template <class T>
RealVector<T> randomVector(int n, unsigned seed) {
    std::minstd_rand generator(seed);
    RealVector<T> b(n);
    for (T& x : b.elements())
        x = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
    return b;
}

/// LAPACK's solution of A x = b.
template <class T>
std::vector<T> lapackSolution(const BandMatrix<T>& A, const RealVector<T>& b) {
    const int n = A.numRows();
    const int kl = A.lowerBand();
    const int ku = A.upperBand();
    const int ldab = 2 * kl + ku + 1;
    std::vector<T> ab(static_cast<std::size_t>(ldab) * n);
    for (int i = 1; i <= n; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            ab[kl + ku + i - j + (j - 1) * ldab] = A(i, j);
        }
    }
    std::vector<T> x(b.elements().begin(), b.elements().end());
    std::vector<int> pivots(n);
    const int columns = 1;
    int info = 0;
    const records::MaskedFloatingPointFaults masked;
    support::gbsv(&n, &kl, &ku, &columns, ab.data(), &ldab, pivots.data(), x.data(), &n, &info);
    EXPECT_EQ(info, 0);
    return x;
}

struct Shape {
    int n;
    int lower;
    int upper;
};

// Diagonal, triangular, transposed, wider than the order, and wide bands.
const Shape shapes[] = {{1, 0, 0},    {7, 0, 0},   {7, 3, 0},    {7, 0, 2},  {6, 2, 1},
                        {4, 1, 3},    {5, 9, 9},   {20, 2, 2},   {50, 5, 3}, {60, 3, 7},
                        {40, 10, 10}, {200, 5, 5}, {300, 50, 50}};

template <class T>
class BandSolves : public testing::Test {};
using Precisions = testing::Types<double, float>;
TYPED_TEST_SUITE(BandSolves, Precisions);

/// The largest difference between two solutions, in units of eps cond ||exact||.
template <class T>
double errorInUnits(std::span<const T> x, const OrvVectorDouble& exact, double condition) {
    double largest = 0;
    for (int i = 1; i <= exact.Size(); ++i)
        largest = std::max(largest, std::abs(x[i - 1] - exact(i)));
    return largest / (std::numeric_limits<T>::epsilon() * condition * exact.NormI());
}

/// Each solution is held to the exact one, from the same elements in double precision, within a
/// few units of the bound eps cond ||x||, as are the dense Gauss and LAPACK of the same type.
TYPED_TEST(BandSolves, AgreeWithTheDenseGaussAndLapack) {
    using T = TypeParam;
    for (const Shape shape : shapes) {
        const BandMatrix<T> A = randomBand<T>(shape.n, shape.lower, shape.upper, shape.n + 7);
        const RealVector<T> b = randomVector<T>(shape.n, shape.n);
        OrvMatrixDouble exactMatrix(shape.n, shape.n);
        OrvVectorDouble exactB(shape.n);
        for (int i = 1; i <= shape.n; ++i) {
            exactB(i) = b(i);
            for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) exactMatrix(i, j) = A(i, j);
        }
        OrvFactoredDoubleGauss exactGauss(exactMatrix);
        const double condition = exactGauss.ConditionNumber();
        OrvVectorDouble exact;
        OrvVectorDouble exactTransposed;
        Solve(exactGauss, exactB, &exact);
        TransposeSolve(exactGauss, exactB, &exactTransposed);

        FactoredGauss<T> denseGauss(dense(A));
        RealVector<T> x;
        Solve(denseGauss, b, &x);
        EXPECT_LE(errorInUnits<T>(x.elements(), exact, condition), 4) << shape.n;
        EXPECT_LE(errorInUnits<T>(lapackSolution(A, b), exact, condition), 4) << shape.n;
        BandGauss<T> F(A);
        Solve(&F, b, &x);
        EXPECT_LE(errorInUnits<T>(x.elements(), exact, condition), 4) << shape.n;
        TransposeSolve(&F, b, &x);
        EXPECT_LE(errorInUnits<T>(x.elements(), exactTransposed, condition), 4) << shape.n;
    }
}

TYPED_TEST(BandSolves, MatrixRightHandSidesGoColumnByColumn) {
    using T = TypeParam;
    const BandMatrix<T> A = randomBand<T>(12, 2, 3, 4);
    DenseMatrix<T> B(12, 3);
    for (int j = 1; j <= 3; ++j) B.SetColumn(j, randomVector<T>(12, j));
    BandGauss<T> F(A);
    DenseMatrix<T> X;
    Solve(&F, B, &X);
    const DenseMatrix<T> residual = dense(A) * X - B;
    for (const T r : residual.elements())
        EXPECT_LE(std::abs(r), 200 * std::numeric_limits<T>::epsilon());
    TransposeSolve(&F, &B);
    const DenseMatrix<T> transposedResidual = dense(A) % B;
    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= 12; ++i) {
            EXPECT_NEAR(transposedResidual(i, j), randomVector<T>(12, j)(i),
                        200 * std::numeric_limits<T>::epsilon());
        }
    }
}

/// A sparse matrix with the elements of a random band matrix, and one more far below.
template <class T>
SparseMatrix<T> sparseBand(int n, int lower, int upper, unsigned seed) {
    const BandMatrix<T> A = randomBand<T>(n, lower, upper, seed);
    SparseMatrix<T> S(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) S(i, j) = A(i, j);
    }
    return S;
}

TYPED_TEST(BandSolves, SparseMatricesGiveTheirBands) {
    using T = TypeParam;
    SparseMatrix<T> S = sparseBand<T>(9, 3, 1, 2);
    S(9, 2) = 0.5F;  // the lower band grows to 7
    const BandMatrix<T> A(S);
    EXPECT_EQ(A.lowerBand(), 7);
    EXPECT_EQ(A.upperBand(), 1);
    EXPECT_EQ(A(9, 2), 0.5F);
    BandGauss<T> F(S);
    EXPECT_TRUE(F.isTransposed());
    const RealVector<T> b = randomVector<T>(9, 3);
    RealVector<T> x;
    Solve(&F, b, &x);
    RealVector<T> r;
    Product(A, x, &r);
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(r(i), b(i), 1000 * std::numeric_limits<T>::epsilon());
    BandGauss<T> G;
    ReplaceOrvMatrixWithOrvFactored(&S, &G);
    EXPECT_EQ(S.numRows(), 0);
    TransposeSolve(&G, b, &x);
    TProduct(A, x, &r);
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(r(i), b(i), 1000 * std::numeric_limits<T>::epsilon());
    EXPECT_THAT(fatalText([] { BandMatrix<T>{SparseMatrix<T>(3, 4)}; }),
                testing::EndsWith("Dimension check failure\n\nFunction: Initialize"));
}

TEST(FloatBandMatrix, CopyFromSparseKeepsTheBand) {
    OrvMatrixBand A(4, 4, 1, 1);
    A.SetDiagonal(0, 3.0);
    OrvMatrixSparse S(4, 4);
    S(2, 3) = 5;
    A.CopyFromSparse(S);
    EXPECT_EQ(A(2, 3), 5);
    EXPECT_EQ(A(2, 2), 3);
    S(4, 1) = 1;
    EXPECT_EQ(fatalText([&] { A.CopyFromSparse(S); }),
              "OrvMatrixBand class\n" + std::string(reason::dimensionCheck) + kind::op + "()");
}

TEST(BandGauss, StoresTheNarrowerSideForElimination) {
    const BandGaussD transposed(6, 6, 2, 1);
    EXPECT_TRUE(transposed.isTransposed());
    EXPECT_EQ(transposed.lowerBand(), 1);
    EXPECT_EQ(transposed.upperBand(), 2);
    EXPECT_EQ(transposed.fillWidth(), 3);
    const BandGaussD wide(4, 4, 1, 3);
    EXPECT_EQ(wide.fillWidth(), 3);
    const BandGaussD lower(5, 5, 2, 0);
    EXPECT_FALSE(lower.isTransposed());
    EXPECT_EQ(lower.fillWidth(), 0);
    const BandGaussD negative(5, 5, -3, -1);
    EXPECT_EQ(negative.lowerBand() + negative.upperBand(), 0);
    EXPECT_EQ(BandGaussD(Band()).numRows(), 0);
}

TEST(BandGauss, EveryMultiplierIsStored) {
    // The pivot row has nothing right of the diagonal, yet the multiplier must reach the solve.
    Band A(2, 2, 1, 1);
    A(1, 1) = 2;
    A(2, 1) = 1;
    A(2, 2) = 1;
    BandGaussD F(A);
    Vector b{2, 2};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 1));
}

TEST(BandGauss, ReInitializeCutsTheBandsBeforeChoosingTheStore) {
    BandGaussD F(4, 4, 1, 1);
    F.ReInitialize(4, 4, 3, -1);
    EXPECT_FALSE(F.isTransposed());
    EXPECT_EQ(F.lowerBand(), 3);
    EXPECT_EQ(F.upperBand(), 0);
    F(1, 1) = 2;
    F(2, 2) = 4;
    F(3, 3) = 1;
    F(4, 4) = 1;
    F(4, 1) = 1;
    Vector b{2, 4, 1, 2};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), testing::ElementsAre(1, 1, 1, 1));

    BandGaussD G(3, 3, 1, 1);
    G(1, 2) = 5;
    G = *&G;
    EXPECT_EQ(G(1, 2), 5);
}

TEST(BandGauss, AccessChecksTheRowAndRefusesTheFactors) {
    BandGaussD F(4, 4, 1, 1);
    const std::string outside = gaussClass + reason::dimensionCheck + kind::op + "()";
    expectFatal(
        {{[&] { F(1, 3); }, outside}, {[&] { F(0, 1); }, outside}, {[&] { F(5, 4); }, outside}});
    BandGaussD T(4, 4, 2, 1);
    T(3, 1) = 1;
    EXPECT_EQ(fatalText([&] { T(1, 3); }), outside);
    F.SetDiagonal(0, 1.0);
    Vector b{1, 2, 3, 4};
    Solve(&F, &b);
    const std::string destroyed = gaussClass + "OrvMatrix Destroyed";
    expectFatal({{[&] { F(1, 1); }, destroyed},
                 {[&] { F.SetDiagonal(0, 1.0); }, destroyed},
                 {[&] { BandGaussD copy(F); }, "\n" + gaussClass +
                                                   "Copy-Initilaizer constructor can not be used "
                                                   "\nwith factored matrix"},
                 {[&] { Solve(&F, Vector(3), &b); },
                  gaussClass + reason::dimensionCheck + kind::function + "Solve"}});
    F.ReInitialize(4, 4, 1, 1);
    F(1, 1) = 3;
    EXPECT_EQ(F(1, 1), 3);
}

TEST(BandGauss, SetDiagonalWritesDiagonalsOfTheMatrix) {
    BandGaussD F(5, 5, 2, 1);  // stored transposed
    F.SetDiagonal(-2, Vector{1, 2, 3});
    F.SetDiagonal(0, 1.0);
    F.SetDiagonal(1, 0.5);
    EXPECT_EQ(F(5, 3), 3);
    EXPECT_EQ(F(4, 5), 0.5);
    EXPECT_EQ(fatalText([&] { F.SetDiagonal(2, 1.0); }),
              gaussClass + reason::dimensionCheck + kind::function + "SetDiagonal");
}

TEST(BandGauss, ZeroPivotsGiveZerosAndNotes) {
    // Column 2 is zero on and below the diagonal.
    BandGaussD F(3, 3, 1, 1);
    F(1, 1) = 1;
    F(1, 2) = 1;
    F(2, 3) = 1;
    F(3, 3) = 1;
    Vector b{1, 1, 1};
    const std::string printed = printedBy([&] { Solve(&F, &b); });
    EXPECT_THAT(printed, testing::HasSubstr("\nSingular matrix"));
    EXPECT_EQ(b(2), 0);

    BandGaussD D(2, 2, 0, 0);
    D(1, 1) = 2;
    Vector c{4, 1};
    EXPECT_THAT(printedBy([&] { Solve(&D, &c); }),
                testing::HasSubstr("\nSingular matrix and incompatible system"));
    EXPECT_THAT(valuesOf(c), testing::ElementsAre(2, 0));
}

TEST(BandGauss, ASecondSolveReusesTheFactors) {
    const Band A = randomBand<double>(30, 3, 2, 11);
    BandGaussD F(A);
    Vector x = randomVector<double>(30, 1);
    Solve(&F, &x);
    EXPECT_TRUE(F.isFactored());
    Vector y = randomVector<double>(30, 2);
    Solve(&F, &y);
    Vector r;
    Product(A, y, &r);
    r -= randomVector<double>(30, 2);
    EXPECT_LE(r.NormI(), 1e-13);
}

/// Rows are exchanged only when 0.9 times the scaled candidate exceeds the scaled diagonal; of
/// equal candidates the first wins. The factors show which row became the pivot.
TEST(BandGauss, ExchangesRowsOnlyBeyondTheThreshold) {
    const auto factorsOf = [](double a11, double a31) {
        BandGaussD F(3, 3, 2, 2);
        const double rows[3][3] = {{a11, 1, 0}, {1, 0.5, 0}, {a31, 0, 1}};
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) F(i, j) = rows[i - 1][j - 1];
        }
        Vector b{1, 1, 1};
        Solve(&F, &b);
        const std::string printed = printedBy([&] { F.PrintObject(); });
        return printed.substr(printed.find("factored\n") + 9, 40);
    };
    // 0.9 x 1 equals the scaled diagonal 0.9: no exchange, row 1 stays the pivot.
    EXPECT_EQ(factorsOf(0.9, 0), "   9.0000e-01   1.0000e+00   0.0000e+00\n");
    // Rows 2 and 3 tie at 1: the first of them, row 2, becomes the pivot.
    EXPECT_EQ(factorsOf(0.8, 1), "   1.0000e+00   5.0000e-01   0.0000e+00\n");
}

TEST(BandGauss, PrintShowsTheStore) {
    BandGaussD F(2, 2, 1, 0);
    F(1, 1) = 1;
    EXPECT_THAT(printedBy([&] { F.PrintObject(); }),
                testing::EndsWith(
                    "\nrows 2 columns 2\nlowerBand 1 upperBand 0\n   1.0000e+00      .      \n"
                    "   0.0000e+00   0.0000e+00\n"));
}

/// A multiplier beyond the float range saturates; so does a quotient by a pivot in the solves.
TEST(FloatBandGauss, MultipliersAndQuotientsSaturate) {
    const TrappedFaults trapped;
    // The scaled pivot search keeps row 1, whose scaled diagonal is 1 against 3e-29 for row 2.
    OrvFactoredBandGauss F(2, 2, 1, 1);
    F(1, 1) = 1e-30F;
    F(1, 2) = 1e-30F;
    F(2, 1) = 1e10F;
    F(2, 2) = 3e38F;
    OrvVector b{0, 1};
    Solve(&F, &b);
    EXPECT_THAT(printedBy([&] { F.PrintObject(); }),
                testing::EndsWith("\n   1.0000e-30   1.0000e-30\n   3.4028e+38   3.0000e+38\n"));
    OrvFactoredBandGauss D(1, 1, 0, 0);
    D(1, 1) = 1e-30F;
    OrvVector c{1e10F};
    Solve(&D, &c);
    EXPECT_EQ(c(1), std::numeric_limits<float>::max());
}

TEST(FloatBandGauss, DiagonalsCountInTheStoreUpToTheFillWidth) {
    OrvFactoredBandGauss F(4, 4, 2, 1);  // stored transposed: lower 1, upper 2, fill 3
    EXPECT_TRUE(F.isTransposed());
    F.SetDiagonal(3, 1.0);  // fill-in room of the store, refused in double precision
    F.SetDiagonal(-1, 2.0);
    EXPECT_EQ(F(1, 2), 2);  // diagonal -1 of the store is diagonal 1 of A
    EXPECT_EQ(F(2, 1), 0);
    OrvFactoredDoubleBandGauss G(4, 4, 2, 1);
    EXPECT_THAT(fatalText([&] { G.SetDiagonal(3, 1.0); }), testing::EndsWith("SetDiagonal"));
    EXPECT_EQ(fatalText([&] { F.SetDiagonal(-2, 1.0); }), "OrvFactoredBandGauss class\n" +
                                                              std::string(reason::dimensionCheck) +
                                                              kind::function + "SetDiagonal");
}

}  // namespace
}  // namespace numlib
