// The boundary-value solver on scalar problems u'' = g(u, u') whose answers are known.
#include "bvp/solver.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace bvp {
namespace {

using testing::HasSubstr;
using testing::Not;
using Vector = std::vector<double>;

/// A caller of the solver: u_t = u'' - g(u, u') on [0, 1] with u(0) = 0 and a given u(1).
struct ScalarProblem {
    std::function<double(double u, double slope)> g;
    double right = 0.0;
    Problem problem{};
    Settings settings{};
    std::vector<Request> requests{};
    Vector timeSteps{};
    Vector previous{}, below{}, diagonal{}, above{};

    REPORT solve(Output output = {}, const Clock& clock = CPUTIM) {
        BVSOLV solver(output, clock);
        solver.start(problem, settings);
        for (Request request; (request = solver.next()) != Request::finished;) {
            requests.push_back(request);
            Exchange& exchange = solver.exchange();
            if (request == Request::FUNCTN) exchange.BUFFER = residual(exchange.BUFFER, exchange);
            if (request == Request::JACOBN) factor(exchange);
            if (request == Request::SOLVE) substitute(exchange.BUFFER);
            if (request == Request::STORE) previous = exchange.BUFFER;
            if (request == Request::STORE) timeSteps.push_back(exchange.TSNOW);
        }
        return solver.report();
    }

    /// The printed output of a solve.
    std::string printed(const Clock& clock = CPUTIM) {
        records::TextFile file;
        try {
            solve({&file}, clock);
        } catch (const ERROR&) {
            file.line("stopped");
        }
        return file.contents();
    }

    Vector residual(const Vector& u, const Exchange& exchange) const {
        const Vector& x = problem.X;
        Vector f = u;
        f.back() -= right;
        for (std::size_t j = 1; j + 1 < u.size(); ++j) {
            const double left = x[j] - x[j - 1], next = x[j + 1] - x[j];
            const double slopeLeft = (u[j] - u[j - 1]) / left, slopeNext = (u[j + 1] - u[j]) / next;
            const double slope = (slopeLeft * next + slopeNext * left) / (left + next);
            f[j] = g(u[j], slope) - 2.0 * (slopeNext - slopeLeft) / (left + next);
            if (exchange.TIMDEP) f[j] += (u[j] - previous[j]) / exchange.TSNOW;
        }
        return f;
    }

    void factor(Exchange& exchange) {
        const Vector base = residual(exchange.BUFFER, exchange);
        const std::size_t n = base.size();
        below = diagonal = above = Vector(n);
        for (std::size_t j = 0; j < n; ++j) {
            Vector u = exchange.BUFFER;
            u[j] += 1e-7;
            const Vector f = residual(u, exchange);
            if (j > 0) above[j - 1] = (f[j - 1] - base[j - 1]) / 1e-7;
            diagonal[j] = (f[j] - base[j]) / 1e-7;
            if (j + 1 < n) below[j + 1] = (f[j + 1] - base[j + 1]) / 1e-7;
        }
        for (std::size_t j = 1; j < n; ++j) {
            below[j] /= diagonal[j - 1];
            diagonal[j] -= below[j] * above[j - 1];
        }
        exchange.CONDNO = 1000.0;
    }

    void substitute(Vector& b) const {
        for (std::size_t j = 1; j < b.size(); ++j) b[j] -= below[j] * b[j - 1];
        b.back() /= diagonal.back();
        for (std::size_t j = b.size() - 1; j-- > 0;)
            b[j] = (b[j] - above[j] * b[j + 1]) / diagonal[j];
    }

