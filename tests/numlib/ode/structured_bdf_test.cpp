// The stiff integrators with band and block-tridiagonal Jacobians, against the dense one.
#include "numlib/library_checks.h"
#include "numlib/ode/bdf_dense.h"
#include "numlib/ode/bdf_structured.h"
#include "support/stiff_problems.h"

namespace numlib {
namespace {

using Vector = OrvVectorDouble;
using Structured = OrvOdeBdfStructuredDouble;
using support::Brusselator;
using testing::HasSubstr;

constexpr double endTime = 2;

template <class Ode>
Vector integrate(Ode& ode, double tolerance, double tOut = endTime) {
    ode.SetTollRel(tolerance);
    ode.SetTollAbs(tolerance * 1e-2);
    return ode(tOut);
}

Vector denseSolution(const Brusselator& problem, double tolerance, double tOut = endTime) {
    OrvOdeBdfDenseDouble ode;
    ode.SetInitialConditions(problem.start(), 0, problem);
    return integrate(ode, tolerance, tOut);
}

/// df/dy of the Brusselator, its two bands on each side.
void brusselatorJacobian(const Brusselator& problem, Vector& y, OrvMatrixDoubleBand& J) {
    const int n = problem.size();
    const double a = problem.diffusion();
    for (int i = 1; i <= problem.points; ++i) {
        const int ui = 2 * i - 1;
        const double u = y[ui];
        const double v = y[ui + 1];
        J(ui, ui) = 2 * u * v - 4 - 2 * a;
        J(ui, ui + 1) = u * u;
        J(ui + 1, ui) = 3 - 2 * u * v;
        J(ui + 1, ui + 1) = -u * u - 2 * a;
        for (const int neighbour : {ui - 2, ui + 2}) {
            if (neighbour < 1 || neighbour > n) continue;
            J(ui, neighbour) = a;
            J(ui + 1, neighbour + 1) = a;
        }
    }
}

TEST(StructuredBdf, SolvesTheBrusselatorAsWellAsTheDenseForm) {
    const TrappedFaults trapped;
    const Brusselator problem{100};
    const Vector reference = denseSolution(problem, 1e-10);
    for (const double tolerance : {1e-4, 1e-6, 1e-8}) {
        const double denseError = (denseSolution(problem, tolerance) - reference).NormI();
        Structured band;
        band.SetInitialConditions(problem.start(), 0, problem, 2, 2);
        Structured blocks;
        blocks.SetInitialConditions(problem.start(), 0, problem, 2);
        Structured analytical;
        analytical.SetInitialConditions(
            problem.start(), 0, problem, 2, 2,
            [&](Vector& y, double, OrvMatrixDoubleBand& J) { brusselatorJacobian(problem, y, J); });
        for (Structured* ode : {&band, &blocks, &analytical}) {
            const double error = (integrate(*ode, tolerance) - reference).NormI();
            EXPECT_LT(error, 3 * denseError + 10 * tolerance) << tolerance;
            EXPECT_GT(ode->GetNumSteps(), 10U);
        }
        EXPECT_EQ(analytical.GetNumNumericalJacobians(), 0U);
        EXPECT_GT(analytical.statistics().numAnalyticalJacobians, 0U);
    }
}

TEST(StructuredBdf, DifferencesOneGroupOfColumnsPerEvaluation) {
    const TrappedFaults trapped;
    struct Case {
        int points;
        int lower, upper, blockSize;
        Structured::Form form;
        int evaluations;
    };
    for (const Case& c :
         {Case{40, 2, 2, 0, Structured::band, 5}, Case{400, 2, 2, 0, Structured::band, 5},
          Case{40, 3, 1, 0, Structured::band, 5},
          Case{40, 0, 0, 2, Structured::tridiagonalBlocks, 6},
          Case{400, 0, 0, 2, Structured::tridiagonalBlocks, 6},
          Case{1, 0, 0, 2, Structured::tridiagonalBlocks, 2},
          Case{2, 5, 5, 0, Structured::band, 4}}) {
        const Brusselator problem{c.points};
        Structured ode;
        c.blockSize > 0 ? ode.SetInitialConditions(problem.start(), 0, problem, c.blockSize)
                        : ode.SetInitialConditions(problem.start(), 0, problem, c.lower, c.upper);
        EXPECT_EQ(ode.form(), c.form);
        EXPECT_EQ(ode.evaluationsPerJacobian(), c.evaluations);
        const Vector y = integrate(ode, 1e-6, 0.5);
        const OdeStatistics& s = ode.statistics();
        ASSERT_GT(s.numNumericalJacobians, 0U);
        EXPECT_EQ(s.numSystemEvaluationsForJacobian, c.evaluations * s.numNumericalJacobians);
        if (c.points > 1) {
            EXPECT_LT((y - denseSolution(problem, 1e-6, 0.5)).NormI(), 1e-4) << c.points;
        }
    }
}

TEST(StructuredBdf, BlocksOfOneAreTheTridiagonalBand) {
    const TrappedFaults trapped;
    Structured ode;
    ode.SetInitialConditions(
        Vector{1, 2, 3}, 0, [](Vector& y, double, Vector& f) { Minus(y, &f); }, 1);
    EXPECT_EQ(ode.form(), Structured::band);
    EXPECT_NEAR(ode(1)[3], 3 * std::exp(-1), 1e-4);
    EXPECT_THAT(printedBy([&] { ode.PrintObject(); }),
                HasSubstr("\nFactorization type: Gauss with band matrix\n"));
}

TEST(StructuredBdf, RefusesShapesThatDoNotFit) {
    const auto system = [](Vector& y, double, Vector& f) { f = y; };
    const std::string refused =
        "OrvOdeDouble class\n\nDimension check failure\nSetInitialConditions";
    Structured ode;
    expectFatal({
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, -1, 2); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 2, -1); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 0); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, -2); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 4); }, refused},
    });
}

}  // namespace
}  // namespace numlib
