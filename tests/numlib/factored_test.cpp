// The dense factorizations: their life cycle, Gauss, QR and LQ.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"

namespace numlib {
namespace {

using Gauss = OrvFactoredDoubleGauss;
using Crout = OrvFactoredDoubleGaussKeep;
using QR = OrvFactoredDoubleQR;
using LQ = OrvFactoredDoubleLQ;
using Matrix = OrvMatrixDouble;
using Vector = OrvVectorDouble;
using testing::ElementsAre;
using testing::HasSubstr;

/// Zero further than `halfWidth` from the diagonal.
Matrix randomMatrix(int rows, int columns, int halfWidth = 1000) {
    std::minstd_rand generator(rows + 1000 * columns);
    Matrix A(rows, columns);
    for (int i = 1; i <= rows; ++i) {
        for (int j = std::max(1, i - halfWidth); j <= std::min(columns, i + halfWidth); ++j) {
            A(i, j) = std::uniform_real_distribution<double>(-1, 1)(generator);
        }
    }
    return A;
}

Vector randomVector(int n) {
    return randomMatrix(n, 2).GetColumn(2);
}

Matrix identity(int n) {
    Matrix I(n, n);
    I.SetDiagonal(0, 1.0);
    return I;
}

template <class Container>
auto near(const Container& expected) {
    return testing::Pointwise(testing::DoubleNear(1e-13), valuesOf(expected));
}

std::string error(const std::string& why, const std::string& label,
                  const std::string& where = kind::function) {
    return "OrvFactoredDouble class\n" + why + where + label;
}

template <class Factorization>
class SquareSystems : public testing::Test {};
using Factorizations = testing::Types<Gauss, Crout, QR, LQ>;
TYPED_TEST_SUITE(SquareSystems, Factorizations);

TYPED_TEST(SquareSystems, ResidualsAreOfTheOrderOfRounding) {
    for (const int n : {1, 2, 7, 8, 9, 17, 24, 57, 104}) {
        for (const int halfWidth : {2, n}) {
            const Matrix A = randomMatrix(n, n, halfWidth);
            const Vector b = randomVector(n);
            TypeParam F(A);
            Vector x;
            Solve(&F, b, &x);
            EXPECT_LE((A * x - b).NormI(), 4 * n * orvMachEpsDouble * x.NormI()) << n;
            TransposeSolve(&F, b, &x);
            EXPECT_LE((A % x - b).NormI(), 4 * n * orvMachEpsDouble * x.NormI()) << n;
        }
    }
}

TYPED_TEST(SquareSystems, DeterminantInverseAndCondition) {
    const Matrix A(3, 3, {0, 2, 1, 1, 1, 0, 3, 0, 1});
    TypeParam F(A);
    EXPECT_NEAR(F.Determinant(), -5, 1e-14);
    EXPECT_THAT(valuesOf(A * F.Inverse()), near(identity(3)));
    Matrix X = transposed(A);
    TransposeSolve(F, &X);
    EXPECT_THAT(valuesOf(X), near(identity(3)));

    EXPECT_DOUBLE_EQ(TypeParam(identity(4)).ConditionNumber(), 1);
    EXPECT_DOUBLE_EQ(TypeParam(1, 1, {-3}).Determinant(), -3);
    // The exact condition number in the 1-norm is (2 + 1e-4)^2 / 1e-4.
    EXPECT_NEAR(std::log10(TypeParam(2, 2, {1, 1, 1, 1.0001}).ConditionNumber()), 4.6, 0.35);
    EXPECT_EQ(TypeParam(2, 2, {1, 2, 2, 4}).ConditionNumber(), orvBig);

    const TrappedFaults trapped;
    EXPECT_EQ(TypeParam(2, 2, {1e200, 0, 0, 1e-200}).ConditionNumber(), orvBig);
}

TEST(Factored, KeepsOrConsumesItsMatrix) {
    Gauss F(2, 2, {2, 0, 0, 8});
    Vector x;
    Solve(F, Vector{2, 8}, &x);
    F(1, 1) = 4;
    Solve(F, Vector{2, 8}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(0.5, 1));
    EXPECT_EQ(F.GetValue(1, 1), 4);

    const double condition = F.ConditionNumber();
    Solve(&F, &x);
    EXPECT_EQ(F.ConditionNumber(), condition);
    const std::string destroyed = "OrvFactoredDouble class\nOrvMatrix Destroyed";
    expectFatal({{[&] { F.GetValue(1, 1); }, destroyed},
                 {[&] { F.SetRow(1, 0.0); }, destroyed},
                 {[&] { SolveWithRefinement(F, &x); }, destroyed}});
    EXPECT_THAT(printedBy([&] { F.Print(); }), testing::EndsWith("\nOrvMatrixDouble Destroyed"));

    F.ClearMatrix();
    F.SetDiagonal(0, Vector{1, 2});
    EXPECT_EQ(fatalText([&] { F.IsSingular(); }), error("OrvMatrix Destroyed", "PrepSolve"));
    Solve(&F, Vector{3, 4}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(3, 2));
}

TEST(Factored, TakesNewMatrices) {
    Matrix A(2, 3, {1, 2, 3, 4, 5, 6});
    EXPECT_THAT(valuesOf(Gauss(2, 2, 1, 2, A).GetDiagonal(0)), ElementsAre(2, 6));

    LQ F;
    const int number = F.objectNumber();
    const double* storage = A.elements().data();
    ReplaceOrvMatrixWithOrvFactored(&A, &F);
    EXPECT_EQ(&F(1, 1), storage);
    EXPECT_EQ(A.numRows(), 0);
    ChangeDimensions(2, 3, &F, true);
    EXPECT_THAT(valuesOf(F.GetColumn(3)), ElementsAre(3, 6));

    ChangeDimensions(1, 1, &F);
    F.SetColumn(1, 7.0);
    F.ClearMatrix();
    EXPECT_EQ(printedBy([&] { F.Print(); }),
              formatted("\nOrvFactoredDouble No.%d\nrows 1 columns 1\n %22.14e\n", number, 0.0));
    EXPECT_TRUE(F.IsSingular());
}

TEST(Factored, RefusesWrongShapesAndIndices) {
    const Matrix wide = randomMatrix(2, 3);
    const Matrix tall = randomMatrix(3, 2);
    Gauss F(wide);
    Vector two(2);
    Matrix result;
    const char* const size = reason::dimensionCheck;
    const char* const index = reason::indexOutOfRange;
    expectFatal({
        {[&] { TransposeSolve(F, &two); }, error(size, "TransposeSolve")},
        {[&] { Solve(F, tall, &result); }, error(size, "Solve")},
        {[&] { Solve(F, &two); }, error(size, "SpecificInitialize")},
        {[&] { F.Inverse(); }, error(size, "Determinant")},
        {[&] { F.GetRow(3); }, error(index, "GetRow")},
        {[&] { F.SetRow(1, two); }, error(index, "SetRow")},
        {[&] { F(0, 1) = 1; }, error(size, "", "")},
        {[&] { F.SetDiagonal(0, 1.0); }, error("No Square OrvMatrix in GetDiagonal", "", "")},
        {[&] { ScaleAndAddIdentity(1, &F); }, error(size, "ScaleAndAddIdentity")},
        {[&] { Gauss(3, 3, wide); }, error(size, "SubOrvFactoredDouble", kind::constructor)},
        {[&] { QR(wide).IsSingular(); }, error(size, "Factorization QR")},
        {[&] { LQ(tall).IsSingular(); }, error(size, "Factorization LQ")},
        {[&] { LQ(tall).GetOrvMatrixN(&result); }, error(size, " GetOrvMatrixN")},
        {[&] { LQ(wide).NProduct(&two); }, error(size, " NProduct")},
    });
}

TEST(Factored, RefinementRepairsAnUnstableElimination) {
    // The last column doubles at every step of the elimination.
    constexpr int n = 50;
    Matrix A = identity(n);
    for (int k = 1; k < n; ++k) A.SetDiagonal(-k, -1.0);
    A.SetColumn(n, 1.0);
    const Vector exact = randomVector(n);
    Gauss F(A);
    Vector x;
    Solve(F, A * exact, &x);
    ASSERT_GT((x - exact).NormI(), 1e-6);
    x = A * exact;
    SolveWithRefinement(F, &x);
    EXPECT_THAT(valuesOf(x), near(exact));
}

TEST(Gauss, PivotsOnScaledCandidatesThatClearlyWin) {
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
        std::vector<double> scales(3);
        gaussElimination<double>({blockOf(A), pivots, scales});
        EXPECT_EQ(pivots[0], pivot);
    }
}

/// Step-by-step elimination by the same rule, on the rows of an n x n array, as a reference.
/// Returns the number of steps at which a larger candidate failed to displace the diagonal.
int eliminateStepByStep(int n, std::vector<double>& a, std::vector<int>& pivots) {
    const auto at = [&](int i, int j) -> double& { return a[i * n + j]; };
    std::vector<double> scales(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) scales[i] = std::max(scales[i], std::abs(at(i, j)));
        scales[i] = 1 / scales[i];
    }
    int handicapped = 0;
    for (int k = 0; k < n; ++k) {
        const auto candidate = [&](int i) { return std::abs(scales[i] * at(i, k)); };
        int best = k + 1;
        for (int i = k + 2; i < n; ++i) best = candidate(i) > candidate(best) ? i : best;
        if (best == n || 0.9 * candidate(best) <= candidate(k)) {
            handicapped += best < n && candidate(best) > candidate(k);
            best = k;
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
    return handicapped;
}

TEST(Gauss, BlocksKeepThePivotRuleOfSingleSteps) {
    // Large enough to be split for matrix products, with rows of very different scales. The
    // handicap decides rarely, but more than once.
    constexpr int n = 200;
    Matrix A = randomMatrix(n, n);
    A.ScaleRows(1e3 * randomVector(n));
    std::vector<double> reference(A.elements().begin(), A.elements().end());
    std::vector<int> expectedPivots(n);
    EXPECT_GE(eliminateStepByStep(n, reference, expectedPivots), 2);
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

TEST(Gauss, SolvesASystemLargeEnoughForTheBlas) {
    constexpr int n = 515;
    const Matrix A = randomMatrix(n, n);
    const Vector b = randomVector(n);
    Gauss F(A);
    Vector x;
    Solve(&F, b, &x);
    EXPECT_LE((A * x - b).NormI(), 4 * n * orvMachEpsDouble * x.NormI());
}

TEST(Gauss, SingularMatricesGiveZerosAndNotes) {
    Gauss last(3, 3, {1, 0, 0, 0, 1, 1, 0, 1, 1});
    OrvVectorInt dependent{9};
    last.FindDependentEquations(&dependent);
    EXPECT_THAT(valuesOf(dependent), ElementsAre(9));
    Vector x{1, 2, 3};
    EXPECT_EQ(printedBy([&] { Solve(&last, &x); }), "\nSingular matrix and incompatible system");
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 2, 0));
    last.FindDependentEquations(&dependent);
    EXPECT_THAT(valuesOf(dependent), ElementsAre(3));

    // Large enough for the tiles, which must pass over the empty column too.
    Matrix A = randomMatrix(25, 25);
    A.SetColumn(12, 0.0);
    Gauss inner(A);
    x = randomVector(25);
    const TrappedFaults trapped;
    EXPECT_EQ(printedBy([&] { TransposeSolve(&inner, &x); }),
              "\nSingular: row = 12\nSingular matrix");
    Solve(&inner, &x);
    EXPECT_EQ(x(12), 0);
}

TEST(Gauss, ScalesRowsAndAddsTheIdentity) {
    Gauss F(2, 2, {1, 2, 3, 4});
    ScaleRowsAndAddIdentity(2, 10, OrvVectorInt{1, 0}, &F);
    EXPECT_THAT(valuesOf(F.GetRow(1) && F.GetRow(2)), ElementsAre(3, 4, 30, 40));
}

TEST(QRLQ, RectangularSystemsGiveLeastSquaresAndMinimumNorm) {
    const Matrix A = randomMatrix(7, 4);
    const Vector b = randomVector(7);
    const Vector c = randomVector(4);
    Gauss normal(A % A);
    Vector fit;
    Vector multipliers;
    Solve(normal, A % b, &fit);
    Solve(normal, c, &multipliers);

    QR qr(A);
    LQ lq(transposed(A));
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

TEST(QRLQ, OrthogonalFactorsTriangulate) {
    const Matrix A = randomMatrix(5, 3);
    QR qr(A);
    LQ lq(transposed(A));
    Matrix P;
    Matrix Q;
    Vector diagonal;
    qr.GetOrvMatrixP(&P);
    qr.GetOrvMatrixQ(&Q);
    qr.GetFactorDiagonal(&diagonal);
    const Matrix R = Q % A;
    EXPECT_THAT(valuesOf(P % P), near(identity(5)));
    EXPECT_THAT(valuesOf(P * A), near(R && Matrix(2, 3)));
    EXPECT_THAT(valuesOf(R.GetDiagonal(0)), near(diagonal));
    EXPECT_THAT(valuesOf(R.GetDiagonal(-1) && R.GetDiagonal(-2)), near(Vector(3)));

    Matrix other;
    lq.GetOrvMatrixP(&other);
    EXPECT_THAT(valuesOf(other), near(transposed(P)));
    lq.GetOrvMatrixQ(&other);
    EXPECT_THAT(valuesOf(other), near(transposed(Q)));

    OrvMatrixDoubleRight upper;
    qr.GetOrvMatrixR(&upper);
    EXPECT_THAT(valuesOf(Q * Matrix(upper)), near(A));
    OrvMatrixDoubleLeft lower;
    lq.GetOrvMatrixL(&lower);
    EXPECT_THAT(valuesOf(Matrix(lower)), near(transposed(Matrix(upper))));
}

TEST(QR, DependentColumnsGetZeroUnknowns) {
    const Matrix A(4, 3, {3, 3, 0, 4, 4, 0, 0, 1e-7, 0, 0, 0, 2});
    QR F(A);
    EXPECT_EQ(F.GetRank(), 0);
    Vector x{3, 4, 0, 4};
    EXPECT_EQ(printedBy([&] { Solve(F, &x), F.PrintDependentColumns(); }),
              "\nSingular matrix in QRDec for column 2"
              "\nSingular matrix in QRSolution! for variable 2"
              "\nColumns linearly dependent\ni = 2");
    EXPECT_THAT(valuesOf(x), near(Vector{1, 0, 2}));
    EXPECT_EQ(F.GetRank(), 2);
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

TEST(LQ, DependentEquationsAreIgnoredAndWidenTheNullSpace) {
    const Matrix A(3, 4, {1, 1, 0, 0, 2, 2, 0, 0, 0, 0, 3, 4});
    LQ F(A);
    Vector x{2, 99, 25};
    EXPECT_EQ(printedBy([&] { Solve(F, &x); }), "\nSingular matrix in LQFactorization for row 2");
    EXPECT_THAT(valuesOf(x), near(Vector{1, 1, 3, 4}));
    EXPECT_THAT(valuesOf(F.GetDependentEquations()), ElementsAre(2));

    Matrix N;
    F.GetOrvMatrixN(&N);
    EXPECT_THAT(valuesOf(A * N), near(Matrix(3, 2)));
    EXPECT_THAT(valuesOf(N % N), near(identity(2)));
    const Vector v = randomVector(4);
    F.NTProduct(v, &x);
    EXPECT_THAT(valuesOf(x), near(N % v));
    F.NProduct(&x);
    EXPECT_THAT(valuesOf(x), near(N * (N % v)));

    TransposeSolve(F, Vector{1, 1, 6, 8}, &x);
    EXPECT_THAT(valuesOf(x), near(Vector{1, 0, 2}));

    // L has no row and no column for the dependent equation; L Q gives the others.
    OrvMatrixDoubleLeft L(1, 1);
    F.GetOrvMatrixL(&L);
    Matrix Q;
    F.GetOrvMatrixQ(&Q);
    Matrix independent = A;
    independent.SetRow(2, 0.0);
    EXPECT_THAT(valuesOf(Matrix(L) * Q), near(independent));
    EXPECT_THAT(valuesOf(Matrix(L).GetRow(2)), ElementsAre(0, 0, 0));
    EXPECT_THAT(valuesOf(Matrix(L).GetColumn(2)), ElementsAre(0, 0, 0));

    // The remainder b of the second row is exactly p |(1, b)| / 3, and so dependent. The threshold
    // (p / 3) |(1, b)| would fall short of it by a rounding error.
    LQ tie(Matrix(2, 3, {1, 0, 0, 1, 0.033353536746700267, 0}));
    tie.SetPrecision(0.10000500000000001);
    EXPECT_TRUE(tie.IsSingular());
}

}  // namespace
}  // namespace numlib
