// The dense and band LU against step-by-step elimination, known solutions and known conditions.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "lu/band.h"
#include "lu/dense.h"
#include "lu/machine.h"

namespace {

using lu::System;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

struct Dense {
    int n;
    int leadingDimension = n + 3;
    std::vector<double> values = std::vector<double>(leadingDimension * n);

    double& operator()(int i, int j) { return values[i + j * leadingDimension]; }
};

Dense fromRows(const std::vector<std::vector<double>>& rows) {
    Dense a{static_cast<int>(rows.size())};
    for (int i = 0; i < a.n; ++i) {
        for (int j = 0; j < a.n; ++j) a(i, j) = rows[i][j];
    }
    return a;
}

/// The band of `a`, with rubbish in every stored value that is no element of it.
lu::BandMatrix bandOf(Dense a, int ml, int mu) {
    lu::BandMatrix band;
    band.reset(a.n, ml, mu);
    std::ranges::fill(band.values, std::numeric_limits<double>::quiet_NaN());
    for (int j = 0; j < a.n; ++j) {
        for (int i = std::max(0, j - mu); i <= std::min(a.n - 1, j + ml); ++i) band(i, j) = a(i, j);
    }
    return band;
}

std::vector<int> eliminateStepByStep(Dense& a) {
    std::vector<int> pivots;
    for (int k = 0; k < a.n; ++k) {
        int row = k;
        for (int i = k; i < a.n; ++i) row = std::abs(a(i, k)) > std::abs(a(row, k)) ? i : row;
        pivots.push_back(row + 1);
        for (int j = k; j < a.n; ++j) std::swap(a(k, j), a(row, j));
        for (int i = k + 1; i < a.n; ++i) {
            a(i, k) /= -a(k, k);
            for (int j = k + 1; j < a.n; ++j) a(i, j) += a(i, k) * a(k, j);
        }
    }
    return pivots;
}

struct Shape {
    int n, ml, mu;
    double diagonal = 0;  ///< Added to the diagonal; the smaller, the more exchanges.
    std::function<bool(int, int)> holds = [](int, int) { return true; };
};

const std::vector<Shape> shapes{
    {1, 0, 0},
    {8, 7, 7},
    {57, 56, 56},
    {30, 0, 3, 3},
    {30, 3, 0, 2},
    {41, 1, 1},
    {70, 11, 4},
    {5, 9, 9},
    {77, 21, 21, 0, [](int i, int j) { return std::abs(i / 11 - j / 11) <= 1; }},
    {77, 21, 21, 4, [](int i, int j) { return std::abs(i / 11 - j / 11) <= 1; }},
    {90, 17, 25, 1, [](int i, int j) { return i == j || (i * 7 + j * j) % 23 == 0; }},
    // Narrow blocks in a wide band: columns open and close with up to 39 zeros.
    {97, 40, 40, 0, [](int i, int j) { return std::abs(i / 5 - j / 5) <= 1; }}};

Dense randomMatrix(const Shape& shape) {
    std::mt19937 generator(shape.n);
    std::uniform_real_distribution<double> random(-1, 1);
    Dense a{shape.n};
    for (int j = 0; j < a.n; ++j) {
        for (int i = std::max(0, j - shape.mu); i <= std::min(a.n - 1, j + shape.ml); ++i) {
            if (shape.holds(i, j)) a(i, j) = random(generator) + (i == j ? shape.diagonal : 0);
        }
    }
    return a;
}

TEST(Lu, FactorsAreThoseOfStepByStepElimination) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.n << " " << shape.ml << " " << shape.mu);
        Dense expected = randomMatrix(shape);
        Dense dense = expected;
        lu::BandMatrix band = bandOf(expected, shape.ml, shape.mu);
        const std::vector<int> expectedPivots = eliminateStepByStep(expected);

        std::vector<int> pivots(dense.n);
        EXPECT_EQ(lu::DGEFA(dense.values, dense.leadingDimension, dense.n, pivots), 0);
        EXPECT_EQ(pivots, expectedPivots);
        EXPECT_THAT(dense.values, Pointwise(DoubleNear(1e-10), expected.values));

        EXPECT_EQ(lu::DGBFA(band), 0);
        EXPECT_EQ(band.pivots, expectedPivots);
        for (int j = 0; j < band.n; ++j) {
            const int last = std::min(band.n - 1, j + band.ml);
            for (int i = std::max(0, j - band.ml - band.mu); i <= last; ++i) {
                ASSERT_NEAR(band(i, j), expected(i, j), 1e-10) << i << " " << j;
            }
        }
    }
}

TEST(Lu, SolvesBothSystems) {
    for (const Shape& shape : shapes) {
        for (const System system : {System::plain, System::transposed}) {
            Dense a = randomMatrix(shape);
            std::vector<double> x(a.n), b(a.n);
            for (int j = 0; j < a.n; ++j) {
                x[j] = std::cos(j);
                for (int i = 0; i < a.n; ++i) {
                    b[i] += (system == System::plain ? a(i, j) : a(j, i)) * x[j];
                }
            }
            std::vector<double> fromBand = b;
            lu::BandMatrix band = bandOf(a, shape.ml, shape.mu);
            ASSERT_EQ(lu::DGBFA(band), 0);
            lu::DGBSL(band, fromBand, system);
            EXPECT_THAT(fromBand, Pointwise(DoubleNear(1e-8), x));

            std::vector<int> pivots(a.n);
            ASSERT_EQ(lu::DGEFA(a.values, a.leadingDimension, a.n, pivots), 0);
            lu::DGESL(a.values, a.leadingDimension, a.n, pivots, b, system);
            EXPECT_THAT(b, Pointwise(DoubleNear(1e-8), x));
        }
    }
}

