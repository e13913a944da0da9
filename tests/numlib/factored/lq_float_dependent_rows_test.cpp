// The float LQ factorization's test of dependent rows: its threshold never falls below what float
// rounding can tell apart, so that an exact duplicate row is found at any number of columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "numlib/both_precisions.h"
#include "numlib/factored/constrained_least_squares.h"
#include "numlib/factored/householder.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

constexpr double floatEpsilon = epsilonOf<float>;

/// m x n, normally distributed.
OrvMatrix randomMatrix(int m, int n, std::mt19937& generator) {
    OrvMatrix A(m, n);
    std::normal_distribution<double> normal;
    for (float& a : A.elements()) a = static_cast<float>(normal(generator));
    return A;
}

OrvVector randomVector(int n, std::mt19937& generator) {
    OrvVector v(n);
    std::normal_distribution<double> normal;
    for (float& e : v.elements()) e = static_cast<float>(normal(generator));
    return v;
}

OrvMatrixDouble inDouble(const OrvMatrix& A) {
    OrvMatrixDouble D(A.numRows(), A.numColumns());
    std::ranges::copy(A.elements(), D.elements().begin());
    return D;
}

OrvVectorDouble inDouble(const OrvVector& v) {
    OrvVectorDouble d(v.Size());
    std::ranges::copy(v.elements(), d.elements().begin());
    return d;
}

double norm(std::span<const double> v) {
    double sum = 0;
    for (const double e : v) sum += e * e;
    return std::sqrt(sum);
}

/// The largest |A_i x - b_i| / (|A_i| |x|) over the rows i, formed in double.
double largestRelativeResidual(const OrvMatrix& A, const OrvVector& x, const OrvVector& b) {
    const std::vector<double> solution(x.elements().begin(), x.elements().end());
    double largest = 0;
    for (int i = 0; i < A.numRows(); ++i) {
        const std::span<const float> row = A.rowAt(i);
        double sum = -double{b.elements()[i]};
        double rowSquares = 0;
        for (size_t j = 0; j < row.size(); ++j) {
            sum += double{row[j]} * solution[j];
            rowSquares += double{row[j]} * row[j];
        }
        largest = std::max(largest, std::abs(sum) / (std::sqrt(rowSquares) * norm(solution)));
    }
    return largest;
}

TEST(FloatLQDependentRows, AnExactDuplicateIsDependentAtAnyWidth) {
    // The rows of A are m = n / 2 random ones, the duplicate of an earlier one among them. With
    // precision / n alone the duplicate would count as independent from about n = 20 on, with a
    // pivot of rounding size: a solution off by its own size, or by 1e3 times it where the
    // duplicate's right-hand side differed.
    std::mt19937 generator(20);
    for (const int n : {20, 50, 100, 300}) {
        SCOPED_TRACE(n);
        const int m = n / 2;
        OrvMatrix A = randomMatrix(m, n, generator);
        const int original = m / 3;
        const int duplicate = 2 * m / 3;
        std::ranges::copy(A.rowAt(original), A.rowAt(duplicate).begin());
        OrvVector b = A * randomVector(n, generator);

        OrvFactoredLQ F(A);
        OrvVector x;
        Solve(F, b, &x);
        EXPECT_THAT(valuesOf(F.GetDependentEquations()), ElementsAre(duplicate + 1));
        EXPECT_EQ(F.GetRank(), m - 1);
        EXPECT_LT(largestRelativeResidual(A, x, b), 10 * floatEpsilon);

        // The double twin of the same values finds the same equation dependent.
        OrvFactoredDoubleLQ D(inDouble(A));
        OrvVectorDouble y;
        Solve(D, inDouble(b), &y);
        ASSERT_THAT(valuesOf(D.GetDependentEquations()), ElementsAre(duplicate + 1));
        const auto agreeWithDouble = [&](const OrvVector& solution) {
            const std::vector<double> exact(y.elements().begin(), y.elements().end());
            std::vector<double> difference(exact.size());
            for (size_t i = 0; i < exact.size(); ++i)
                difference[i] = solution.elements()[i] - exact[i];
            return norm(difference) / norm(exact);
        };
        EXPECT_LT(agreeWithDouble(x), 20 * floatEpsilon);

        // An inconsistent duplicate is ignored in both twins, so the solution is the same.
        b.elements()[duplicate] += 1e-3F;
        Solve(F, b, &x);
        EXPECT_LT(agreeWithDouble(x), 20 * floatEpsilon);
    }
}