    double largestError(const std::function<double(double)>& exact) const {
        double error = 0.0;
        for (std::size_t j = 0; j < problem.X.size(); ++j) {
            error = std::max(error, std::abs(problem.U[j] - exact(problem.X[j])));
        }
        return error;
    }
};

ScalarProblem onFivePoints(std::function<double(double, double)> g, double right) {
    return {std::move(g), right,
            Problem{.COMPS = 1,
                    .X = {0.0, 0.25, 0.5, 0.75, 1.0},
                    .U = Vector(5, 0.0),
                    .LOWER = Vector(5, -50.0),
                    .UPPER = Vector(5, 50.0),
                    .ACTIVE = {true},
                    .MARK = {}}};
}

/// u'' + lambda e^u = 0 has two solutions below lambda = 3.51 and none above.
ScalarProblem bratu(double lambda) {
    return onFivePoints([lambda](double u, double) { return -lambda * std::exp(u); }, 0.0);
}

ScalarProblem boundaryLayer() {
    return onFivePoints([](double u, double) { return 1e4 * u; }, 1.0);
}

double lowerBratuSolution(double x) {
    constexpr double theta = 1.5171645990507543;  // theta = sqrt(2) cosh(theta / 4)
    return -2.0 * std::log(std::cosh((x - 0.5) * theta / 2.0) / std::cosh(theta / 4.0));
}

TEST(BoundaryValueSolver, ResolvesABoundaryLayerWhereItIs) {
    ScalarProblem layer = boundaryLayer();
    layer.settings.refinement = {.TOLER1 = 0.02, .TOLER2 = 0.02};
    ASSERT_EQ(layer.solve(), REPORT::SUCCESS);
    EXPECT_LT(layer.largestError([](double x) { return std::exp(100.0 * (x - 1.0)); }), 1e-3);
    const Vector& x = layer.problem.X;
    EXPECT_TRUE(std::ranges::is_sorted(x));
    EXPECT_LT(x.back() - x[x.size() - 2], 0.01 * x[1]);
    EXPECT_THAT(x, testing::IsSupersetOf({0.25, 0.5, 0.75}));
}

TEST(BoundaryValueSolver, SolvesBratusProblem) {
    ScalarProblem problem = bratu(1.0);
    problem.settings.refinement.TOLER2 = 0.05;
    ASSERT_EQ(problem.solve(), REPORT::SUCCESS);
    EXPECT_LT(problem.largestError(lowerBratuSolution), 2e-5);
}

TEST(BoundaryValueSolver, TimeStepsRescueASearchThatFails) {
    // Beyond the hump of this source Newton's steps lead away from the root, into the bounds.
    ScalarProblem problem =
        onFivePoints([](double u, double) { return 1e6 * u / (1 + u * u); }, 0.0);
    problem.problem.U = {0.0, 3.0, 4.0, 3.0, 0.0};
    problem.settings.ADAPT = false;
    problem.settings.NFAIL = 0;
    const Vector guess = problem.problem.U;
    EXPECT_EQ(problem.solve(), REPORT::noSolution);
    EXPECT_EQ(problem.problem.U, guess);

    problem.settings.NFAIL = 20;
    EXPECT_EQ(problem.solve(), REPORT::SUCCESS);
    EXPECT_LT(problem.largestError([](double) { return 0.0; }), 1e-8);
}

TEST(BoundaryValueSolver, ReportsAProblemWithoutSolution) {
    // Long steps run into the blow-up; short ones would alternate with the search for ever.
    for (const double longest : {1e-2, 1e-9}) {
        ScalarProblem problem = bratu(5.0);
        problem.settings.level = {1, 0};
        problem.settings.NFAIL = 10;
        problem.settings.timeSteps.TSINIT = problem.settings.timeSteps.TSMAX = longest;
        EXPECT_THAT(problem.printed(),
                    HasSubstr("\n BVSOLV:  FAILURE.  NO SOLUTION WAS FOUND, NOT EVEN ON THE\n"
                              "          FIRST GRID.\n"));
        if (longest == 1e-9) {
            EXPECT_EQ(problem.timeSteps.size(), 100 * 10);
        }
    }
}

TEST(BoundaryValueSolver, KeepsToTheLimitsOnPoints) {
    ScalarProblem layer = boundaryLayer();
    layer.settings.refinement = {.LIMIT = 2, .PMAX = 10};
    EXPECT_EQ(layer.solve(), REPORT::unresolved);
    EXPECT_EQ(layer.problem.POINTS(), 10);
    EXPECT_EQ(std::ranges::count(layer.requests, Request::UPDATE), 3);
    EXPECT_EQ(std::ranges::count(layer.problem.MARK, true), 1);
}

TEST(BoundaryValueSolver, IntegratesOnlyWithGrowingSteps) {
    ScalarProblem problem = bratu(1.0);
    problem.settings.NPRE = -7;
    problem.settings.timeSteps = {.search = {}, .TSINIT = 1e-5, .TSMAX = 3e-5, .TSAGE = 2};
    EXPECT_EQ(problem.solve(), REPORT::SUCCESS);
    EXPECT_EQ(problem.timeSteps, (Vector{1e-5, 1e-5, 2e-5, 2e-5, 3e-5, 3e-5, 3e-5}));
    EXPECT_EQ(std::ranges::count(problem.requests, Request::JACOBN), 3);
    EXPECT_NEAR(problem.problem.U[2], 15e-5, 1e-7);
}

TEST(BoundaryValueSolver, LogsOneLinePerActivity) {
    ScalarProblem problem = onFivePoints([](double, double) { return 0.0; }, 0.0);
    problem.settings.level = {1, 1};
    const std::string log = problem.printed();
    EXPECT_THAT(
        log, HasSubstr("              START                              5              \n"
                       "             NEWTON        NULL        3.00           0    1    \n"
                       "\n"
                       "             REFINE                              5                      \n"
                       "\n"
                       " BVSOLV:  FINAL SOLUTION:\n\n"
                       " BVSOLV:  SUCCESS.  BOUNDARY VALUE PROBLEM SOLVED.\n"));
    using enum Request;
    EXPECT_EQ(problem.requests,
              (std::vector{SAVE, SHOW, JACOBN, FUNCTN, SOLVE, SAVE, FUNCTN, SHOW}));

    problem.settings.level = {2, 0};
    EXPECT_THAT(problem.printed(), AllOf(HasSubstr("CALLING REFINE TO ADAPT THE MESH."),
                                         HasSubstr("NEWTON SOLVED THE STEADY-STATE PROBLEM."),
                                         Not(HasSubstr("LOG OF"))));
}

TEST(BoundaryValueSolver, RefusesBadInput) {
    const std::pair<void (*)(ScalarProblem&), std::string> cases[] = {
        {[](auto& p) {
             p.settings.level = {0, 1};
         },
         "NOT ORDERED.\n\n                   0  LEVEL(1) FOR MESSAGES\n"},
        {[](auto& p) { p.settings.PASSES = 0; }, "PASSES MUST BE POSITIVE"},
        {[](auto& p) { p.settings.refinement.PMAX = 4; }, "VARIABLES ARE INCONSISTENT"},
        {[](auto& p) { p.problem.LOWER[2] = 60.0; }, "ERROR.  NEWTON ERRS."},
        {[](auto& p) { p.settings.NPRE = 1, p.settings.timeSteps.TSDEC = 1.0; }, "TIMSTP ERRS."},
        {[](auto& p) { p.settings.refinement.TOLER1 = 0.0; }, "ERROR.  REFINE ERRS."},
    };
    for (const auto& [damage, message] : cases) {
        ScalarProblem problem = bratu(1.0);
        damage(problem);
        EXPECT_THAT(problem.printed(), AllOf(HasSubstr(message), HasSubstr("stopped")));
    }
}

TEST(WorkReport, IsPrintedWhenTheClockRuns) {
    ScalarProblem problem = bratu(1.0);
    problem.settings.level = {1, 0};
    const std::string log = problem.printed([time = 0.0]() mutable { return time += 0.5; });
    EXPECT_THAT(log, HasSubstr("SECONDS . FRACTION"));
    EXPECT_THAT(log,
                HasSubstr("POINTS   TOTAL  TIMSTP NEWTON REFINE  FUNCTN JACOBN  SOLVE  OTHER"));
    EXPECT_THAT(log, HasSubstr("\n           TOTAL             0.0"));
    EXPECT_THAT(log, HasSubstr("\n               5     0.500     0.50    0.500  "));
}

TEST(WorkReport, WritesTimes) {
    EXPECT_EQ(TIMWOR(0.5), "       .5");
    EXPECT_EQ(TIMWOR(75.3), "   1:15.3");
    EXPECT_EQ(TIMWOR(3725.0), "1:02:05.0");
    EXPECT_EQ(TIMWOR(40000.0), " 11:06:40");
}

}  // namespace
}  // namespace bvp
