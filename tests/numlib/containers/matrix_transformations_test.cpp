// Balancing, equilibration, Hessenberg form, grids and distances of dense matrices.
#include "numlib/containers/matrix_transformations.h"

#include <cmath>
#include <random>

#include "numlib/both_precisions.h"
#include "numlib/factored/gauss.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class T>
class Transformations : public testing::Test {};
TYPED_TEST_SUITE(Transformations, ElementTypes);

template <class T>
DenseMatrix<T> randomMatrix(int n, unsigned seed) {
    std::minstd_rand generator(seed);
    DenseMatrix<T> A(n, n);
    for (T& a : A.elements()) {
        a = static_cast<T>(std::uniform_real_distribution(-1.0, 1.0)(generator) *
                           std::pow(10.0, std::uniform_int_distribution(-4, 4)(generator)));
    }
    return A;
}

template <class T>
double trace(const DenseMatrix<T>& A) {
    double sum = 0;
    for (int i = 1; i <= A.numRows(); ++i) sum += A(i, i);
    return sum;
}

TYPED_TEST(Transformations, BalanceScalesBySimilarity) {
    using Mat = MatrixOf<TypeParam>;
    using Vec = VectorOf<TypeParam>;
    Mat A(2, 2, {1, 100, 0.01, 1});
    Vec rowScale;
    Vec columnScale;
    A.Balance(&rowScale, &columnScale);
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 0.78125, TypeParam(1.28), 1));
    EXPECT_THAT(valuesOf(rowScale), ElementsAre(0.0078125, 1));
    EXPECT_THAT(valuesOf(columnScale), ElementsAre(128, 1));

    // A row or column without off-diagonal elements is left alone, and the sweeps end.
    for (const Mat& B : {Mat(3, 3, {1, 1, 0, 0, 1, 0, 1, 8, 1}), Mat(2, 2, {3, 0, 0, 5})}) {
        Mat C = B;
        C.Balance(&rowScale, &columnScale);
        EXPECT_EQ(C, B);
        EXPECT_TRUE(rowScale == 1.0 && columnScale == 1.0);
    }

    // Sums that are not numbers leave their row and column alone, instead of sweeping forever.
    for (const TypeParam bad : {std::numeric_limits<TypeParam>::quiet_NaN(),
                                std::numeric_limits<TypeParam>::infinity()}) {
        Mat C(2, 2, {1, 1, 0, 1});
        C(2, 1) = bad;
        C.Balance(&rowScale, &columnScale);
        EXPECT_TRUE(rowScale == 1.0 && columnScale == 1.0);
    }

    const Mat original = randomMatrix<TypeParam>(8, 3);
    Mat balanced = original;
    balanced.Balance(&rowScale, &columnScale);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(rowScale[i] * columnScale[i], 1);
        for (int j = 1; j <= 8; ++j) {
            EXPECT_EQ(balanced(i, j), rowScale[i] * original(i, j) * columnScale[j]);
        }
    }
    EXPECT_LT(balanced.Norm1(), original.Norm1());
}

