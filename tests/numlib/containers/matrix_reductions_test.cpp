// Norms, extremes, sums, condition numbers and normalisation of dense matrices, in both precisions.
#include "numlib/containers/matrix_reductions.h"

#include <cmath>
#include <limits>

#include "numlib/both_precisions.h"
#include "numlib/factored/singular_value_decomposition.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class T>
class Reductions : public testing::Test {};
TYPED_TEST_SUITE(Reductions, ElementTypes);

TYPED_TEST(Reductions, NormsAndSums) {
    using Mat = MatrixOf<TypeParam>;
    const Mat A(2, 2, {1, -2, 3, 0});
    EXPECT_EQ(A.NormI(), 3);  // both rows sum to 3
    EXPECT_EQ(A.Norm1(), 4);
    EXPECT_NEAR(A.NormF(), std::sqrt(14.0), 4 * epsilonOf<TypeParam>);
    EXPECT_EQ(A.NormBound(), 6);
    EXPECT_EQ(A.GetSumElements(), 2);
    EXPECT_EQ(A.GetSumAbsElements(), 6);
    const Mat empty;
    EXPECT_EQ(empty.NormI() + empty.Norm1() + empty.NormBound() + empty.GetSumElements(), 0);
    EXPECT_THAT(fatalText([&] { empty.NormF(); }), testing::HasSubstr("SqrtSumSqr"));
}

TYPED_TEST(Reductions, ExtremesAndTheirPositions) {
    using Mat = MatrixOf<TypeParam>;
    int i = 0;
    int j = 0;
    EXPECT_EQ(Mat(2, 2, {1, 5, 5, 0}).Max(&i, &j), 5);
    EXPECT_EQ(std::pair(i, j), std::pair(1, 2));
    EXPECT_EQ(Mat(2, 2, {1, -5, 0, 3}).MinAbs(&i, &j), 0);
    EXPECT_EQ(std::pair(i, j), std::pair(2, 1));
    j = 9;
    EXPECT_EQ(Mat(2, 2, {1, -5, 0, 3}).MaxAbs(&i), 5);
    EXPECT_EQ(std::pair(i, j), std::pair(1, 9));  // only the row was asked for
    EXPECT_EQ(Mat(2, 2, {1, -5, 0, 3}).Min(&i, &j), -5);
    EXPECT_EQ(std::pair(i, j), std::pair(1, 2));

    // An empty matrix gives 0 and leaves the positions alone.
    i = j = 7;
    const Mat empty;
    EXPECT_EQ(empty.Max(&i, &j) + empty.MinAbs(&i, &j), 0);
    EXPECT_EQ(std::pair(i, j), std::pair(7, 7));

    const Mat B(2, 3, {4, -7, 4, 0, 2, -1});
    const struct {
        TypeParam (Mat::*member)(int, int*) const;
        int line;
        TypeParam value;
        int position;
    } lines[] = {{&Mat::RowMax, 1, 4, 1},     {&Mat::RowMaxAbs, 1, 7, 2},
                 {&Mat::RowMin, 2, -1, 3},    {&Mat::RowMinAbs, 2, 0, 1},
                 {&Mat::ColumnMax, 2, 2, 2},  {&Mat::ColumnMaxAbs, 2, 7, 1},
                 {&Mat::ColumnMin, 3, -1, 2}, {&Mat::ColumnMinAbs, 3, 1, 2}};
    for (const auto& line : lines) {
        int at = 0;
        EXPECT_EQ((B.*line.member)(line.line, &at), line.value);
        EXPECT_EQ(at, line.position);
    }
    VectorOf<TypeParam> values;
    OrvVectorInt positions;
    B.GetRowsMaxAbs(&values, &positions);
    EXPECT_THAT(valuesOf(values), ElementsAre(7, 2));
    EXPECT_THAT(valuesOf(positions), ElementsAre(2, 2));
    B.GetColumnsMin(&values, &positions);
    EXPECT_THAT(valuesOf(values), ElementsAre(0, -7, -1));
    EXPECT_THAT(valuesOf(positions), ElementsAre(2, 1, 2));

    const std::string text = MatrixTraits<TypeParam>::classText;
    expectFatal({{[&] { B.RowMax(3); }, text + reason::indexOutOfRange + kind::function + "RowMax"},
                 {[&] { B.ColumnMinAbs(0); },
                  text + reason::indexOutOfRange + kind::function + "ColumnMinAbs"}});
}

