// The dense factorizations: their life cycle, Gauss, QR and LQ, in both precisions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "both_precisions.h"
#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Zero further than `halfWidth` from the diagonal.
template <class T = double>
MatrixOf<T> randomMatrix(int rows, int columns, int halfWidth = 1000) {
    std::minstd_rand generator(rows + 1000 * columns);
    MatrixOf<T> A(rows, columns);
    for (int i = 1; i <= rows; ++i) {
        for (int j = std::max(1, i - halfWidth); j <= std::min(columns, i + halfWidth); ++j) {
            A(i, j) = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
        }
    }
    return A;
}

template <class T = double>
VectorOf<T> randomVector(int n) {
    return randomMatrix<T>(n, 2).GetColumn(2);
}

template <class T = double>
MatrixOf<T> identity(int n) {
    MatrixOf<T> I(n, n);
    I.SetDiagonal(0, 1.0);
    return I;
}

template <class Matrix>
Matrix transposedCopy(Matrix A) {
    Transpose(&A);
    return A;
}

/// Agrees with `expected` to `units` of the precision of its elements.
template <class Container>
auto near(const Container& expected, double units = 450) {
    const double tolerance = units * epsilonOf<typename Container::Element>;
    return testing::Pointwise(testing::DoubleNear(tolerance), valuesOf(expected));
}

template <class T>
std::string error(const std::string& why, const std::string& label,
                  const std::string& where = kind::function) {
    return Precision<T>::factoredText + why + where + label;
}

/// The largest value of a result of T: a condition number that stands for infinity.
template <class T>
constexpr T big = static_cast<T>(std::same_as<T, float> ? largestFloat : orvBig);

template <class Factorization>
class SquareSystems : public testing::Test {};
using Factorizations = testing::Types<OrvFactoredDoubleGauss, OrvFactoredDoubleGaussKeep,
                                      OrvFactoredDoubleQR, OrvFactoredDoubleLQ, OrvFactoredGauss,
                                      OrvFactoredGaussKeep, OrvFactoredQR, OrvFactoredLQ>;
TYPED_TEST_SUITE(SquareSystems, Factorizations);

TYPED_TEST(SquareSystems, ResidualsAreOfTheOrderOfRounding) {
    using Matrix = typename TypeParam::Matrix;
    using Vector = typename TypeParam::Vector;
    using T = typename Matrix::Element;
    for (const int n : {1, 2, 7, 8, 9, 17, 24, 57, 104}) {
        for (const int halfWidth : {2, n}) {
            const Matrix A = randomMatrix<T>(n, n, halfWidth);
            const Vector b = randomVector<T>(n);
            TypeParam F(A);
            Vector x;
            Solve(&F, b, &x);
            EXPECT_LE((A * x - b).NormI(), 4 * n * epsilonOf<T> * x.NormI()) << n;
            TransposeSolve(&F, b, &x);
            EXPECT_LE((A % x - b).NormI(), 4 * n * epsilonOf<T> * x.NormI()) << n;
        }
    }
}

TYPED_TEST(SquareSystems, SubstitutionsSumInDouble) {
    using Matrix = typename TypeParam::Matrix;
    using Vector = typename TypeParam::Vector;
    using T = typename Matrix::Element;
    // Triangles that factorize exactly (QR and LQ: the upper ones and the lower ones). One unknown
    // is the sum of 2^-5, 2^19 and -2^19, where a float sum would give 0.
    const double m = 524288;
    const Vector first{0.03125, 1, 1};
    const Vector last{1, 1, 0.03125};
    struct Case {
        Matrix A;
        Orientation orientation;
        const Vector& b;
        bool upper;
    };
    const Case cases[] = {
        {Matrix(3, 3, {1, m, -m, 0, 1, 0, 0, 0, 1}), Orientation::plain, first, true},
        {Matrix(3, 3, {1, 0, 0, m, 1, 0, -m, 0, 1}), Orientation::transposed, first, false},
        {Matrix(3, 3, {1, 0, m, 0, 1, -m, 0, 0, 1}), Orientation::transposed, last, true},
        {Matrix(3, 3, {1, 0, 0, 0, 1, 0, m, -m, 1}), Orientation::plain, last, false}};
    for (const auto& [A, orientation, b, upper] : cases) {
        if (upper ? std::same_as<TypeParam, LQOf<T>> : std::same_as<TypeParam, QROf<T>>) continue;
        TypeParam F(A);
        Vector x;
        F.solve(MatrixUse::consume, orientation, b, &x);
        EXPECT_THAT(valuesOf(x), ElementsAre(b[1], b[2], b[3]));
    }
}