TEST(Lu, ReportsTheLastZeroPivotAndPrefersTheUpperOfEqualOnes) {
    struct Case {
        Dense a;
        int status;
        std::vector<int> pivots;
    };
    for (Case c :
         std::vector<Case>{{fromRows({{0}}), 1, {1}},
                           {fromRows({{1e-310, 1}, {1e-310, 2}}), 0, {1, 2}},
                           {fromRows({{1, 2}, {2, 4}}), 2, {2, 2}},
                           {fromRows({{1, 0, 0}, {-2, 1, 0}, {2, 0, 1}}), 0, {2, 3, 3}},
                           {fromRows({{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}),
                            3,
                            {1, 2, 3, 4}}}) {
        lu::BandMatrix band = bandOf(c.a, c.a.n - 1, c.a.n - 1);
        EXPECT_EQ(lu::DGBFA(band), c.status);
        EXPECT_EQ(band.pivots, c.pivots);
        std::vector<int> pivots(c.a.n);
        EXPECT_EQ(lu::DGEFA(c.a.values, c.a.leadingDimension, c.a.n, pivots), c.status);
        EXPECT_EQ(pivots, c.pivots);
    }
}

// Eliminating with an infinite element of U leaves NaN wherever a multiplier is zero; the rows
// that only pad the working copy must never be taken for a pivot.
TEST(Lu, AnInfiniteElementKeepsEveryPivotInTheMatrix) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (const Dense& a :
         {fromRows({{1, infinity}, {1, 1}}), fromRows({{2, 0, infinity}, {1, 3, 0}, {1, 1, 1}})}) {
        lu::BandMatrix band = bandOf(a, a.n - 1, a.n - 1);
        std::ignore = lu::DGBFA(band);
        EXPECT_THAT(band.pivots, testing::Each(testing::AllOf(testing::Ge(1), testing::Le(a.n))));
        Dense dense = a;
        std::vector<int> pivots(a.n);
        std::ignore = lu::DGEFA(dense.values, dense.leadingDimension, dense.n, pivots);
        EXPECT_THAT(pivots, testing::Each(testing::AllOf(testing::Ge(1), testing::Le(a.n))));
    }
}

double estimateOf(const Dense& a, int ml, int mu) {
    lu::BandMatrix band = bandOf(a, ml, mu);
    std::vector<double> z(a.n);
    return lu::DGBCO(band, z);
}

TEST(Condition, OfSmallMatricesIsKnown) {
    EXPECT_EQ(estimateOf(fromRows({{0, 0}, {0, 0}}), 1, 1), 0);
    EXPECT_EQ(estimateOf(fromRows({{1, 2}, {2, 4}}), 1, 1), 0);
    EXPECT_EQ(estimateOf(fromRows({{1, std::nan("")}, {2, 4}}), 1, 1), 0);
    EXPECT_DOUBLE_EQ(estimateOf(fromRows({{1, 0}, {0, 1}}), 0, 0), 1);
    EXPECT_DOUBLE_EQ(estimateOf(fromRows({{2, 1, 0}, {1, 2, 1}, {0, 1, 2}}), 1, 1), 5.0 / 34);
}

TEST(Condition, BoundsTheTrueReciprocalFromAboveAndClosely) {
    for (const Shape& shape : shapes) {
        Dense a = randomMatrix(shape);
        lu::BandMatrix band = bandOf(a, shape.ml, shape.mu);
        std::vector<double> z(a.n);
        const double estimate = lu::DGBCO(band, z);

        double norm = 0, inverseNorm = 0;
        for (int j = 0; j < a.n; ++j) {
            std::vector<double> column(a.n);
            column[j] = 1;
            lu::DGBSL(band, column);
            double sum = 0, inverseSum = 0;
            for (int i = 0; i < a.n; ++i) {
                sum += std::abs(a(i, j));
                inverseSum += std::abs(column[i]);
            }
            norm = std::max(norm, sum);
            inverseNorm = std::max(inverseNorm, inverseSum);
        }
        EXPECT_GT(estimate * norm * inverseNorm, 1 - 1e-9) << shape.n;
        EXPECT_LT(estimate * norm * inverseNorm, 20) << shape.n;
    }
}

TEST(Condition, LeavesTheNullVectorOfASingularMatrix) {
    lu::BandMatrix band = bandOf(fromRows({{1, 2}, {2, 4}}), 1, 1);
    std::vector<double> z(2);
    EXPECT_EQ(lu::DGBCO(band, z), 0);
    EXPECT_THAT(z, ElementsAre(DoubleNear(-2.0 / 3, 1e-15), DoubleNear(1.0 / 3, 1e-15)));
}

static_assert(lu::D1MACH(1) == 0x1p-52);

}  // namespace