TEST(FloatLQDependentRows, ThresholdIsPrecisionOverNButNeverBelowOneEpsilon) {
    // Row 2 is (1, r) after row 1 = e1: its remainder is exactly r, and its norm rounds to 1.
    struct Case {
        int n;
        double remainder;  ///< in float epsilons
        bool dependent;
    };
    // Up to 10 columns the threshold is precision / n (8: 1.25 epsilons), from there on one
    // epsilon (12: precision / n would be 0.83).
    const std::vector<Case> cases{
        {8, 1.3, false}, {8, 1.2, true},      {10, 1.01, false}, {12, 1.01, false},
        {12, 0.9, true}, {1000, 1.01, false}, {1000, 0.5, true},
    };
    for (const auto& [n, remainder, dependent] : cases) {
        SCOPED_TRACE(testing::Message() << "n " << n << " remainder " << remainder);
        OrvMatrix A(2, n);
        A(1, 1) = 1;
        A(2, 1) = 1;
        A(2, 2) = static_cast<float>(remainder * floatEpsilon);
        OrvFactoredLQ F(A);
        EXPECT_EQ(F.IsSingular(), dependent);
        // Double has no floor: its rounding lies far below precision / n.
        OrvFactoredDoubleLQ D(inDouble(A));
        EXPECT_EQ(D.IsSingular(), remainder * n < 10);
    }
}

TEST(FloatLQDependentRows, UpToTenColumnsNothingChangesAtTheDefaultPrecision) {
    // There precision / n is at least one epsilon: the factors and solutions are bit for bit those
    // of the threshold precision / n alone.
    std::mt19937 generator(10);
    for (int n = 1; n <= 10; ++n) {
        for (const int m : {std::max(n / 2, 1), n}) {
            SCOPED_TRACE(testing::Message() << m << " x " << n);
            OrvMatrix A = randomMatrix(m, n, generator);
            if (m > 1) std::ranges::copy(A.rowAt(0), A.rowAt(m - 1).begin());
            const OrvVector b = A * randomVector(n, generator);

            OrvFactoredLQ F(A);
            OrvVector x;
            OrvVector d;
            Solve(F, b, &x);
            F.GetFactorDiagonal(&d);

            OrvMatrix lines = A;
            std::vector<float> diagonal(m);
            std::vector<float> norms(m);
            const Reflections<float> plain{blockOf(lines), diagonal, DependentLine::isSkipped};
            plain.build(F.precision(), n, norms);
            std::vector<float> solution(n);
            plain.minimumNorm(b.elements(), solution);

            EXPECT_EQ(std::memcmp(d.elements().data(), diagonal.data(), m * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(x.elements().data(), solution.data(), n * sizeof(float)), 0);
        }
    }
}

TEST(FloatLQDependentRows, TheUsersOfTheFactorizationSeeTheDuplicate) {
    std::mt19937 generator(50);
    const int n = 60;
    OrvMatrix E = randomMatrix(20, n, generator);
    std::ranges::copy(E.rowAt(3), E.rowAt(15).begin());

    OrvFactoredLQ system;
    EXPECT_EQ(system.StartLinProMat(E), 1);

    // Least squares under the equalities E x = f, of which one is repeated.
    const OrvMatrix A = randomMatrix(80, n, generator);
    const OrvVector b = randomVector(80, generator);
    const OrvVector f = E * randomVector(n, generator);
    const OrvVector x = ConstrainedLinearLeastSquares(A, b, E, f);
    EXPECT_LT(largestRelativeResidual(E, x, f), 10 * floatEpsilon);
    const OrvVectorDouble y =
        EqualityConstrainedLeastSquares(inDouble(A), inDouble(b), inDouble(E), inDouble(f));
    double difference = 0;
    for (int i = 0; i < n; ++i)
        difference = std::max<double>(difference, std::abs(x.elements()[i] - y.elements()[i]));
    EXPECT_LT(difference, 20 * floatEpsilon * norm(y.elements()));
}

}  // namespace
}  // namespace numlib