TYPED_TEST(SquareSystems, DeterminantInverseAndCondition) {
    using Matrix = typename TypeParam::Matrix;
    using T = typename Matrix::Element;
    const Matrix A(3, 3, {0, 2, 1, 1, 1, 0, 3, 0, 1});
    TypeParam F(A);
    EXPECT_NEAR(F.Determinant(), -5, 50 * epsilonOf<T>);
    EXPECT_THAT(valuesOf(A * F.Inverse()), near(identity<T>(3), 50));
    Matrix X = transposedCopy(A);
    TransposeSolve(F, &X);
    EXPECT_THAT(valuesOf(X), near(identity<T>(3), 50));

    EXPECT_NEAR(TypeParam(identity<T>(4)).ConditionNumber(), 1, epsilonOf<T>);
    EXPECT_EQ(TypeParam(1, 1, {-3}).Determinant(), -3);
    EXPECT_EQ(TypeParam(identity<T>(3)).Determinant(), 1);
    // The exact condition number in the 1-norm is (2 + 1e-2)^2 / 1e-2.
    EXPECT_NEAR(std::log10(TypeParam(2, 2, {1, 1, 1, 1.01}).ConditionNumber()), 2.6, 0.35);
    EXPECT_EQ(TypeParam(2, 2, {1, 2, 2, 4}).ConditionNumber(), big<T>);

    const TrappedFaults trapped;
    EXPECT_EQ(TypeParam(2, 2, {1e200, 0, 0, 1e-200}).ConditionNumber(), big<T>);
    // The estimate passes the largest value, which it then takes; the determinant saturates.
    const double tiny = std::numeric_limits<T>::min() * 1e3;
    EXPECT_EQ(TypeParam(2, 2, {tiny, 1, 0, tiny}).ConditionNumber(), big<T>);
    const T huge = std::numeric_limits<T>::max() / 2;
    EXPECT_EQ(TypeParam(3, 3, {huge, 0, 0, 0, huge, 0, 0, 0, huge}).Determinant(),
              std::numeric_limits<T>::max());
}

template <class T>
class GaussAndCrout : public testing::Test {};
TYPED_TEST_SUITE(GaussAndCrout, ElementTypes, ElementTypeNames);

TYPED_TEST(GaussAndCrout, ARowOfUBeyondTheRangeOverItsPivot) {
    using T = TypeParam;
    // Row 1 of U over its pivot, tiny / huge, lies beyond the range of T: Crout keeps it whole.
    const double tiny = std::same_as<T, float> ? 1e-20 : 1e-300;
    const double huge = std::same_as<T, float> ? 1e19 : 1e10;
    const MatrixOf<T> A(3, 3, {tiny, huge, huge, 0, 1, 0, 0, 0, 2});
    const TrappedFaults trapped;
    const auto check = [&](auto F) {
        VectorOf<T> x;
        Solve(F, VectorOf<T>{huge, 1, 0}, &x);
        EXPECT_THAT(valuesOf(x), ElementsAre(0, 1, 0));
        TransposeSolve(F, VectorOf<T>{tiny, huge, huge}, &x);
        EXPECT_THAT(valuesOf(x), ElementsAre(1, 0, 0));
        EXPECT_EQ(F.Determinant(), static_cast<T>(2 * tiny));
    };
    check(GaussOf<T>(A));
    check(CroutOf<T>(A));
}

TYPED_TEST(GaussAndCrout, AMultiplierBeyondTheRangeTakesAnotherPivot) {
    using T = TypeParam;
    // The scaled choice, row 1, would give the multiplier 1e40 (float) or 1e309 (double). The one
    // left, 1e-40 or 1e-309, is subnormal and so holds 16 or 46 bits.
    const bool single = std::same_as<T, float>;
    const double small = single ? 1e-20 : 1e-155;
    const double large = single ? 1e20 : 1e154;
    const MatrixOf<T> A(2, 2, {small, small, large, 2 * large});
    const VectorOf<T> b{2 * small, 3 * large};
    const TrappedFaults trapped;
    const auto solution = [&](auto F) {
        VectorOf<T> x;
        Solve(&F, b, &x);
        return valuesOf(x);
    };
    const auto ones = testing::Pointwise(testing::DoubleNear(single ? 1e-4 : 1e-12), {1, 1});
    EXPECT_THAT(solution(GaussOf<T>(A)), ones);
    EXPECT_THAT(solution(CroutOf<T>(A)), ones);
}

