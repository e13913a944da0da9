// The incremental LQ system and the square subsystems, in both precisions.
#include <random>

#include "numlib/both_precisions.h"
#include "numlib/factored/constrained_least_squares.h"
#include "numlib/factored/qr_lq.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class T>
class IncrementalSystem : public testing::Test {};
TYPED_TEST_SUITE(IncrementalSystem, ElementTypes);

template <class Values>
auto near(const Values& expected, double tolerance) {
    return testing::Pointwise(testing::DoubleNear(tolerance), expected);
}

TYPED_TEST(IncrementalSystem, AppendsAndDropsEquations) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const double tolerance = 10 * epsilonOf<TypeParam>;
    LQOf<TypeParam> F;
    EXPECT_EQ(F.StartingSystem(Mat(1, 3, {1, 1, 1})), 0);
    Vec x{3};
    F.SolveSystem(&x);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1, 1, 1}, tolerance));

    x = Vec{3, 0};
    EXPECT_EQ(F.AddRowAndSolve(Vec{1, -1, 0}, &x), 0);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1, 1, 1}, tolerance));
    Vec unchanged{3, 0, 7};
    EXPECT_EQ(F.AddRowAndSolve(Vec{1, -1, 0}, &unchanged), 1);  // depends on the present rows
    EXPECT_THAT(valuesOf(unchanged), ElementsAre(3, 0, 7));
    EXPECT_EQ(F.systemRows(), 2);

    x = Vec{3, 1, 5};
    EXPECT_EQ(F.AddRowAndSolve(Vec{0, 0, 1}, &x), 0);  // now square: x3 = 5, x1 - x2 = 1
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{-0.5, -1.5, 5}, 100 * tolerance));

    F.DeleteLastRow();
    F.DeleteLastRow();
    F.DeleteLastRow();  // never below the starting equations
    EXPECT_EQ(F.systemRows(), 1);
    x = Vec{6};
    F.SolveSystem(&x);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{2, 2, 2}, tolerance));
    F.ResetSystem();
    EXPECT_EQ(F.startingRows(), 1);

    // Each append matches a factorization of all the rows at once.
    std::minstd_rand generator(5);
    Mat A(6, 9);
    for (TypeParam& a : A.elements())
        a = static_cast<TypeParam>(std::uniform_real_distribution(-1.0, 1.0)(generator));
    LQOf<TypeParam> G;
    G.StartingSystem(Mat(2, 9, A));
    for (int m = 3; m <= 6; ++m) {
        Vec b(m);
        for (int i = 1; i <= m; ++i) b[i] = static_cast<TypeParam>(i);
        Vec y = b;
        ASSERT_EQ(G.AddRowAndSolve(A.GetRow(m), &y), 0);
        LQOf<TypeParam> whole(Mat(m, 9, A));
        Vec z;
        Solve(&whole, b, &z);
        EXPECT_THAT(valuesOf(y), near(valuesOf(z), 100 * epsilonOf<TypeParam>)) << m;
    }
}

// The started system is the object's factorization, of as many rows as it has equations: the
// object solves, lists its dependent equations and classifies constraints as any factorized LQ.
TYPED_TEST(IncrementalSystem, IsTheFactorizationOfTheObject) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const double tolerance = 10 * epsilonOf<TypeParam>;
    LQOf<TypeParam> F;
    F.StartingSystem(Mat(1, 3, {1, 1, 1}));
    EXPECT_EQ(F.numRows(), 1);
    EXPECT_EQ(F.numColumns(), 3);
    Vec x;
    Solve(&F, Vec{3}, &x);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1, 1, 1}, tolerance));
    Vec y{3, 0};
    ASSERT_EQ(F.AddRowAndSolve(Vec{1, -1, 0}, &y), 0);
    EXPECT_EQ(F.numRows(), 2);
    EXPECT_EQ(F.GetRank(), 2);
    Solve(F, Vec{3, 0}, &x);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1, 1, 1}, tolerance));
    F.ResetSystem();
    EXPECT_EQ(F.numRows(), 1);
    TransposeSolve(&F, Vec{1, 1, 1}, &x);  // least squares of x1 (1, 1, 1) = (1, 1, 1)
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1}, tolerance));

    OrvVectorInt dependent;
    OrvVectorInt variables;
    OrvVectorInt rows;
    Vec e{1, 0};
    ASSERT_EQ(F.AddRowAndSolve(Vec{1, -1, 0}, &e), 0);
    e = Vec{2, 0};
    EXPECT_FALSE(ClassifyConstraints(&F, &e, Mat(1, 3, {0, 0, 1}), Vec{1}, Vec(3), Vec{1, 1, 1},
                                     &dependent, &variables, &rows));
    EXPECT_THAT(valuesOf(e), near(std::vector<double>{2.0 / 3, 2.0 / 3, 2.0 / 3}, tolerance));
    EXPECT_THAT(valuesOf(variables), ElementsAre(0, 0, 0));
    EXPECT_THAT(valuesOf(rows), ElementsAre(0));

    LQOf<TypeParam> singular;
    ASSERT_EQ(singular.StartingSystem(Mat(2, 3, {1, 1, 0, 2, 2, 0})), 1);
    EXPECT_THAT(valuesOf(singular.GetDependentEquations()), ElementsAre(2));
    EXPECT_TRUE(singular.IsSingular());
    EXPECT_EQ(singular.GetRank(), 1);
    Vec f{2, 4};
    EXPECT_TRUE(ClassifyConstraints(&singular, &f, Mat(), Vec(), Vec(3), Vec(3), &dependent,
                                    &variables, &rows));
    EXPECT_THAT(valuesOf(dependent), ElementsAre(2));
    EXPECT_THAT(valuesOf(f), near(std::vector<double>{1, 1, 0}, tolerance));
}

