// Constrained least squares against closed forms and against a reference that tries every way of
// holding the unknowns at their bounds.
#include "numlib/factored/constrained_least_squares.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numlib/both_precisions.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

/// Solves the square system M y = r in place by Gauss elimination with partial pivoting; false if
/// it is singular.
bool solveSquare(std::vector<std::vector<double>> M, std::vector<double>& r) {
    const int k = static_cast<int>(r.size());
    for (int c = 0; c < k; ++c) {
        int p = c;
        for (int i = c + 1; i < k; ++i) {
            if (std::abs(M[i][c]) > std::abs(M[p][c])) p = i;
        }
        if (std::abs(M[p][c]) < 1e-13) return false;
        std::swap(M[c], M[p]);
        std::swap(r[c], r[p]);
        for (int i = c + 1; i < k; ++i) {
            const double f = M[i][c] / M[c][c];
            for (int j = c; j < k; ++j) M[i][j] -= f * M[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int c = k - 1; c >= 0; --c) {
        for (int j = c + 1; j < k; ++j) r[c] -= M[c][j] * r[j];
        r[c] /= M[c][c];
    }
    return true;
}

/// The smallest ||A x - b|| over lo <= x <= hi. Some solution has independent free columns, each
/// unknown held at a bound or free, so trying every such pattern with the free ones solved by the
/// normal equations finds the optimum.
double referenceResidual(const std::vector<std::vector<double>>& A, const std::vector<double>& b,
                         const std::vector<double>& lo, const std::vector<double>& hi) {
    const int m = static_cast<int>(A.size());
    const int n = static_cast<int>(lo.size());
    int patterns = 1;
    for (int j = 0; j < n; ++j) patterns *= 3;
    double best = std::numeric_limits<double>::infinity();
    for (int code = 0; code < patterns; ++code) {
        std::vector<int> state(n);  // 0 free, 1 lower, 2 upper
        std::vector<int> free;
        std::vector<double> x(n);
        bool usable = true;
        for (int j = 0, c = code; j < n; ++j, c /= 3) {
            state[j] = c % 3;
            if (state[j] == 0) free.push_back(j);
            if (state[j] == 1) x[j] = lo[j];
            if (state[j] == 2) x[j] = hi[j];
            usable = usable && std::isfinite(x[j]);
        }
        if (!usable || static_cast<int>(free.size()) > m) continue;
        std::vector<double> r(m);
        for (int i = 0; i < m; ++i) {
            r[i] = b[i];
            for (int j = 0; j < n; ++j) r[i] -= A[i][j] * x[j];
        }
        const int k = static_cast<int>(free.size());
        std::vector<std::vector<double>> M(k, std::vector<double>(k));
        std::vector<double> y(k);
        for (int p = 0; p < k; ++p) {
            for (int q = 0; q < k; ++q) {
                for (int i = 0; i < m; ++i) M[p][q] += A[i][free[p]] * A[i][free[q]];
            }
            for (int i = 0; i < m; ++i) y[p] += A[i][free[p]] * r[i];
        }
        if (!solveSquare(M, y)) continue;
        bool feasible = true;
        for (int p = 0; p < k; ++p) {
            x[free[p]] = y[p];
            feasible = feasible && y[p] >= lo[free[p]] - 1e-12 && y[p] <= hi[free[p]] + 1e-12;
        }
        if (!feasible) continue;
        double sum = 0;
        for (int i = 0; i < m; ++i) {
            double ri = b[i];
            for (int j = 0; j < n; ++j) ri -= A[i][j] * x[j];
            sum += ri * ri;
        }
        best = std::min(best, std::sqrt(sum));
    }
    return best;
}

template <class T>
class ConstrainedLeastSquares : public testing::Test {
public:
    struct Problem {
        MatrixOf<T> A;
        VectorOf<T> b;
        VectorOf<T> lo;
        VectorOf<T> hi;
    };

    static Problem random(int m, int n, std::minstd_rand& generator) {
        std::uniform_real_distribution<double> uniform(-1, 1);
        Problem p{MatrixOf<T>(m, n), VectorOf<T>(m), VectorOf<T>(n), VectorOf<T>(n)};
        for (T& a : p.A.elements()) a = static_cast<T>(uniform(generator));
        for (T& v : p.b.elements()) v = static_cast<T>(3 * uniform(generator));
        for (int j = 1; j <= n; ++j) {
            p.lo[j] = static_cast<T>(-std::abs(uniform(generator)));
            p.hi[j] = static_cast<T>(std::abs(uniform(generator)));
        }
        return p;
    }

    static double residual(const Problem& p, const VectorOf<T>& x) {
        double sum = 0;
        for (int i = 1; i <= p.A.numRows(); ++i) {
            double r = p.b[i];
            for (int j = 1; j <= p.A.numColumns(); ++j) r -= double{p.A(i, j)} * x[j];
            sum += r * r;
        }
        return std::sqrt(sum);
    }

    static double reference(const Problem& p, bool nonNegative) {
        std::vector<std::vector<double>> A(p.A.numRows());
        for (int i = 1; i <= p.A.numRows(); ++i) {
            for (int j = 1; j <= p.A.numColumns(); ++j) A[i - 1].push_back(p.A(i, j));
        }
        std::vector<double> lo;
        std::vector<double> hi;
        for (int j = 1; j <= p.A.numColumns(); ++j) {
            lo.push_back(nonNegative ? 0 : p.lo[j]);
            hi.push_back(nonNegative ? std::numeric_limits<double>::infinity() : p.hi[j]);
        }
        return referenceResidual(
            A, std::vector<double>(p.b.elements().begin(), p.b.elements().end()), lo, hi);
    }
};

TYPED_TEST_SUITE(ConstrainedLeastSquares, ElementTypes);

TYPED_TEST(ConstrainedLeastSquares, BoundedAndNonNegativeSolutionsAreOptimal) {
    using Self = TestFixture;
    const int count = std::same_as<TypeParam, double> ? 1000 : 200;
    const double tolerance = std::same_as<TypeParam, double> ? 1e-9 : 1e-4;
    std::minstd_rand generator(2026);
    for (const auto& [m, n] : {std::pair{5, 4}, {3, 5}}) {
        int bounded = 0;
        int nonNegative = 0;
        for (int k = 0; k < count; ++k) {
            auto p = Self::random(m, n, generator);
            const auto x = BoundedLinearLeastSquares(p.A, p.b, p.lo, p.hi);
            for (int j = 1; j <= n; ++j) ASSERT_TRUE(x[j] >= p.lo[j] && x[j] <= p.hi[j]);
            bounded += Self::residual(p, x) > Self::reference(p, false) + tolerance;
            const auto y = NonNegativeLinearLeastSquares(p.A, p.b);
            for (int j = 1; j <= n; ++j) ASSERT_GE(y[j], 0);
            nonNegative += Self::residual(p, y) > Self::reference(p, true) + tolerance;
        }
        EXPECT_EQ(bounded, 0) << m << " x " << n;
        EXPECT_EQ(nonNegative, 0) << m << " x " << n;
    }
}

TYPED_TEST(ConstrainedLeastSquares, RankDeficientProblemsAreSolvedToo) {
    // Two equal columns of a tall problem, two equal rows of a wide one: a dependent column's
    // zero pivot must not cost the other unknowns their least squares, and a dependent equation
    // that disagrees must still count.
    using Self = TestFixture;
    const int count = std::same_as<TypeParam, double> ? 300 : 100;
    const double tolerance = std::same_as<TypeParam, double> ? 1e-9 : 1e-4;
    std::minstd_rand generator(14);
    for (const auto& [m, n, equalRows] : {std::tuple{6, 4, false}, {3, 5, true}}) {
        int bounded = 0;
        int nonNegative = 0;
        for (int k = 0; k < count; ++k) {
            auto p = Self::random(m, n, generator);
            for (int i = 1; i <= m; ++i) p.A(i, 2) = p.A(i, 1);
            if (equalRows) {
                p = Self::random(m, n, generator);
                for (int j = 1; j <= n; ++j) p.A(3, j) = p.A(1, j);
            }
            const auto x = BoundedLinearLeastSquares(p.A, p.b, p.lo, p.hi);
            bounded += Self::residual(p, x) > Self::reference(p, false) + tolerance;
            const auto y = NonNegativeLinearLeastSquares(p.A, p.b);
            nonNegative += Self::residual(p, y) > Self::reference(p, true) + tolerance;
        }
        EXPECT_EQ(bounded, 0) << m << " x " << n;
        EXPECT_EQ(nonNegative, 0) << m << " x " << n;
    }
}

TYPED_TEST(ConstrainedLeastSquares, ClosedForms) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const Mat I2(2, 2, {1, 0, 0, 1});
    const Mat I3(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_THAT(valuesOf(NonNegativeLinearLeastSquares(I2, Vec{1, 2})), ElementsAre(1, 2));
    EXPECT_THAT(valuesOf(NonNegativeLinearLeastSquares(I2, Vec{1, -1})), ElementsAre(1, 0));
    // The passive solve gives a zero, and nothing blocks the step: accepted as it is.
    EXPECT_THAT(valuesOf(NonNegativeLinearLeastSquares(I3, Vec{1, -1, 0})),
                testing::Pointwise(testing::FloatNear(1e-6), std::vector<float>{1, 0, 0}));

    Vec lo{-1, 5};
    Vec hi{1, -5};  // the second pair is exchanged
    EXPECT_THAT(valuesOf(BoundedLinearLeastSquares(I2, Vec{3, 7}, lo, hi)), ElementsAre(1, 5));
    EXPECT_THAT(valuesOf(lo), ElementsAre(-1, -5));
    EXPECT_THAT(valuesOf(hi), ElementsAre(1, 5));
    EXPECT_THAT(valuesOf(BoundedLinearLeastSquares(I2, Vec{0.5, 2}, lo, hi)), ElementsAre(0.5, 2));

    EXPECT_THAT(valuesOf(LeastDistanceProgramming(I3, Vec{1, 1, 1})),
                testing::Pointwise(testing::FloatNear(1e-5), std::vector<float>{1, 1, 1}));
    EXPECT_THAT(valuesOf(LeastDistanceProgramming(Vec{-1, 2}, Vec{1, 3}, Mat(), Vec())),
                testing::Pointwise(testing::FloatNear(1e-5), std::vector<float>{0, 2}));
    EXPECT_EQ(LeastDistanceProgramming(Mat(), Vec()).Size(), 0);  // no constraints, no unknowns

    EXPECT_THAT(valuesOf(EqualityConstrainedLeastSquares(I2, Vec{1, 2}, Mat(1, 2, {1, 1}), Vec{1})),
                testing::Pointwise(testing::FloatNear(1e-6), std::vector<float>{0, 1}));
    // More unknowns than equations in A N too: its solution of minimum norm.
    const Vec x =
        EqualityConstrainedLeastSquares(Mat(1, 3, {1, 2, 3}), Vec{1}, Mat(1, 3, {1, 1, 1}), Vec{1});
    EXPECT_NEAR(x[1] + 2 * x[2] + 3 * x[3], 1, 1e-5);
    EXPECT_NEAR(x[1] + x[2] + x[3], 1, 1e-5);
    // As many independent equalities as unknowns leave nothing to minimize.
    EXPECT_THAT(valuesOf(EqualityConstrainedLeastSquares(
                    I3, Vec{5, -3, 0}, Mat(3, 3, {1, 1, 0, 0, 1, 1, 1, 0, 1}), Vec{2, 2, 2})),
                testing::Pointwise(testing::FloatNear(1e-5), std::vector<float>{1, 1, 1}));

    DiagonalMatrix<TypeParam> D(3);
    D(1) = 1;
    D(2) = 2;
    D(3) = 4;
    // Weights on an inconsistent system: x = sum(d^2 b) / sum(d^2) for one column of ones.
    const Vec w = WeightedLinearLeastSquares(Mat(3, 1, {1, 1, 1}), Vec{1, 2, 3}, D);
    EXPECT_NEAR(w[1], (1 + 8 + 48) / 21.0, 1e-5);
    // A dependent column gets 0, and the others still fit: the line 1.2 + 0.742857 t through
    // (0, 1), (1, 2), (2, 3), (4, 4).
    DiagonalMatrix<TypeParam> I(4);
    for (int i = 1; i <= 4; ++i) I(i) = 1;
    const Vec fit = WeightedLinearLeastSquares(Mat(4, 3, {1, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 4}),
                                               Vec{1, 2, 3, 4}, I);
    EXPECT_THAT(valuesOf(fit), testing::Pointwise(testing::FloatNear(1e-5),
                                                  std::vector<float>{1.2, 0, 6.5 / 8.75}));
    Vec low{0};
    Vec high{2};
    EXPECT_NEAR(
        WeightedBoundedLinearLeastSquares(Mat(3, 1, {1, 1, 1}), Vec{1, 2, 3}, D, low, high)[1], 2,
        1e-6);
}

TYPED_TEST(ConstrainedLeastSquares, EqualitiesAgreeWithTheirOptimalityConditions) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    std::minstd_rand generator(7);
    std::uniform_real_distribution<double> uniform(-1, 1);
    constexpr int m = 9;
    constexpr int n = 6;
    constexpr int p = 2;
    Mat A(m, n);
    Mat E(p, n);
    Vec b(m);
    Vec e(p);
    for (TypeParam& a : A.elements()) a = static_cast<TypeParam>(uniform(generator));
    for (TypeParam& a : E.elements()) a = static_cast<TypeParam>(uniform(generator));
    for (TypeParam& a : b.elements()) a = static_cast<TypeParam>(uniform(generator));
    for (TypeParam& a : e.elements()) a = static_cast<TypeParam>(uniform(generator));
    const Vec x = EqualityConstrainedLeastSquares(A, b, E, e);
    // E x = e, and the gradient A^T (A x - b) lies in the row space of E.
    EXPECT_LE((E * x - e).NormI(), 100 * epsilonOf<TypeParam>);
    const Vec g = A % (A * x - b);
    Mat Et = E;
    Transpose(&Et);
    FactoredQR<TypeParam> rowSpace(Et);
    Vec lambda;
    Solve(rowSpace, g, &lambda);
    EXPECT_LE((Et * lambda - g).NormI(), 1000 * epsilonOf<TypeParam>);
}

TYPED_TEST(ConstrainedLeastSquares, ClassifiesConstraints) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    OrvVectorInt dependent;
    OrvVectorInt variables;
    OrvVectorInt rows;
    LQOf<TypeParam> repeated(Mat(2, 3, {1, 1, 0, 1, 1, 0}));
    Vec x{1, 1};
    EXPECT_TRUE(ClassifyConstraints(&repeated, &x, Mat(), Vec(), Vec(3), Vec(3), &dependent,
                                    &variables, &rows));
    EXPECT_THAT(valuesOf(dependent), ElementsAre(2));

    LQOf<TypeParam> F(Mat(1, 3, {1, 0, 0}));
    Vec e{2};
    Vec lo(3);
    Vec hi{2, 2, 2};
    EXPECT_FALSE(ClassifyConstraints(&F, &e, Mat(2, 3, {1, 0, 0, 0, 1, 0}), Vec{3, 0}, lo, hi,
                                     &dependent, &variables, &rows));
    EXPECT_THAT(valuesOf(e), ElementsAre(2, 0, 0));
    EXPECT_THAT(valuesOf(variables), ElementsAre(2, 0, 0));
    EXPECT_THAT(valuesOf(rows), ElementsAre(-1, 0));  // x1 = 2 violates x1 >= 3
}

