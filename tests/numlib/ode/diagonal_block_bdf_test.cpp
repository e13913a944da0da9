// The stiff integrator of diagonal blocks with constant sparse couplings, against the dense one.
#include "numlib/library_checks.h"
#include "numlib/ode/bdf_dense.h"
#include "numlib/ode/bdf_diagonal_block.h"
#include "support/stiff_problems.h"

namespace numlib {
namespace {

using Vector = OrvVectorDouble;
using DiagonalBlocks = OrvOdeBdfDiagonalBlockDouble;
using support::CoupledRobertson;

std::vector<OrvMatrixDoubleSparse> couplingsOf(const CoupledRobertson& problem) {
    std::vector<OrvMatrixDoubleSparse> couplings;
    for (int k = 1; k <= problem.count; ++k) {
        OrvMatrixDoubleSparse C(3, problem.size());
        for (int other = std::max(1, k - 1); other <= std::min(problem.count, k + 1); ++other) {
            C(1, 3 * other - 2) = problem.couplingOf(k, other);
        }
        couplings.push_back(C);
    }
    return couplings;
}

template <class Ode>
Vector integrate(Ode& ode, const CoupledRobertson& problem, double tolerance, double tOut) {
    ode.SetTollRel(tolerance);
    ode.SetTollAbs(1e-14);  // y(2) falls to 1e-13
    ode.SetMinimumConstraints(Vector(problem.size()));
    return ode(tOut);
}

Vector denseSolution(const CoupledRobertson& problem, double tolerance, double tOut) {
    OrvOdeBdfDenseDouble ode;
    ode.SetInitialConditions(problem.start(), 0, problem);
    return integrate(ode, problem, tolerance, tOut);
}

/// The largest error relative to the magnitude of each component.
double relativeError(const Vector& y, const Vector& reference) {
    double largest = 0;
    for (int i = 1; i <= y.Size(); ++i) {
        largest =
            std::max(largest, std::abs(y[i] - reference[i]) / (std::abs(reference[i]) + 1e-12));
    }
    return largest;
}

TEST(DiagonalBlockBdf, SolvesCoupledRobertsonSystemsAsWellAsTheDenseForm) {
    const TrappedFaults trapped;
    const CoupledRobertson problem{20};
    for (const double tOut : {40.0, 4e5}) {
        const Vector reference = denseSolution(problem, 1e-10, tOut);
        for (const double tolerance : {1e-4, 1e-6}) {
            const double denseError =
                relativeError(denseSolution(problem, tolerance, tOut), reference);
            DiagonalBlocks ode(
                problem.start(), 0, problem,
                [&](Vector& y, double t, Vector& f) { problem.kinetics(y, t, f); }, problem.count,
                couplingsOf(problem));
            const Vector y = integrate(ode, problem, tolerance, tOut);
            ASSERT_EQ(ode.GetCalculationState(), OdeState::integrating);
            EXPECT_LT(relativeError(y, reference), 3 * denseError + 20 * tolerance)
                << tOut << " " << tolerance;
        }
    }
}

TEST(DiagonalBlockBdf, CostsBlockSizeEvaluationsPerJacobianWhateverTheBlockCount) {
    const TrappedFaults trapped;
    for (const int count : {2, 10, 60}) {
        const CoupledRobertson problem{count};
        DiagonalBlocks ode(
            problem.start(), 0, problem,
            [&](Vector& y, double t, Vector& f) { problem.kinetics(y, t, f); }, count,
            couplingsOf(problem));
        EXPECT_EQ(ode.numBlocks(), count);
        EXPECT_EQ(ode.blockSize(), 3);
        integrate(ode, problem, 1e-6, 1);
        const OdeStatistics& s = ode.statistics();
        ASSERT_GT(s.numNumericalJacobians, 0U);
        EXPECT_EQ(s.numSystemEvaluationsForJacobian, 4 * s.numNumericalJacobians);
        EXPECT_GE(ode.sweeps(), 1);
    }
}

TEST(DiagonalBlockBdf, RefusesBlocksThatDoNotFit) {
    const auto system = [](Vector& y, double, Vector& f) { f = y; };
    const std::string refused =
        "OrvOdeDouble class\n\nDimension check failure\nSetInitialConditions";
    const auto couplings = [](int count, int rows, int columns) {
        return std::vector<OrvMatrixDoubleSparse>(count, OrvMatrixDoubleSparse(rows, columns));
    };
    DiagonalBlocks ode;
    expectFatal({
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, system, 0, couplings(0, 6, 6)); },
         refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, system, 4, couplings(4, 1, 6)); },
         refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, system, 2, couplings(3, 3, 6)); },
         refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, system, 2, couplings(2, 2, 6)); },
         refused},
        {[&] { ode.SetInitialConditions(Vector(6), 0, system, system, 2, couplings(2, 3, 5)); },
         refused},
    });
}

}  // namespace
}  // namespace numlib