template <class T>
class Factored : public testing::Test {};
TYPED_TEST_SUITE(Factored, ElementTypes, ElementTypeNames);

TYPED_TEST(Factored, KeepsOrConsumesItsMatrix) {
    using Vector = VectorOf<TypeParam>;
    GaussOf<TypeParam> F(2, 2, {2, 0, 0, 8});
    Vector x;
    Solve(F, Vector{2, 8}, &x);
    F(1, 1) = 4;
    Solve(F, Vector{2, 8}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(0.5, 1));
    EXPECT_EQ(F.GetValue(1, 1), 4);

    const double condition = F.ConditionNumber();
    Solve(&F, &x);
    EXPECT_EQ(F.ConditionNumber(), condition);
    const std::string destroyed = error<TypeParam>("OrvMatrix Destroyed", "", "");
    expectFatal({{[&] { F.GetValue(1, 1); }, destroyed},
                 {[&] { F.SetRow(1, 0.0); }, destroyed},
                 {[&] { SolveWithRefinement(F, &x); }, destroyed}});
    const std::string twin = std::same_as<TypeParam, float> ? "OrvMatrix" : "OrvMatrixDouble";
    EXPECT_THAT(printedBy([&] { F.Print(); }), testing::EndsWith("\n" + twin + " Destroyed"));

    F.ClearMatrix();
    F.SetDiagonal(0, Vector{1, 2});
    EXPECT_EQ(fatalText([&] { F.IsSingular(); }),
              error<TypeParam>("OrvMatrix Destroyed", "PrepSolve"));
    Solve(&F, Vector{3, 4}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(3, 2));
    static_assert(!std::is_copy_constructible_v<GaussOf<TypeParam>> &&
                  !std::is_copy_assignable_v<QROf<TypeParam>>);
}

TYPED_TEST(Factored, TakesNewMatrices) {
    using Matrix = MatrixOf<TypeParam>;
    Matrix A(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_THAT(valuesOf(GaussOf<TypeParam>(2, 2, 1, 2, A).GetDiagonal(0)), ElementsAre(2, 6));

    LQOf<TypeParam> F;
    const int number = F.objectNumber();
    const TypeParam* storage = A.elements().data();
    ReplaceOrvMatrixWithOrvFactored(&A, &F);
    EXPECT_EQ(&F(1, 1), storage);
    EXPECT_EQ(A.numRows(), 0);
    ChangeDimensions(2, 3, &F, true);
    EXPECT_THAT(valuesOf(F.GetColumn(3)), ElementsAre(3, 6));

    ChangeDimensions(1, 1, &F);
    F.SetColumn(1, 7.0);
    F.ClearMatrix();
    const bool single = std::same_as<TypeParam, float>;
    EXPECT_EQ(printedBy([&] { F.Print(); }),
              formatted("\n%s No.%d\nrows 1 columns 1\n%s\n",
                        single ? "OrvFactored" : "OrvFactoredDouble", number,
                        single ? "   0.0000e+00" : "   0.00000000000000e+00"));
    EXPECT_TRUE(F.IsSingular());
}

TYPED_TEST(Factored, RefusesWrongShapesAndIndices) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const Matrix wide = randomMatrix<TypeParam>(2, 3);
    const Matrix tall = randomMatrix<TypeParam>(3, 2);
    GaussOf<TypeParam> F(wide);
    Vector two(2);
    Matrix result;
    const char* const size = reason::dimensionCheck;
    const char* const index = reason::indexOutOfRange;
    const std::string sub =
        std::same_as<TypeParam, float> ? "SubOrvFactored" : "SubOrvFactoredDouble";
    // The double class names the getter when the matrix for a scalar diagonal is not square.
    const std::string setDiagonal = std::same_as<TypeParam, float> ? "SetDiagonal" : "GetDiagonal";
    expectFatal({
        {[&] { TransposeSolve(F, &two); }, error<TypeParam>(size, "TransposeSolve")},
        {[&] { Solve(F, tall, &result); }, error<TypeParam>(size, "Solve")},
        {[&] { Solve(F, &two); }, error<TypeParam>(size, "SpecificInitialize")},
        {[&] { F.Inverse(); }, error<TypeParam>(size, "Determinant")},
        {[&] { F.GetRow(3); }, error<TypeParam>(index, "GetRow")},
        {[&] { F.SetRow(1, two); }, error<TypeParam>(index, "SetRow")},
        {[&] { F(0, 1) = 1; }, error<TypeParam>(size, "", "")},
        {[&] { F.SetDiagonal(0, 1.0); },
         error<TypeParam>("No Square OrvMatrix in " + setDiagonal, "", "")},
        {[&] { F.SetDiagonal(0, Vector(2)); },
         error<TypeParam>("No Square OrvMatrix in SetDiagonal", "", "")},
        {[&] { GaussOf<TypeParam>(3, 3, wide); }, error<TypeParam>(size, sub, kind::constructor)},
        {[&] { QROf<TypeParam>(wide).IsSingular(); }, error<TypeParam>(size, "Factorization QR")},
        {[&] { LQOf<TypeParam>(tall).IsSingular(); }, error<TypeParam>(size, "Factorization LQ")},
        {[&] { LQOf<TypeParam>(tall).GetOrvMatrixN(&result); },
         error<TypeParam>(size, " GetOrvMatrixN")},
        {[&] { LQOf<TypeParam>(wide).NProduct(&two); }, error<TypeParam>(size, " NProduct")},
    });
}