TYPED_TEST(ConstrainedLeastSquares, FatalErrors) {
    using Vec = VectorOf<TypeParam>;
    using Mat = MatrixOf<TypeParam>;
    const std::string dimension =
        FactoredTraits<TypeParam>::classText + std::string(reason::dimensionCheck) + kind::function;
    const Mat I2(2, 2, {1, 0, 0, 1});
    Vec one{1};
    Vec two(2);
    LQOf<TypeParam> F(Mat(1, 2, {1, 0}));
    OrvVectorInt lists[3];
    expectFatal(
        {{[&] {
              LeastDistanceProgramming(Mat(2, 1, {1, -1}), Vec{1, 0});
          },
          "Incompatible system in LeastDistanceProgramming function"},
         {[&] { LeastDistanceProgramming(Vec(), Vec(), I2, two); }, "xMin with zero dimensions"},
         {[&] { LeastDistanceProgramming(two, one, I2, two); },
          dimension + "LeastDistanceProgramming"},
         {[&] { BoundedLinearLeastSquares(I2, two, one, two); },
          dimension + "BoundedLinearLeastSquares"},
         {[&] { NonNegativeLinearLeastSquares(I2, one); },
          dimension + "NonNegativeLinearLeastSquares"},
         {[&] { EqualityConstrainedLeastSquares(I2, two, Mat(3, 2), Vec(3)); },
          dimension + "EqualityConstrainedLeastSquares"},
         {[&] {
              ClassifyConstraints(&F, &one, I2, one, two, two, &lists[0], &lists[1], &lists[2]);
          },
          dimension + "ClassifyConstraints"}});
}

}  // namespace
}  // namespace numlib
