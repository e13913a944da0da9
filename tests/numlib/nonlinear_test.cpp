// The nonlinear solver: hard systems, systems without a root, bounds and life cycle.
#include <cmath>
#include <numbers>

#include "library_checks.h"
#include "numlib/containers.h"
#include "numlib/nonlinear/nonlinear_system.h"

namespace numlib {
namespace {

using Solver = OrvNonLinearSystemDouble;
using Vector = OrvVectorDouble;
using testing::ElementsAre;
using testing::HasSubstr;

void rosenbrock(Vector& x, Vector& f) {
    f = Vector{10 * (x[2] - x[1] * x[1]), 1 - x[1]};
}

void powellSingular(Vector& x, Vector& f) {
    f = Vector{x[1] + 10 * x[2], std::sqrt(5) * (x[3] - x[4]), std::pow(x[2] - 2 * x[3], 2),
               std::sqrt(10) * std::pow(x[1] - x[4], 2)};
}

void powellBadlyScaled(Vector& x, Vector& f) {
    f = Vector{1e4 * x[1] * x[2] - 1, std::exp(-x[1]) + std::exp(-x[2]) - 1.0001};
}

void helicalValley(Vector& x, Vector& f) {
    const double turns = std::atan(x[2] / x[1]) / (2 * std::numbers::pi) + (x[1] < 0 ? 0.5 : 0);
    f = Vector{10 * (x[3] - 10 * turns), 10 * (std::hypot(x[1], x[2]) - 1), x[3]};
}

void broydenTridiagonal(Vector& x, Vector& f) {
    for (int i = 1; i <= x.Size(); ++i) {
        const double neighbours = (i > 1 ? x[i - 1] : 0) + 2 * (i < x.Size() ? x[i + 1] : 0);
        f[i] = (3 - 2 * x[i]) * x[i] - neighbours + 1;
    }
}

/// From (8, 1) the first Newton step leads to a negative argument.
void logarithm(Vector& x, Vector& f) {
    f = Vector{std::log(x[1]), x[2] - 1};
}

/// The Jacobian is singular everywhere.
void repeatedEquation(Vector& x, Vector& f) {
    f = x[1] * x[1] + x[2] * x[2] - 4;
}

void noRoot(Vector& x, Vector& f) {
    f = Vector{x[1] * x[1] + x[2] * x[2] + 1, x[1] - x[2]};
}

Vector filled(int n, double value) {
    Vector v(n);
    return v = value;
}

struct Solution {
    Vector x;
    Vector f;