TYPED_TEST(Factored, RefinementRepairsAnUnstableElimination) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    // The last column doubles at every step of the elimination.
    const int n = std::same_as<TypeParam, float> ? 20 : 50;
    Matrix A = identity<TypeParam>(n);
    for (int k = 1; k < n; ++k) A.SetDiagonal(-k, -1.0);
    A.SetColumn(n, 1.0);
    const Vector exact = randomVector<TypeParam>(n);
    GaussOf<TypeParam> F(A);
    Vector x;
    Solve(F, A * exact, &x);
    ASSERT_GT((x - exact).NormI(), 1e4 * epsilonOf<TypeParam>);
    x = A * exact;
    SolveWithRefinement(F, &x);
    EXPECT_THAT(valuesOf(x), near(exact));
}

template <class T>
class Gauss : public testing::Test {};
TYPED_TEST_SUITE(Gauss, ElementTypes, ElementTypeNames);

TYPED_TEST(Gauss, PivotsOnScaledCandidatesThatClearlyWin) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    struct Case {
        Vector firstColumn;
        double scaleOfSecondRow;
        int pivot;
    };
    const Case cases[] = {{{0.5, 0.55, 0}, 1, 0},
                          {{0.5, 0.56, 0}, 1, 1},
                          {{0.5, 0.1, 0}, 1000, 0},
                          {{0.1, 0.5, -0.5}, 1, 1}};
    for (const auto& [column, scale, pivot] : cases) {
        Matrix A(3, 3, {0, 1, 0, 0, 0, 1, 0, 1, 1});
        A.SetColumn(1, column);
        A.ScaleRows({1, scale, 1});
        std::vector<int> pivots(3);
        std::vector<TypeParam> scales(3);
        gaussElimination<TypeParam>({blockOf(A), pivots, scales});
        EXPECT_EQ(pivots[0], pivot);
    }
    GaussOf<TypeParam> F(2, 2, {1, 2, 0.95, 1});
    EXPECT_NEAR(F.Determinant(), -0.9, 4 * epsilonOf<TypeParam>);
}

/// How often the rules of the pivot decided against the largest scaled candidate.
struct PivotRulesTaken {
    int handicap = 0;  ///< Steps at which a larger candidate failed to displace the diagonal.
    int storable = 0;  ///< Steps at which a multiplier would have lain beyond the range.
};

/// Step-by-step elimination by the same rules, on the rows of an n x n array, as a reference.
PivotRulesTaken eliminateStepByStep(int n, std::vector<double>& a, std::vector<int>& pivots) {
    const auto at = [&](int i, int j) -> double& { return a[i * n + j]; };
    std::vector<double> scales(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) scales[i] = std::max(scales[i], std::abs(at(i, j)));
        scales[i] = 1 / scales[i];
    }
    PivotRulesTaken taken;
    for (int k = 0; k < n; ++k) {
        const auto candidate = [&](int i) { return std::abs(scales[i] * at(i, k)); };
        int best = k + 1;
        for (int i = k + 2; i < n; ++i) best = candidate(i) > candidate(best) ? i : best;
        if (best == n || 0.9 * candidate(best) <= candidate(k)) {
            taken.handicap += best < n && candidate(best) > candidate(k);
            best = k;
        }
        int largest = k;
        for (int i = k + 1; i < n; ++i) {
            largest = std::abs(at(i, k)) > std::abs(at(largest, k)) ? i : largest;
        }
        if (std::abs(at(largest, k)) / std::numeric_limits<double>::max() > std::abs(at(best, k))) {
            ++taken.storable;
            best = largest;
        }
        pivots[k] = best;
        for (int j = 0; j < n; ++j) std::swap(at(k, j), at(best, j));
        std::swap(scales[k], scales[best]);
        for (int i = k + 1; i < n; ++i) {
            const double multiplier = 1 / at(k, k) * at(i, k);
            at(i, k) = multiplier;
            for (int j = k + 1; j < n; ++j) at(i, j) -= multiplier * at(k, j);
        }
    }
    return taken;
}

