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

/// The pattern of a band, with the corners (1, n) and (n, 1) when `periodic`.
OrvMatrixCoefficientsExistence bandPattern(int n, int lower, int upper, bool periodic = false) {
    OrvMatrixCoefficientsExistence pattern(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = std::max(1, i - lower); j <= std::min(n, i + upper); ++j) pattern(i, j);
    }
    if (periodic) {
        pattern(1, n);
        pattern(n, 1);
    }
    return pattern;
}

TEST(StructuredBdf, ChoosesTheFormOfAPatternBySizeWidthsAndDensity) {
    struct Case {
        int n;
        int lower, upper;
        int dropped;  ///< elements removed from the band, from row 1 on
        Structured::Form form;
    };
    const auto system = [](Vector& y, double, Vector& f) { Minus(y, &f); };
    for (const Case& c :
         {Case{10, 1, 1, 0, Structured::dense}, Case{11, 1, 1, 0, Structured::patternBand},
          Case{40, 6, 6, 0, Structured::dense}, Case{60, 6, 6, 0, Structured::patternBand},
          Case{60, 6, 6, 620, Structured::sparse}, Case{60, 30, 30, 0, Structured::sparse},
          Case{60, 0, 9, 0, Structured::patternBand}}) {
        OrvMatrixCoefficientsExistence pattern = bandPattern(c.n, c.lower, c.upper);
        for (int i = 1, removed = 0; i <= c.n && removed < c.dropped; ++i) {
            for (int j = 1; j <= c.n && removed < c.dropped; ++j) {
                if (i != j && pattern.Existing(i, j)) {
                    pattern.RemoveElement(i, j);
                    ++removed;
                }
            }
        }
        Structured ode;
        ode.SetInitialConditions(Vector(c.n), 0, system, &pattern);
        EXPECT_EQ(ode.form(), c.form) << c.n << " " << c.lower << " " << c.dropped;
        EXPECT_EQ(pattern.numRows(), 0);  // the object's previous pattern: none
    }
}

TEST(StructuredBdf, SolvesTheBrusselatorFromItsPattern) {
    const TrappedFaults trapped;
    const Brusselator problem{100};
    const Vector reference = denseSolution(problem, 1e-10);
    const double tolerance = 1e-6;
    const double denseError = (denseSolution(problem, tolerance) - reference).NormI();
    for (const bool periodic : {false, true}) {
        for (const bool analytical : {false, true}) {
            OrvMatrixCoefficientsExistence pattern = bandPattern(problem.size(), 2, 2, periodic);
            Structured ode;
            // Outlives the Jacobian function, which the integrator keeps.
            OrvMatrixDoubleBand band(problem.size(), problem.size(), 2, 2);
            if (analytical) {
                ode.SetInitialConditions(problem.start(), 0, problem, &pattern,
                                         [&](Vector& y, double, OrvMatrixDoubleSparse& J) {
                                             brusselatorJacobian(problem, y, band);
                                             for (int i = 1; i <= problem.size(); ++i) {
                                                 for (int j = band.firstColumn(i);
                                                      j <= band.lastColumn(i); ++j) {
                                                     if (band(i, j) != 0) J(i, j) = band(i, j);
                                                 }
                                             }
                                         });
            } else {
                ode.SetInitialConditions(problem.start(), 0, problem, &pattern);
            }
            EXPECT_EQ(ode.form(), periodic ? Structured::sparse : Structured::patternBand);
            EXPECT_EQ(ode.evaluationsPerJacobian(),
                      5);  // the corners share no row with their groups
            const double error = (integrate(ode, tolerance) - reference).NormI();
            EXPECT_LT(error, 3 * denseError + 10 * tolerance) << periodic << analytical;
            EXPECT_EQ(ode.GetNumNumericalJacobians() == 0, analytical);
            if (periodic) {
                EXPECT_NE(ode.sparseMethod(), OrvFactoredDoubleSparseUnspecified::none);
            }
        }
    }
}

/// Robertson's kinetics in every block of three, with a constant locked coupling L: f = fD + L y.
struct LockedRobertson {
    support::CoupledRobertson kinetics;
    OrvMatrixDoubleSparseLockedByRows coupling;

    void operator()(Vector& y, double t, Vector& f) const {
        kinetics.kinetics(y, t, f);
        Vector coupled;
        Product(coupling, y, &coupled);
        f += coupled;
    }
};

TEST(StructuredBdf, SolvesRobertsonBlocksWithALockedCoupling) {
    const TrappedFaults trapped;
    const int count = 12;
    const support::CoupledRobertson kinetics{count, 1e-3};
    for (const bool perBlock : {false, true}) {
        const int size = perBlock ? count : 3 * count;
        OrvMatrixDoubleSparse S(size, size);
        for (int k = 1; k <= count; ++k) {
            for (int other = std::max(1, k - 1); other <= std::min(count, k + 1); ++other) {
                const int i = perBlock ? k : 3 * k - 2;
                const int j = perBlock ? other : 3 * other - 2;
                S(i, j) = kinetics.couplingOf(k, other);
            }
        }
        const LockedRobertson problem{kinetics, OrvMatrixDoubleSparseLockedByRows(S)};
        const auto solve = [&](auto& ode, double tolerance) {
            ode.SetTollRel(tolerance);
            ode.SetTollAbs(1e-14);
            ode.SetMinimumConstraints(Vector(kinetics.size()));
            return ode(40);
        };
        OrvOdeBdfDenseDouble reference;
        reference.SetInitialConditions(kinetics.start(), 0, problem);
        const Vector expected = solve(reference, 1e-10);

        Structured ode;
        const OrvVectorInt sizes(count, std::vector<int>(count, 3).data());
        ode.SetInitialConditions(
            kinetics.start(), 0, problem,
            [&](Vector& y, double t, Vector& f) { kinetics.kinetics(y, t, f); }, sizes,
            problem.coupling);
        EXPECT_EQ(ode.form(),
                  perBlock ? Structured::lockedPerBlock : Structured::lockedPerVariable);
        EXPECT_EQ(ode.evaluationsPerJacobian(), 4);
        const Vector y = solve(ode, 1e-6);
        ASSERT_EQ(ode.GetCalculationState(), OdeState::integrating);
        for (int i = 1; i <= y.Size(); ++i) {
            EXPECT_NEAR(y[i], expected[i], 1e-4 * std::abs(expected[i]) + 1e-12)
                << perBlock << " " << i;
        }
        const OdeStatistics& s = ode.statistics();
        EXPECT_EQ(s.numSystemEvaluationsForJacobian, 4 * s.numNumericalJacobians);
    }
}