    explicit Solution(const Solver& solver) { solver.GetSolution(&x, &f); }
};

TEST(NonLinearSystem, SolvesTheClassicHardSystems) {
    struct Case {
        const char* name;
        NonLinearSystem system;
        Vector start;
        Vector root;  ///< empty where only the residuals are checked
    };
    const Case cases[] = {
        {"Rosenbrock", rosenbrock, {-1.2, 1}, {1, 1}},
        {"Rosenbrock from afar", rosenbrock, {-120, 100}, {1, 1}},
        {"Powell singular", powellSingular, {3, -1, 0, 1}, Vector(4)},
        {"Powell badly scaled", powellBadlyScaled, {0, 1}, {1.0981593e-5, 9.1061467}},
        {"helical valley", helicalValley, {-1, 0, 0}, {1, 0, 0}},
        {"Broyden tridiagonal", broydenTridiagonal, filled(30, -1), {}},
        {"logarithm", logarithm, {8, 1}, {1, 1}},
        {"repeated equation", repeatedEquation, {3, 1}, {}},
    };
    const TrappedFaults trapped;
    for (const auto& [name, system, start, root] : cases) {
        Solver solver(start, system);
        EXPECT_TRUE(isConverged(solver())) << name;
        const Solution found(solver);
        EXPECT_LT(found.f.NormI(), 1e-5) << name;
        if (root.Size() == 0) continue;
        EXPECT_LT((found.x - root).NormI(), 1e-5) << name;
    }
}

TEST(NonLinearSystem, ReportsSystemsWithoutARoot) {
    const NonLinearSystem systems[] = {
        noRoot,
        [](Vector& x, Vector& f) {
            f = Vector{std::atan(x[1]) + 2, std::atan(x[2]) + 2};
        },
        [](Vector& x, Vector& f) {
            f = Vector{std::exp(x[1]) + 1, x[2]};
        },
        [](Vector& x, Vector& f) {
            f = Vector{x[1] + x[2], x[1] + x[2] - 1};
        },
        [](Vector&, Vector& f) { f = NAN; },
    };
    const TrappedFaults trapped;
    for (const auto& system : systems) {
        for (const Vector& start : {Vector{2, 3}, Vector{0, 0}, Vector{-0.1, 40}}) {
            Solver solver(start, system);
            EXPECT_EQ(solver(100000), NlsState::failed) << &system - systems << " " << start[1];
        }
    }
}

TEST(NonLinearSystem, KeepsTheBestPointOfAllItsStarts) {
    // The valley at x = 2 is the deeper one; the last start lies in the one at x = -2.
    Solver solver({2.5, 0}, [](Vector& x, Vector& f) {
        f = Vector{std::pow(std::abs(x[1]) - 2, 2) + (x[1] > 0 ? 1 : 3), x[2]};
    });
    while (solver(0) == NlsState::searching) {
        if (solver.statistics().numReInitializations == 0) continue;
        ASSERT_LT(Solution(solver).f.Norm2(), 1.1);
    }
    EXPECT_EQ(solver.statistics().numReInitializations, 4);
    EXPECT_THAT(printedBy([&] { solver.Print(); }), HasSubstr("impossible to reach the solution"));
}

TEST(NonLinearSystem, BoundsSelectTheRoot) {
    // From the left, Newton's method heads for the root at -1.
    const auto system = [](Vector& x, Vector& f) {
        EXPECT_GE(x[1], -0.5);
        f = Vector{x[1] * x[1] - 1, x[2] - x[1]};
    };
    Solver solver({-3, 0}, system);
    solver.SetMinimumConstraints({-0.5, -5});
    solver.SetMaximumConstraints({5, 5});
    EXPECT_THAT(valuesOf(Solution(solver).x), ElementsAre(-0.5, 0));
    EXPECT_TRUE(isConverged(solver()));
    EXPECT_NEAR(Solution(solver).x[1], 1, 1e-6);
}

TEST(NonLinearSystem, TakesItsJacobianFromAFunctionOrAMatrix) {
    const auto jacobian = [](Vector& x, OrvMatrixDouble& J) {
        J = OrvMatrixDouble(2, 2, {-20 * x[1], 10, -1, 0});
    };
    Solver solver({-1.2, 1}, rosenbrock, jacobian);
    EXPECT_TRUE(isConverged(solver()));
    EXPECT_EQ(solver.statistics().numNumericalJacobians, 0);

    const OrvMatrixDouble A(2, 2, {2, 1, 1, 3});
    solver.Restart(
        {2, 2},
        [&](Vector& x, Vector& f) {
            f = A * x - Vector{3, 4};
        },
        A, true);
    EXPECT_TRUE(isConverged(solver()));
    EXPECT_EQ(solver.statistics().numSystemEvaluations, 2);

    solver.Restart({2, 2}, noRoot, A, true);
    EXPECT_EQ(solver(), NlsState::gaveUp);
}

TEST(NonLinearSystem, ResumesOnlyWhenThereIsSomethingToDo) {
    Solver solver({-1.2, 1}, rosenbrock);
    const int& evaluations = solver.statistics().numSystemEvaluations;
    EXPECT_EQ(solver(-1), NlsState::searching);
    EXPECT_EQ(evaluations, 1);
    EXPECT_THAT(printedBy([&] { solver.Print(); }), HasSubstr("DUBIOUS"));
    EXPECT_EQ(solver.GetCalculationState(), NlsState::searching);

    const NlsState converged = solver();
    const int spent = evaluations;
    EXPECT_EQ(solver(), converged);
    EXPECT_EQ(evaluations, spent);
    solver.SetTolerance(Vector{1e-12, 1e-12}, 1e-12);
    EXPECT_TRUE(isConverged(solver()));
    EXPECT_GT(evaluations, spent);

    solver.Restart({1, 1});
    EXPECT_EQ(solver(), NlsState::phiWConverged);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(Solver()(), NlsState::notInitialized);
}

TEST(NonLinearSystem, TheReportDoubtsASolutionWithLargeResiduals) {
    Solver solver({1, 1}, [](Vector& x, Vector& f) {
        f = 1e15 * Vector{x[1] * x[1] - 2, x[2] - 1};
    });
    ASSERT_TRUE(isConverged(solver()));
    EXPECT_THAT(printedBy([&] { solver.Print(); }), HasSubstr("residuals are large"));
    EXPECT_EQ(solver.GetCalculationState(), NlsState::dubious);
}

TEST(NonLinearSystem, StopsOnRequest) {
    Solver solver({-1.2, 1}, [](Vector& x, Vector& f) { rosenbrock(x, f), orvStopFlag = 1; });
    EXPECT_EQ(solver(), NlsState::stopped);
    orvStopFlag = 0;
    solver.Restart({1, 2}, [](Vector&, Vector&) { throw OrvExceptionHandling(); });
    EXPECT_THROW(solver(), OrvExceptionHandling);
    EXPECT_EQ(solver(), NlsState::stopped);
}

TEST(NonLinearSystem, RefusesWrongSettings) {
    Solver solver({0, 1}, rosenbrock);
    const std::string name = "OrvNonLinearSystemDouble class\n";
    expectFatal({
        {[&] { Solver({1}, rosenbrock); }, name + " N must be >= 2"},
        {[&] {
             solver.Restart({1, 2, 3});
         },
         "Restart\n" + name + reason::dimensionCheck},
        {[&] { solver.SetConstraints({0}, {1}); },
         "SetConstraints\n" + name + reason::dimensionCheck},
        {[&] {
             solver.SetConstraints({0, 1}, {1, 1});
         },
         "xMin[2] >= xMax[2]"},
        {[&] { solver.SetTolerance(0.0, 1e-5), solver(); }, name + "wrong value of Tollerance"},
        {[&] {
             solver.SetMinimumConstraints({0, 0});
         },
         "\n" + name + "The constraints have to be assigned before starting the search"},
    });
}

}  // namespace
}  // namespace numlib