TEST(GaussDouble, BlocksKeepThePivotRuleOfSingleSteps) {
    // Large enough to be split for matrix products, with rows of very different scales. The
    // handicap decides rarely, but more than once.
    constexpr int n = 200;
    OrvMatrixDouble A = randomMatrix(n, n);
    A.ScaleRows(1e3 * randomVector(n));
    std::vector<double> reference(A.elements().begin(), A.elements().end());
    std::vector<int> expectedPivots(n);
    EXPECT_GE(eliminateStepByStep(n, reference, expectedPivots).handicap, 2);
    EXPECT_GT(std::ranges::count_if(expectedPivots, [k = 0](int p) mutable { return p != k++; }),
              n / 2);

    std::vector<int> pivots(n);
    std::vector<double> scales(n);
    gaussElimination<double>({blockOf(A), pivots, scales});
    EXPECT_EQ(pivots, expectedPivots);
    double largestDifference = 0;
    double largest = 0;
    for (int k = 0; k < n * n; ++k) {
        largestDifference = std::max(largestDifference, std::abs(A.elements()[k] - reference[k]));
        largest = std::max(largest, std::abs(reference[k]));
    }
    EXPECT_LT(largestDifference, 1e-12 * largest);
}

TEST(GaussDouble, BlocksKeepTheRuleOfStorableMultipliers) {
    // Rows of magnitudes 1e150 and 1e-160: the scaled choice of a pivot would often give a
    // multiplier beyond the range of a double, in every column of the panels.
    constexpr int n = 64;
    OrvMatrixDouble A = randomMatrix(n, n);
    std::mt19937 random(3);
    std::vector<double> rowScales(n);
    for (double& scale : rowScales) scale = random() % 2 == 0 ? 1e150 : 1e-160;
    A.ScaleRows(OrvVectorDouble(n, rowScales.data()));
    std::vector<double> reference(A.elements().begin(), A.elements().end());
    std::vector<int> expectedPivots(n);
    EXPECT_GE(eliminateStepByStep(n, reference, expectedPivots).storable, n / 4);

    std::vector<int> pivots(n);
    std::vector<double> scales(n);
    gaussElimination<double>({blockOf(A), pivots, scales});
    EXPECT_EQ(pivots, expectedPivots);
}

/// The double twin takes tiles and the BLAS at this size, the float one goes column by column.
TYPED_TEST(Gauss, SolvesASystemLargeEnoughForTheBlas) {
    using Vector = VectorOf<TypeParam>;
    constexpr int n = 515;
    const MatrixOf<TypeParam> A = randomMatrix<TypeParam>(n, n);
    const Vector b = randomVector<TypeParam>(n);
    GaussOf<TypeParam> F(A);
    Vector x;
    Solve(&F, b, &x);
    EXPECT_LE((A * x - b).NormI(), 4 * n * epsilonOf<TypeParam> * x.NormI());
}

TYPED_TEST(Gauss, SingularMatricesGiveZerosAndNotes) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    GaussOf<TypeParam> last(3, 3, {1, 0, 0, 0, 1, 1, 0, 1, 1});
    OrvVectorInt dependent{9};
    last.FindDependentEquations(&dependent);
    EXPECT_THAT(valuesOf(dependent), ElementsAre(9));
    Vector x{1, 2, 3};
    EXPECT_EQ(printedBy([&] { Solve(&last, &x); }), "\nSingular matrix and incompatible system");
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 2, 0));
    last.FindDependentEquations(&dependent);
    EXPECT_THAT(valuesOf(dependent), ElementsAre(3));

    // Large enough for the tiles, which must pass over the empty column too.
    Matrix A = randomMatrix<TypeParam>(25, 25);
    A.SetColumn(12, 0.0);
    GaussOf<TypeParam> inner(A);
    x = randomVector<TypeParam>(25);
    const TrappedFaults trapped;
    EXPECT_EQ(printedBy([&] { TransposeSolve(&inner, &x); }),
              "\nSingular: row = 12\nSingular matrix");
    Solve(&inner, &x);
    EXPECT_EQ(x(12), 0);
}