/// k cells of a fast u that stays in its cell and slow v, w that diffuse with `a`: the unknowns are
/// u1..uk, then v1, w1, ..., vk, wk, so the Jacobian is four blocks with a block-tridiagonal D.
struct FastAndSlow {
    int k;
    double a;

    Vector start() const {
        Vector y(3 * k);
        for (int i = 1; i <= k; ++i) {
            y[i] = 1 + 0.5 * std::sin(6.0 * i / k);
            y[k + 2 * i - 1] = 3;
            y[k + 2 * i] = 1;
        }
        return y;
    }

    void operator()(Vector& y, double, Vector& f) const {
        for (int i = 1; i <= k; ++i) {
            const double u = y[i];
            const int vi = k + 2 * i - 1;
            const double v = y[vi];
            const double w = y[vi + 1];
            const double vLeft = i > 1 ? y[vi - 2] : 3;
            const double vRight = i < k ? y[vi + 2] : 3;
            const double wLeft = i > 1 ? y[vi - 1] : 1;
            const double wRight = i < k ? y[vi + 3] : 1;
            f[i] = 1 + u * u * v - 4 * u + 0.1 * w;
            f[vi] = 3 * u - u * u * v + a * (vLeft - 2 * v + vRight);
            f[vi + 1] = u - w + a * (wLeft - 2 * w + wRight);
        }
    }
};

TEST(StructuredBdf, SolvesFourBlockSystemsThroughTheSchurComplement) {
    const TrappedFaults trapped;
    constexpr int k = 30;
    for (const Structured::Form form :
         {Structured::fourBlocksTridiagonal, Structured::fourBlocksDiagonal,
          Structured::fourBlocksBand}) {
        const FastAndSlow problem{k, form == Structured::fourBlocksDiagonal ? 0.0 : 50.0};
        OrvOdeBdfDenseDouble dense;
        dense.SetInitialConditions(problem.start(), 0, problem);
        const Vector reference = integrate(dense, 1e-10);
        const double denseError = [&] {
            OrvOdeBdfDenseDouble ode;
            ode.SetInitialConditions(problem.start(), 0, problem);
            return (integrate(ode, 1e-6) - reference).NormI();
        }();
        Structured ode;
        if (form == Structured::fourBlocksTridiagonal)
            ode.SetInitialConditions(problem.start(), 0, problem, 3 * k, 1, 2);
        if (form == Structured::fourBlocksDiagonal)
            ode.SetInitialConditions(problem.start(), 0, problem, k, 2 * k, 1, 2);
        if (form == Structured::fourBlocksBand)
            ode.SetInitialConditions(problem.start(), 0, problem, 3 * k, 1, 2, 2, 2);
        EXPECT_EQ(ode.form(), form);
        const Vector y = integrate(ode, 1e-6);
        ASSERT_EQ(ode.GetCalculationState(), OdeState::integrating) << form;
        EXPECT_LT((y - reference).NormI(), 3 * denseError + 1e-5) << form;
        EXPECT_LT(ode.evaluationsPerJacobian(), 10) << form;
    }
}

TEST(StructuredBdf, RefusesPatternsAndLockedCouplingsThatDoNotFit) {
    const auto system = [](Vector& y, double, Vector& f) { f = y; };
    const std::string refused =
        "OrvOdeDouble class\n\nDimension check failure\nSetInitialConditions";
    const auto locked = [](int rows, int columns) {
        return OrvMatrixDoubleSparseLockedByRows(OrvMatrixDoubleSparse(rows, columns));
    };
    OrvMatrixCoefficientsExistence wrong(5, 6);
    Structured ode;
    expectFatal({
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 6, 0, 0); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 6, 2, 2); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 5, 1, 2); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 2, 4, 0, 0); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 3, 3, 1, 2); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, 6, 1, 2, 0, 0); }, refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, &wrong); }, refused},
        {[&] {
             ode.SetInitialConditions(Vector(6), 0, system, system, OrvVectorInt{2, 3},
                                      locked(6, 6));
         },
         refused},
        {[&] {
             ode.SetInitialConditions(Vector(6), 0, system, system, OrvVectorInt{3, 3, 0},
                                      locked(6, 6));
         },
         refused},
        {[&] {
             ode.SetInitialConditions(Vector(6), 0, system, system, OrvVectorInt{3, 3},
                                      locked(3, 3));
         },
         refused},
        {[&] {
             ode.SetInitialConditions(Vector(6), 0, system, system, OrvVectorInt{2, 4},
                                      locked(2, 2));
         },
         refused},
        {[&] {
             ode.SetInitialConditions(Vector(6), 0, system, system, OrvVectorInt{}, locked(0, 0));
         },
         refused},
    });
}

}  // namespace
}  // namespace numlib
