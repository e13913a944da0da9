// The degeneracy analyses of bounded linear constraints, on rows worked by hand.
#include "numlib/sparse/constraint_degeneration.h"
#include "numlib/sparse/sparse_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ConstraintDegeneration, CompatibilityWithinTheBounds) {
    // x1 + x2 = b with both in [0, 1]; a third row has a free variable; a fourth holds nothing.
    const OrvMatrixDoubleSparse A =
        sparseOf<double>(4, 3, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {3, 1, 1}, {3, 3, 1}});
    const OrvVectorDouble xMin{0, 0, -1e30};
    const OrvVectorDouble xMax{1, 1, 1e30};
    OrvVectorInt compatibility;
    AnalyzeCompatibilities(A, OrvVectorDouble{3, 1, 100, 0}, xMin, xMax, &compatibility);
    EXPECT_THAT(valuesOf(compatibility), ElementsAre(-2, 0, 0, 0));
    AnalyzeCompatibilities(A, OrvVectorDouble{-1, 2, -100, 1}, xMin, xMax, &compatibility);
    EXPECT_THAT(valuesOf(compatibility), ElementsAre(-1, 0, 0, -2));
    EXPECT_EQ(fatalText([&] {
                  AnalyzeCompatibilities(A, OrvVectorDouble(2), xMin, xMax, &compatibility);
              }),
              std::string(reason::dimensionCheck) + " AnalyzeCompatibilities");
}

TEST(ConstraintDegeneration, StatesOfActiveRows) {
    const OrvMatrixDoubleSparse A =
        sparseOf<double>(3, 3, {{1, 1, 1}, {1, 2, 2}, {2, 1, 1}, {2, 3, -1}, {3, 2, 1}});
    const OrvVectorDouble xMin{0, 0, 0};
    const OrvVectorDouble xMax{1, 1, 1};
    OrvVectorInt state;
    OrvVectorInt variables;
    // Row 1 at xMin with positive coefficients only increases: strongly degenerate. Row 2:
    // x1 at its lower bound can only increase the row, x3 at its lower bound with -1 only
    // decreases it: one each. Row 3 is not met.
    const OrvVectorDouble x{0, 0, 0};
    AnalyzeEqualityDegeneration(A, OrvVectorDouble{0, 0, 1}, xMin, xMax, x, &state, &variables);
    EXPECT_THAT(valuesOf(state), ElementsAre(3, 2, 0));
    EXPECT_THAT(valuesOf(variables), ElementsAre(1, 2));
    AnalyzeEqualityDegeneration(A, OrvVectorDouble{5, 0, 1}, xMin, xMax, x, &state, &variables);
    EXPECT_THAT(valuesOf(state), ElementsAre(0, 2, 0));
    EXPECT_THAT(valuesOf(variables), ElementsAre(3));  // the candidate: the decrease-only on ties
    AnalyzeInequalityDegeneration(A, OrvVectorDouble{0, 0, 1}, xMin, xMax, x, &state, &variables);
    EXPECT_THAT(valuesOf(state), ElementsAre(4, 2, 0));
    EXPECT_THAT(valuesOf(variables), ElementsAre(1));  // the increase-only one at its lower bound
}

TEST(ConstraintDegeneration, MovedVariablesStayWithinTheirBounds) {
    // x1 + x2 - x3 - x4 = 0 with all at their lower bound 0: two can only increase the row and
    // two only decrease it, until one moves; the upper bound of x1 lies closer than the step of
    // 1e-4, which used to carry it beyond.
    const OrvMatrixDoubleSparse Aeq =
        sparseOf<double>(1, 4, {{1, 1, 1}, {1, 2, 1}, {1, 3, -1}, {1, 4, -1}});
    const OrvMatrixDoubleSparse Ain(0, 4);
    const OrvVectorDouble xMin{0, 0, 0, 0};
    const OrvVectorDouble xMax{1e-5, 1, 1, 1};
    OrvVectorDouble x{0, 0, 0, 0};
    OrvVectorInt chosen;
    EXPECT_EQ(printedBy([&] {
                  EXPECT_EQ(
                      FindVariablesForDegeneration(Aeq, OrvVectorDouble{0}, Ain, OrvVectorDouble(),
                                                   xMin, xMax, &x, &chosen),
                      0);
              }),
              "\n\niMax 1 nMax 1 kMax 1");
    EXPECT_THAT(valuesOf(chosen), ElementsAre(1));
    EXPECT_GT(x[1], 0);
    EXPECT_LE(x[1], 1e-5);

    // Nothing degenerate: nothing moves. Strongly degenerate: a warning and 1.
    OrvVectorDouble inside{0.5e-5, 0.5e-5, 0.5e-5, 0.5e-5};
    EXPECT_EQ(FindVariablesForDegeneration(Aeq, OrvVectorDouble{0}, Ain, OrvVectorDouble(), xMin,
                                           xMax, &inside, &chosen),
              0);
    EXPECT_THAT(valuesOf(chosen), IsEmpty());
    const OrvMatrixDoubleSparse sum = sparseOf<double>(1, 4, {{1, 1, 1}, {1, 2, 1}});
    OrvVectorDouble low{0, 0, 0, 0};
    const int saved = orvWarningMode;
    orvWarningMode = 0;
    EXPECT_EQ(FindVariablesForDegeneration(sum, OrvVectorDouble{0}, Ain, OrvVectorDouble(), xMin,
                                           xMax, &low, &chosen),
              1);
    orvWarningMode = static_cast<signed char>(saved);
    EXPECT_THAT(valuesOf(low), ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace numlib