TEST(GaussDouble, ScalesRowsAndAddsTheIdentity) {
    OrvFactoredDoubleGauss F(2, 2, {1, 2, 3, 4});
    ScaleRowsAndAddIdentity(2, 10, OrvVectorInt{1, 0}, &F);
    EXPECT_THAT(valuesOf(F.GetRow(1) && F.GetRow(2)), ElementsAre(3, 4, 30, 40));
    EXPECT_EQ(fatalText([&] {
                  ScaleAndAddIdentity(1, &F), ChangeDimensions(2, 1, &F),
                      ScaleAndAddIdentity(1, &F);
              }),
              error<double>(reason::dimensionCheck, "ScaleAndAddIdentity"));
}

template <class T>
class QRLQ : public testing::Test {};
TYPED_TEST_SUITE(QRLQ, ElementTypes, ElementTypeNames);

TYPED_TEST(QRLQ, RectangularSystemsGiveLeastSquaresAndMinimumNorm) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const Matrix A = randomMatrix<TypeParam>(7, 4);
    const Vector b = randomVector<TypeParam>(7);
    const Vector c = randomVector<TypeParam>(4);
    GaussOf<TypeParam> normal(A % A);
    Vector fit;
    Vector multipliers;
    Solve(normal, A % b, &fit);
    Solve(normal, c, &multipliers);

    QROf<TypeParam> qr(A);
    LQOf<TypeParam> lq(transposedCopy(A));
    Vector x;
    Solve(qr, b, &x);
    EXPECT_THAT(valuesOf(x), near(fit));
    qr.Residuals(&x);
    EXPECT_THAT(valuesOf(x), near(b - A * fit));
    TransposeSolve(lq, b, &x);
    EXPECT_THAT(valuesOf(x), near(fit));

    Solve(lq, c, &x);
    EXPECT_THAT(valuesOf(x), near(A * multipliers));
    Matrix X(c);
    TransposeSolve(qr, &X);
    EXPECT_THAT(valuesOf(X), near(A * multipliers));
    EXPECT_THAT(printedBy([&] { qr.Residuals(&x); }), HasSubstr("Must have solved a system"));
    EXPECT_EQ(x, Vector(7));
}

TYPED_TEST(QRLQ, OrthogonalFactorsTriangulate) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const Matrix A = randomMatrix<TypeParam>(5, 3);
    QROf<TypeParam> qr(A);
    LQOf<TypeParam> lq(transposedCopy(A));
    Matrix P;
    Matrix Q;
    Vector diagonal;
    qr.GetOrvMatrixP(&P);
    qr.GetOrvMatrixQ(&Q);
    qr.GetFactorDiagonal(&diagonal);
    const Matrix R = Q % A;
    EXPECT_THAT(valuesOf(P % P), near(identity<TypeParam>(5)));
    EXPECT_THAT(valuesOf(P * A), near(R && Matrix(2, 3)));
    EXPECT_THAT(valuesOf(R.GetDiagonal(0)), near(diagonal));
    EXPECT_THAT(valuesOf(R.GetDiagonal(-1) && R.GetDiagonal(-2)), near(Vector(3)));

    Matrix other;
    lq.GetOrvMatrixP(&other);
    EXPECT_THAT(valuesOf(other), near(transposedCopy(P)));
    lq.GetOrvMatrixQ(&other);
    EXPECT_THAT(valuesOf(other), near(transposedCopy(Q)));

    TriangularMatrix<TypeParam, Triangle::upper> upper;
    qr.GetOrvMatrixR(&upper);
    EXPECT_THAT(valuesOf(Q * Matrix(upper)), near(A));
    TriangularMatrix<TypeParam, Triangle::lower> lower;
    lq.GetOrvMatrixL(&lower);
    EXPECT_THAT(valuesOf(Matrix(lower)), near(transposedCopy(Matrix(upper))));
    if constexpr (std::same_as<TypeParam, float>) {
        TriangularMatrix<TypeParam, Triangle::upper> right;
        qr.GetRightFactor(&right);
        EXPECT_EQ(right, upper);
        TriangularMatrix<TypeParam, Triangle::lower> left;
        lq.GetLeftFactor(&left);
        EXPECT_EQ(left, lower);
    }
}