TYPED_TEST(Transformations, HessenbergFormIsSimilar) {
    using Mat = MatrixOf<TypeParam>;
    Mat two(2, 2, {1, 2, 3, 4});
    HessenbergByElimination(&two);
    EXPECT_THAT(valuesOf(two), ElementsAre(1, 2, 3, 4));
    Mat three(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
    HessenbergByElimination(&three);
    EXPECT_EQ(three(3, 1), 0);

    const Mat A = randomMatrix<TypeParam>(7, 11);
    Mat H = A;
    HessenbergByElimination(&H);
    for (int i = 3; i <= 7; ++i) {
        for (int j = 1; j <= i - 2; ++j) EXPECT_EQ(H(i, j), 0);
    }
    const double scale = A.NormF();
    EXPECT_NEAR(trace(H), trace(A), 100 * epsilonOf<TypeParam> * scale);
    const double det = GaussOf<TypeParam>(A).Determinant();
    EXPECT_NEAR(GaussOf<TypeParam>(H).Determinant() / det, 1, 1e4 * epsilonOf<TypeParam>);
}

TYPED_TEST(Transformations, GridsAndDistances) {
    using Mat = MatrixOf<TypeParam>;
    using Vec = VectorOf<TypeParam>;
    Mat X;
    GetPointsInMultiGrid(OrvVectorInt{2, 3}, Vec{0, 0}, Vec{1, 2}, &X);
    EXPECT_THAT(valuesOf(X), ElementsAre(0, 0, 1, 0, 0, 1, 1, 1, 0, 2, 1, 2));

    const Mat P(3, 2, {0, 0, 10, 0, 0, 10});
    TypeParam distance = 0;
    int nearest = 0;
    GetNewPointMinimumDistanceFromExistingPoints(Vec{9, 1}, P, &distance, &nearest);
    EXPECT_NEAR(distance, std::sqrt(2.0), 4 * epsilonOf<TypeParam>);
    EXPECT_EQ(nearest, 2);

    Vec distances;
    OrvVectorInt order;
    OrvVectorInt nearestRows;
    GetNewPointsMinimumDistanceFromExistingPoints(Mat(2, 2, {3, 14, 0, 11}), P, &distances, &order,
                                                  &nearestRows);
    EXPECT_THAT(valuesOf(distances), ElementsAre(5, 1));
    EXPECT_THAT(valuesOf(order), ElementsAre(2, 1));
    EXPECT_THAT(valuesOf(nearestRows), ElementsAre(3, 3));
    GetNewPointsMinimumDistanceFromExistingPoints(Mat(), P, &distances, &order, &nearestRows);
    EXPECT_EQ(distances.Size(), 2);  // nothing to do

    int i = 0;
    int j = 0;
    EXPECT_NEAR(MaximumDistanceBetweenRows(P, &i, &j), std::sqrt(200.0), 1e-5);
    EXPECT_EQ(std::pair(i, j), std::pair(2, 3));
    EXPECT_EQ(MaximumDistanceBetweenRows(Mat(1, 2), &i, &j), 0);
    EXPECT_EQ(std::pair(i, j), std::pair(1, 1));
}

TYPED_TEST(Transformations, FatalErrors) {
    using Mat = MatrixOf<TypeParam>;
    using Vec = VectorOf<TypeParam>;
    const std::string text = MatrixTraits<TypeParam>::classText;
    const std::string square =
        "numRows != numColumns " + text + reason::indexOutOfRange + kind::function;
    const std::string dimension = reason::dimensionCheck + std::string(kind::function);
    const std::string grid = std::same_as<TypeParam, float> ? dimension : text + dimension;
    Mat wide(2, 3);
    Mat X;
    Vec a;
    Vec b;
    TypeParam d = 0;
    expectFatal({{[&] { wide.Balance(&a, &b); }, square + "Balance"},
                 {[&] { HessenbergByElimination(&wide); }, square + "HessenbergByElimination"},
                 {[&] {
                      GetPointsInMultiGrid(OrvVectorInt{2, 1}, Vec{0, 0}, Vec{1, 1}, &X);
                  },
                  "The number of points for each axis must be greater than 1"},
                 {[&] {
                      GetPointsInMultiGrid(OrvVectorInt{2, 2}, Vec{0}, Vec{1, 1}, &X);
                  },
                  grid + "GetPointsInMultiGrid"},
                 // 65536 x 65537 points overflow an int: too large, not a wrong grid.
                 {[&] {
                      GetPointsInMultiGrid(OrvVectorInt{65536, 65537}, Vec{0, 0}, Vec{1, 1}, &X);
                  },
                  grid + "GetPointsInMultiGrid"},
                 {[&] { GetNewPointMinimumDistanceFromExistingPoints(Vec{1}, wide, &d); },
                  text + dimension + "GetNewPointMinimumDistanceFromExistingPoints"},
                 {[&] {
                      GetNewPointsMinimumDistanceFromExistingPoints(Mat(1, 1), wide, &a, nullptr,
                                                                    nullptr);
                  },
                  text + dimension + "GetNewPointsMinimumDistanceFromExistingPoints"}});
    EXPECT_EQ(X.numRows(), 0);
}

TEST(Transformations, EquilibrateBringsSumsNearOne) {
    const TrappedFaults trapped;
    // Row sums 2, 0.5, 3, 0.3 and 0 get the factors 1, 1, 1/2, 2 and 2^1000.
    OrvMatrixDouble A(5, 5);
    A(1, 1) = 2;
    A(2, 2) = 0.5;
    A(3, 3) = 3;
    A(4, 4) = 0.3;
    OrvVectorDouble rowScale;
    OrvVectorDouble columnScale;
    A.Equilibrate(&rowScale, &columnScale);
    EXPECT_THAT(valuesOf(rowScale), ElementsAre(1, 1, 0.5, 2, std::ldexp(1.0, 1000)));
    EXPECT_THAT(valuesOf(columnScale), ElementsAre(1, 1, 1, 1, std::ldexp(1.0, 1000)));
    EXPECT_THAT(valuesOf(A.GetDiagonal(0)), ElementsAre(2, 0.5, 1.5, 0.6, 0));

    // A sum that is a power of 2 below 0.5 is brought to 0.5 (0.25 times 2, 0.125 times 4); one
    // that is not a number leaves its row alone.
    OrvMatrixDouble C(3, 3);
    C(1, 1) = 0.25;
    C(2, 2) = 0.125;
    C(3, 3) = std::nan("");
    {
        const records::MaskedFloatingPointFaults masked;
        C.Equilibrate(&rowScale, &columnScale);
    }
    EXPECT_THAT(valuesOf(rowScale), ElementsAre(2, 4, 1));
    EXPECT_THAT(valuesOf(columnScale), ElementsAre(1, 1, 1));

    OrvMatrixDouble B = OrvMatrixDouble(2, 2, {1e-300, 3e10, 7, 1});
    B.Equilibrate(&rowScale, &columnScale);
    OrvVectorDouble sums;
    B.GetRowsNorm1(&sums);
    EXPECT_GE(sums.Min(), 0.25);
    B.GetColumnsNorm1(&sums);
    EXPECT_GE(sums.Min(), 0.5);
    EXPECT_LE(sums.Max(), 2);
}

}  // namespace
}  // namespace numlib