TYPED_TEST(Reductions, RowAndColumnSumsAndNorms) {
    using Mat = MatrixOf<TypeParam>;
    const Mat A(2, 2, {3, -4, 0, 1});
    VectorOf<TypeParam> v;
    A.GetRowsNorm2(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(5, 1));
    A.GetColumnsNorm2(&v);
    EXPECT_EQ(v[1], 3);
    EXPECT_NEAR(v[2], std::sqrt(17.0), 1e-6);
    A.GetRowsSum(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(-1, 1));
    A.GetColumnsNorm1(&v);
    EXPECT_THAT(valuesOf(v), ElementsAre(3, 5));
}

TYPED_TEST(Reductions, NormalizingAndCentring) {
    using Mat = MatrixOf<TypeParam>;
    Mat A(2, 2, {3, 4, 0, 0});
    EXPECT_EQ(A.NormalizeRow(1), 5);
    EXPECT_EQ(A.NormalizeRow(2), 0);  // a zero row stays
    EXPECT_THAT(valuesOf(A), ElementsAre(TypeParam(0.6), TypeParam(0.8), 0, 0));

    Mat B(2, 2, {1, 5, 3, 5});
    VectorOf<TypeParam> means;
    VectorOf<TypeParam> norms;
    CenterAndNormalizeColumns(&B, &means, &norms);
    EXPECT_THAT(valuesOf(means), ElementsAre(2, 5));
    EXPECT_NEAR(norms[1], std::sqrt(2.0), 1e-6);
    EXPECT_EQ(norms[2], 0);
    EXPECT_EQ(B(2, 2), 0);  // the constant column is left at zero
    Mat C(2, 1, {1, 3});
    EXPECT_EQ(C.CenterColumn(1), 2);
    EXPECT_THAT(valuesOf(C), ElementsAre(-1, 1));
    NormalizeColumns(&C, &norms);
    EXPECT_NEAR(norms[1], std::sqrt(2.0), 1e-6);
    const std::string text = MatrixTraits<TypeParam>::classText;
    expectFatal({{[&] { C.NormalizeRow(3); },
                  text + reason::indexOutOfRange + kind::function + "NormalizeRow"},
                 {[&] { C.CenterColumn(2); },
                  text + reason::indexOutOfRange + kind::function + "NormalizeColumn"}});

    // Near the largest value the plain sum of a column overflows, but its mean does not.
    const double big = std::numeric_limits<TypeParam>::max();
    const double tolerance = 4 * epsilonOf<TypeParam> * big;
    const TrappedFaults trapped;
    Mat D(3, 1, {0.7 * big, 0.8 * big, 0.9 * big});
    EXPECT_NEAR(D.CenterColumn(1), 0.8 * big, tolerance);
    EXPECT_NEAR(D(3, 1), 0.1 * big, tolerance);
}

TEST(Reductions, ConditionNumberFromTheSingularValues) {
    const OrvMatrixDouble A(2, 3, {1, 0, 0, 0, 4, 0});
    EXPECT_DOUBLE_EQ(A.ConditionNumber(), 4);  // through the transpose
    EXPECT_THAT(valuesOf(A), ElementsAre(1, 0, 0, 0, 4, 0));
    EXPECT_EQ(OrvMatrixDouble().ConditionNumber(), 0);
    EXPECT_EQ(OrvMatrixDouble(2, 2, {1, 1, 1, 1}).ConditionNumber(), orvBig);
}

TEST(Reductions, FloatNormsSaturateAndHaveTheirOwnNames) {
    const TrappedFaults trapped;
    const OrvMatrix A(2, 2, {3e38, 3e38, 1, 2});
    EXPECT_EQ(A.NormI(), double{std::numeric_limits<float>::max()});
    EXPECT_EQ(A.NormEstimate(), 2 * double{3e38f});
    int j = 0;
    EXPECT_EQ(A.MaxAbsRow(2, &j), 2);
    EXPECT_EQ(j, 2);
    OrvVector v;
    A.GetRowsSumAbs(&v);
    EXPECT_EQ(v[1], std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace numlib