TYPED_TEST(QRLQ, DependentColumnsGetZeroUnknowns) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const Matrix A(4, 3, {3, 3, 0, 4, 4, 0, 0, 1e-7, 0, 0, 0, 2});
    QROf<TypeParam> F(A);
    EXPECT_EQ(F.GetRank(), 0);
    Vector x{3, 4, 0, 4};
    EXPECT_EQ(printedBy([&] { Solve(F, &x), F.PrintDependentColumns(); }),
              std::string(std::same_as<TypeParam, float> ? "\nSingular matrix in QRFactorization"
                                                         : "\nSingular matrix in QRDec") +
                  " for column 2\nSingular matrix in QRSolution! for variable 2"
                  "\nColumns linearly dependent\ni = 2");
    EXPECT_THAT(valuesOf(x), near(Vector{1, 0, 2}));
    EXPECT_EQ(F.GetRank(), 2);
    // R has 0 on the diagonal of the dependent column; Q R gives the independent ones.
    TriangularMatrix<TypeParam, Triangle::upper> R;
    Matrix Q;
    F.GetOrvMatrixR(&R);
    F.GetOrvMatrixQ(&Q);
    EXPECT_EQ(R(2, 2), 0);
    const Matrix QR = Q * Matrix(R);
    EXPECT_THAT(valuesOf(QR.GetColumn(1) && QR.GetColumn(3)),
                near(A.GetColumn(1) && A.GetColumn(3)));
    F.GetColumnNorms(&x);
    EXPECT_THAT(valuesOf(x), near(Vector{5, 5, 2}));

    EXPECT_THAT(printedBy([&] { F.SetPrecision(1e-9); }), HasSubstr("does not affect"));
    F = A;
    EXPECT_TRUE(F.IsSingular());
    F = A;
    F.SetPrecision(1e-9);
    EXPECT_FALSE(F.IsSingular());
    // A remainder exactly at the threshold counts as dependent.
    F = Matrix(2, 2, {1, 0, 0, 3});
    F.SetPrecision(1);
    EXPECT_TRUE(F.IsSingular());
}

TYPED_TEST(QRLQ, DependentEquationsAreIgnoredAndWidenTheNullSpace) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const Matrix A(3, 4, {1, 1, 0, 0, 2, 2, 0, 0, 0, 0, 3, 4});
    LQOf<TypeParam> F(A);
    Vector x{2, 99, 25};
    EXPECT_EQ(printedBy([&] { Solve(F, &x); }), "\nSingular matrix in LQFactorization for row 2");
    EXPECT_THAT(valuesOf(x), near(Vector{1, 1, 3, 4}));
    EXPECT_THAT(valuesOf(F.GetDependentEquations()), ElementsAre(2));

    Matrix N;
    F.GetOrvMatrixN(&N);
    EXPECT_THAT(valuesOf(A * N), near(Matrix(3, 2)));
    EXPECT_THAT(valuesOf(N % N), near(identity<TypeParam>(2)));
    const Vector v = randomVector<TypeParam>(4);
    F.NTProduct(v, &x);
    EXPECT_THAT(valuesOf(x), near(N % v));
    F.NProduct(&x);
    EXPECT_THAT(valuesOf(x), near(N * (N % v)));

    TransposeSolve(F, Vector{1, 1, 6, 8}, &x);
    EXPECT_THAT(valuesOf(x), near(Vector{1, 0, 2}));

    // L has no row and no column for the dependent equation; L Q gives the others.
    TriangularMatrix<TypeParam, Triangle::lower> L(1, 1);
    F.GetOrvMatrixL(&L);
    Matrix Q;
    F.GetOrvMatrixQ(&Q);
    Matrix independent = A;
    independent.SetRow(2, 0.0);
    EXPECT_THAT(valuesOf(Matrix(L) * Q), near(independent));
    EXPECT_THAT(valuesOf(Matrix(L).GetRow(2)), ElementsAre(0, 0, 0));
    EXPECT_THAT(valuesOf(Matrix(L).GetColumn(2)), ElementsAre(0, 0, 0));
}

TEST(LQDouble, ARemainderAtTheThresholdIsDependent) {
    // The remainder b of the second row is exactly p |(1, b)| / 3, and so dependent. The threshold
    // (p / 3) |(1, b)| would fall short of it by a rounding error.
    OrvFactoredDoubleLQ tie(OrvMatrixDouble(2, 3, {1, 0, 0, 1, 0.033353536746700267, 0}));
    tie.SetPrecision(0.10000500000000001);
    EXPECT_TRUE(tie.IsSingular());
}

// What only the single-precision twins do, or name otherwise.