TYPED_TEST(IncrementalSystem, RefusesWhatItCannotDo) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const std::string text = FactoredTraits<TypeParam>::classText;
    const bool isFloat = std::same_as<TypeParam, float>;
    const std::string notStarted = text + kind::function +
                                   (isFloat ? "SolveLinProMat: You must use StartLinProMat"
                                            : "SolveSystem: You must use StartingSystem");
    LQOf<TypeParam> fresh;
    Vec b{1};
    LQOf<TypeParam> F;
    F.StartingSystem(Mat(1, 2, {1, 1}));
    LQOf<TypeParam> dependent;
    EXPECT_EQ(dependent.StartingSystem(Mat(2, 3, {1, 1, 0, 2, 2, 0})), 1);
    const std::string dimension = text + reason::dimensionCheck + kind::function;
    Vec row{1, 0};
    Vec two(2);
    expectFatal(
        {{[&] { fresh.SolveSystem(&b); }, notStarted},
         {[&] { fresh.AddRowAndSolve(Vec{1}, &b); },
          isFloat ? notStarted
                  : text + kind::function + "AddRowAndSolve: You must use StartingSystem"},
         {[&] {
              F.AddRowAndSolve(Vec{1, 0, 0}, &two);
          },
          dimension + "AddRowAndSolve"},
         {[&] { F.AddRowAndSolve(row, &b); }, dimension + "AddRowAndSolve"},
         {[&] { F.SolveSystem(&two); }, dimension + (isFloat ? "SolveLinProMat" : "SolveSystem")},
         {[&] {
              dependent.AddRowAndSolve(Vec{0, 0, 1}, &b);
          },
          text + kind::function + "AddRowAndSolve: the starting equations are not independent"},
         {[&] {
              fresh.StartingSystem(Mat(2, 1, {1, 1}));
          },
          FactoredTraits<TypeParam>::lqShapeError}});
    EXPECT_EQ(F.systemRows(), 1);  // nothing changed

    // A new matrix ends the system.
    F = Mat(1, 2, {1, 1});
    EXPECT_FALSE(F.systemStarted());
    EXPECT_EQ(fatalText([&] { F.SolveSystem(&b); }), notStarted);
}

TYPED_TEST(IncrementalSystem, SquareSubsystemsShareOneFactorization) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const Mat A(4, 3, {1, 1, 1, 1, -1, 0, 0, 0, 1, 1, 1, -1});
    const Vec b{3, 0, 5, 1};
    Mat X;
    orvPrintSwitch = 'Y';
    SolveSquare(A, b, &X);
    EXPECT_EQ(orvPrintSwitch, 'Y');
    ASSERT_EQ(X.numRows(), 2);
    // Rows 1, 2 and 3, then rows 1, 2 and 4.
    EXPECT_THAT(valuesOf(X),
                near(std::vector<double>{-1, -1, 5, 1, 1, 1}, 1e3 * epsilonOf<TypeParam>));

    Mat Y = Mat(3, 1, {2, 0, 4});
    SolveSquare(Y, Vec{4, 1, 2}, &Y);  // the result may be the matrix
    EXPECT_THAT(valuesOf(Y), ElementsAre(2, 0, 0.5));
    const std::string text = FactoredTraits<TypeParam>::classText;
    expectFatal(
        {{[&] {
              SolveSquare(Mat(2, 3), Vec{1, 2}, &X);
          },
          std::string("\n\nERROR!!!\n") + reason::dimensionCheck + kind::function + "SolveSquare"},
         {[&] { SolveSquare(A, Vec{1}, &X); },
          text + reason::dimensionCheck + kind::function + "SolveSquare"}});
}

TEST(SinglePrecisionIncrementalSystem, TransformsTheAppendedRowInPlace) {
    const double tolerance = 10 * epsilonOf<float>;
    OrvFactoredLQ F;
    EXPECT_EQ(F.StartLinProMat(OrvMatrix(1, 3, {1, 1, 1})), 0);
    OrvVector b{3};
    OrvVector solution;
    Solve(&F, b, &solution);
    EXPECT_THAT(valuesOf(solution), near(std::vector<double>{1, 1, 1}, tolerance));
    OrvVector row{1, -1, 0};
    OrvVector x{3, 0};
    EXPECT_EQ(F.AddRowLinProMat(&row, &x), 0);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{1, 1, 1}, tolerance));
    EXPECT_NE(row, (OrvVector{1, -1, 0}));  // reflected by the first equation
    row = OrvVector{2, -2, 0};
    x = OrvVector{6, 0, 7};
    EXPECT_EQ(F.AddRowLinProMat(&row, &x), 1);
    EXPECT_THAT(valuesOf(x), ElementsAre(6, 0, 7));
    x = OrvVector{6};
    F.ResetLinProMat();
    F.SolveLinProMat(&x);
    EXPECT_THAT(valuesOf(x), near(std::vector<double>{2, 2, 2}, tolerance));

    const std::string text = FactoredTraits<float>::classText;
    OrvFactoredLQ dependent;
    EXPECT_EQ(dependent.StartLinProMat(OrvMatrix(2, 3, {1, 1, 0, 2, 2, 0})), 1);
    OrvFactoredLQ fresh;
    row = OrvVector{0, 0, 1};
    expectFatal(
        {{[&] { dependent.AddRowLinProMat(&row, &x); },
          text + kind::function + "AddRowLinProMat: the starting equations are not independent"},
         {[&] { fresh.ResetLinProMat(); },
          text + kind::function + "SolveLinProMat: You must use StartLinProMat"},
         {[&] { F.AddRowLinProMat(&row, &x); },
          text + reason::dimensionCheck + kind::function + "SolveLinProMat"}});
}

}  // namespace
}  // namespace numlib