TEST(SinglePrecisionFactored, ConditionEstimatesAndDeterminantsSaturate) {
    const float largest = std::numeric_limits<float>::max();
    // With condition numbers near 1e60 and 1e45. The second is regular by the QR test of rank,
    // and its transpose by that of LQ.
    const OrvMatrix A(2, 2, {1e-30, 1, 0, 1e-30});
    OrvMatrix bidiagonal(9, 9);
    bidiagonal.SetDiagonal(0, 1.0);
    bidiagonal.SetDiagonal(1, 1e5);
    OrvMatrix tenfold(39, 39);
    tenfold.SetDiagonal(0, 10.0);
    const TrappedFaults trapped;
    const auto check = [&](auto F) {
        F = std::same_as<decltype(F), OrvFactoredLQ> ? transposedCopy(bidiagonal) : bidiagonal;
        EXPECT_FALSE(F.IsSingular());
        EXPECT_EQ(F.ConditionNumber(), largest);
        F = A;
        if constexpr (std::is_base_of_v<OrvFactoredGaussBase, decltype(F)>) {
            EXPECT_FALSE(F.IsSingular());
        }
        EXPECT_EQ(F.ConditionNumber(), largest);
        F = tenfold;
        EXPECT_EQ(F.Determinant(), largest);
        EXPECT_NEAR(F.ConditionNumber(), 1, 4 * epsilonOf<float>);
    };
    check(OrvFactoredGauss());
    check(OrvFactoredGaussKeep());
    check(OrvFactoredQR());
    check(OrvFactoredLQ());
    EXPECT_THAT(valuesOf(OrvFactoredQR(2, 1, {1e39, -1e39}).GetColumn(1)),
                ElementsAre(largest, -largest));
}

TEST(SinglePrecisionFactored, ARowOfSubnormalsIsScaledAsOneOfTheSmallestNormal) {
    const TrappedFaults trapped;
    OrvFactoredGauss F(2, 2, {1e-40, 0, 0, 1});
    OrvVector x{1e-40, 1};
    EXPECT_FALSE(F.IsSingular());
    Solve(&F, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 1));
}

TEST(SinglePrecisionFactored, MembersUnderTheirOwnNames) {
    OrvFactoredGauss F(2, 2, {2, 1, 1, 3});
    OrvVector x;
    ImprovedSolve(F, OrvVector{3, 4}, &x);
    EXPECT_THAT(valuesOf(x), near(OrvVector{1, 1}, 4));
    x = OrvVector{3, 4};
    ImprovedSolve(F, &x);
    EXPECT_THAT(valuesOf(x), near(OrvVector{1, 1}, 4));
    Solve(&F, &x);
    EXPECT_EQ(fatalText([&] { ImprovedSolve(F, &x); }), "OrvFactored class\nOrvMatrix Destroyed");

    F.SetMatrixToZero();
    F.SetDiagonal(0, 2.0);
    x = OrvVector{3, 4};
    Solve(&F, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(1.5, 2));

    const std::vector<float> v{0.6F, 0.8F};
    OrvMatrix left(2, 2, {1, 2, 3, 4});
    OrvMatrix right = left;
    HouseholderLeft(blockOf(left), std::span<const float>(v));
    HouseholderRight(blockOf(right), std::span<const float>(v));
    EXPECT_THAT(valuesOf(left), near(OrvVector{-2.6, -3.28, -1.8, -3.04}, 8));
    EXPECT_THAT(valuesOf(right), near(OrvVector{-1.64, -1.52, -3, -4}, 8));

    OrvFactoredQR qr(2, 1, {3, 4});
    EXPECT_EQ(printedBy([&] { qr.SetPrecision(0.1), qr.IsSingular(), qr.SetPrecision(0.2); }),
              "\nWarning!!\nSetPrecision does not affect the solution");
}

TEST(SinglePrecisionFactored, NotesAndPrintsOfTheirOwn) {
    OrvFactoredQR F(3, 2, {1, 2, 0, 0, 0, 0});
    OrvVector x{1, 1, 1};
    OrvVector b{1, 1};
    EXPECT_EQ(printedBy([&] { Solve(F, &x), TransposeSolve(F, &b); }),
              "\nSingular matrix in QRFactorization for column 2"
              "\nSingular matrix in QRSolution! for variable 2"
              "\nSingular matrix in QRTransposeSolution! for variable 2");
    EXPECT_EQ(fatalText([] { OrvFactoredQR(2, 3).IsSingular(); }),
              "OrvFactored class\n\nDimension check failure\n\nFunction: Factorization QR");
    OrvFactoredGauss G(1, 2, {1, -2.5});
    EXPECT_EQ(printedBy([&] { G.Print(); }),
              formatted("\nOrvFactored No.%d\nrows 1 columns 2\n   1.0000e+00  -2.5000e+00\n",
                        G.objectNumber()));
}

}  // namespace
}  // namespace numlib
