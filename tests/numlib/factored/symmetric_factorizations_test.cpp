// The symmetric factorizations against closed forms and LAPACK, in both precisions.
#include "numlib/factored/symmetric_factorizations.h"

#include <cmath>
#include <random>
#include <vector>

#include "numlib/both_precisions.h"
#include "numlib/factored/lapack_reference.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class T>
class SymmetricFactorizations : public testing::Test {
public:
    using Sym = SymmetricMatrix<T>;
    static constexpr double eps = std::numeric_limits<T>::epsilon();

    /// Positive definite when `shift` exceeds n, else indefinite as a rule.
    static Sym random(int n, double shift, unsigned seed) {
        std::minstd_rand generator(seed);
        Sym A(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= i; ++j) {
                A(i, j) = static_cast<T>(std::uniform_real_distribution(-1.0, 1.0)(generator));
            }
            A(i, i) = static_cast<T>(A(i, i) + shift);
        }
        return A;
    }

    static std::vector<T> byColumns(const Sym& A) {
        const int n = A.numRows();
        std::vector<T> a(static_cast<size_t>(n) * n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) a[(j - 1) * n + (i - 1)] = A(i, j);
        }
        return a;
    }

    /// max |A x - b| / (max_i sum_j |a_ij x_j| eps)
    static double residual(const Sym& A, const RealVector<T>& x, const RealVector<T>& b) {
        double worst = 0;
        double scale = 0;
        for (int i = 1; i <= A.numRows(); ++i) {
            double r = -double{b[i]};
            double size = 0;
            for (int j = 1; j <= A.numRows(); ++j) {
                r += double{A(i, j)} * x[j];
                size += std::abs(double{A(i, j)} * x[j]);
            }
            worst = std::max(worst, std::abs(r));
            scale = std::max(scale, size);
        }
        return worst / (scale * eps);
    }

    static RealVector<T> rightHandSide(int n) {
        RealVector<T> b(n);
        for (int i = 1; i <= n; ++i) b[i] = static_cast<T>(std::sin(3.0 * i));
        return b;
    }
};

TYPED_TEST_SUITE(SymmetricFactorizations, ElementTypes);

// Factorizations are not copied: each owns its factors.
static_assert(!std::is_copy_constructible_v<OrvFactoredDoubleCholesky> &&
              !std::is_copy_assignable_v<OrvFactoredModifiedCholesky> &&
              !std::is_copy_assignable_v<OrvFactoredDoubleSymmetric>);
// The indefinite factors, with their interchanges and blocks of order 2, are no L D L^T.
template <class F>
concept GivesLeftAndDiagonal = requires(F f, RealVector<double>* d, OrvMatrixDoubleLeft* L) {
    f.GetLeftAndDiagonal(d, L);
};
static_assert(GivesLeftAndDiagonal<OrvFactoredDoubleCholesky> &&
              !GivesLeftAndDiagonal<OrvFactoredDoubleSymmetric>);

TYPED_TEST(SymmetricFactorizations, CholeskyAgreesWithLapack) {
    using Self = TestFixture;
    using T = TypeParam;
    for (const int n : {1, 5, 40, 120}) {
        const auto A = Self::random(n, n, n);
        FactoredCholesky<T> F(A);
        RealVector<T> d;
        TriangularMatrix<T, Triangle::lower> L;
        F.GetLeftAndDiagonal(&d, &L);
        std::vector<T> a = Self::byColumns(A);
        int info = 0;
        const char lower = 'L';
        {
            const records::MaskedFloatingPointFaults masked;
            if constexpr (std::same_as<T, double>) {
                dpotrf_(&lower, &n, a.data(), &n, &info);
            } else {
                spotrf_(&lower, &n, a.data(), &n, &info);
            }
        }
        ASSERT_EQ(info, 0);
        double worst = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= i; ++j) {
                const double ours = double{L(i, j)} * std::sqrt(double{d[j]});
                worst = std::max(worst, std::abs(ours - a[(j - 1) * n + (i - 1)]));
            }
        }
        EXPECT_LE(worst, 4 * n * Self::eps * std::sqrt(static_cast<double>(n))) << n;

        const RealVector<T> b = Self::rightHandSide(n);
        for (const int kind : {0, 1, 2, 3}) {
            RealVector<T> x;
            if (kind == 0) {
                FactoredCholesky<T> G(A);
                Solve(&G, b, &x);
            } else if (kind == 1) {
                FactoredSymmetricPositive<T> G(A);
                Solve(&G, b, &x);
            } else if (kind == 2) {
                FactoredModifiedCholesky<T> G(A);
                Solve(G, b, &x);
                EXPECT_EQ(G.GetPositiveDefiniteFlag(), 1);
            } else {
                FactoredSymmetric<T> G(A);
                Solve(G, b, &x);
            }
            EXPECT_LE(Self::residual(A, x, b), 8) << n << " " << kind;
        }
    }
}

TYPED_TEST(SymmetricFactorizations, IndefiniteSystemsLikeLapack) {
    using Self = TestFixture;
    using T = TypeParam;
    for (const int n : {2, 7, 50, 150}) {
        const auto A = Self::random(n, 0, 3 * n);
        const RealVector<T> b = Self::rightHandSide(n);
        FactoredSymmetric<T> F(A);
        RealVector<T> x;
        Solve(&F, b, &x);
        EXPECT_LE(Self::residual(A, x, b), 40 * n) << n;

        std::vector<T> a = Self::byColumns(A);
        std::vector<T> reference(b.elements().begin(), b.elements().end());
        std::vector<int> pivots(n);
        int lwork = 64 * n;
        std::vector<T> work(lwork);
        int info = 0;
        const int one = 1;
        const char lower = 'L';
        {
            const records::MaskedFloatingPointFaults masked;
            if constexpr (std::same_as<T, double>) {
                dsysv_(&lower, &n, &one, a.data(), &n, pivots.data(), reference.data(), &n,
                       work.data(), &lwork, &info);
            } else {
                ssysv_(&lower, &n, &one, a.data(), &n, pivots.data(), reference.data(), &n,
                       work.data(), &lwork, &info);
            }
        }
        ASSERT_EQ(info, 0);
        RealVector<T> y(n, reference.data());
        EXPECT_LE(Self::residual(A, y, b), 40 * n) << n;
    }
}

TYPED_TEST(SymmetricFactorizations, IndefiniteSmallCasesAndIntegerMatrices) {
    using Self = TestFixture;
    using T = TypeParam;
    using Packed = SymmetricMatrix<T>;
    FactoredSymmetric<T> swap(2, 2, {0, 1, 0});
    RealVector<T> x{2, 3};
    Solve(swap, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(3, 2));
    EXPECT_EQ(swap.inertiaCode(), 3);

    // A 2 x 2 pivot would be singular or have nothing to pair with: 1 x 1 pivots then.
    for (const auto& [values, solution] :
         {std::pair{std::vector<double>{1, 0, 0, 0, 1, 0}, std::vector<double>{1, 3, 2}},
          {std::vector<double>{1, 1, 1, 0, 1, 1}, std::vector<double>{-1, 2, 1}}}) {
        Packed A(3, 3);
        std::ranges::copy(values, A.elements().begin());
        FactoredSymmetric<T> F(A);
        RealVector<T> y{1, 2, 3};
        Solve(&F, &y);
        EXPECT_THAT(valuesOf(y), testing::Pointwise(testing::FloatNear(1e-5), solution));
    }

    // Regular symmetric matrices of -1, 0 and 1 are solved to rounding.
    std::minstd_rand generator(14);
    int regular = 0;
    int wrong = 0;
    for (int k = 0; k < 2000; ++k) {
        constexpr int n = 6;
        Packed A(n, n);
        for (T& a : A.elements())
            a = static_cast<T>(std::uniform_int_distribution(-1, 1)(generator));
        OrvMatrixDouble dense(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) dense(i, j) = A(i, j);
        }
        if (std::abs(OrvFactoredDoubleGauss(dense).Determinant()) < 0.5) continue;
        ++regular;
        const RealVector<T> b = Self::rightHandSide(n);
        FactoredSymmetric<T> F(A);
        RealVector<T> y;
        Solve(&F, b, &y);
        wrong += Self::residual(A, y, b) > 1e3;
    }
    EXPECT_GT(regular, 500);
    EXPECT_EQ(wrong, 0);
}

TYPED_TEST(SymmetricFactorizations, ModifiedCholeskyRaisesPivots) {
    using T = TypeParam;
    // A negative pivot becomes its magnitude; the floor, 0.01 x 4, takes a smaller one.
    FactoredModifiedCholesky<T> F(3, 3, {-1, 0, -2, 0, 0, -4});
    RealVector<T> z;
    EXPECT_EQ(F.NegativeCurvatureDirection(&z), -1);
    EXPECT_THAT(valuesOf(z), ElementsAre(0, 0, 1));
    EXPECT_EQ(F.Determinant(), 8);
    EXPECT_EQ(F.increments(), (std::vector<T>{2, 4, 8}));
    FactoredModifiedCholesky<T> floored(3, 3, {0, 0, -0.01, 0, 0, 4});
    EXPECT_NEAR(floored.Determinant(), 0.04 * 0.04 * 4, 1e-8);
    EXPECT_NEAR(floored.increments()[0], 0.04, 1e-8);
    EXPECT_NEAR(floored.increments()[1], 0.05, 1e-8);

    // The first pivot, -1, becomes 1: A + E = [[1, 1], [1, 2]] needs no second increment.
    FactoredModifiedCholesky<T> G(2, 2, {-1, 1, 2});
    EXPECT_EQ(G.GetPositiveDefiniteFlag(), -1);
    EXPECT_EQ(G.increments(), (std::vector<T>{2, 0}));
    FactoredCholesky<T> H(2, 2, {-1, 1, 2});
    const std::string text = SymmetricFactorizationTraits<T>::classText;
    EXPECT_EQ(fatalText([&] { H.Determinant(); }), text + " The matrix is not definite positive");
}

/// sin(i j + i + j): indefinite, its elements below 1 in magnitude.
template <class T>
SymmetricMatrix<T> sines(int n, double scale) {
    SymmetricMatrix<T> A(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) A(i, j) = static_cast<T>(scale * std::sin(i * j + i + j));
    }
    return A;
}

template <class Values>
double largestMagnitude(const Values& a) {
    double largest = 0;
    for (const auto x : a) largest = std::max(largest, std::abs(double{x}));
    return largest;
}

TYPED_TEST(SymmetricFactorizations, ModifiedCholeskyKeepsTheFactorsOfIndefiniteMatricesBounded) {
    using Self = TestFixture;
    using T = TypeParam;
    // Raising a pivot to the floor and nothing else divides the columns after it by the floor's
    // root, each raise larger than the last: on the sines of order 9 the increments overflowed.
    std::vector<SymmetricMatrix<T>> matrices;
    for (const double scale : {1.0, 1e-30, 1e30}) {
        for (const int n : {4, 6, 9}) matrices.push_back(sines<T>(n, scale));
    }
    for (const int n : {2, 3, 10, 20, 50, 100}) {
        for (unsigned seed = 1; seed <= 3; ++seed) matrices.push_back(Self::random(n, 0, seed));
    }
    const TrappedFaults trapped;
    for (const auto& A : matrices) {
        const int n = A.numRows();
        const double largest = largestMagnitude(A.elements());
        const std::string name = std::to_string(n) + " " + std::to_string(largest);
        RealVector<T> ones(n);
        ones = 1.0;
        FactoredModifiedCholesky<T> F(A);
        RealVector<T> x;
        Solve(F, ones, &x);
        ASSERT_EQ(F.GetPositiveDefiniteFlag(), -1) << name;
        const std::vector<T> increments = F.increments();
        EXPECT_LE(largestMagnitude(increments), (n + 1) * (n + 1) * largest) << name;
        EXPECT_GT(F.ConditionNumber(), 0) << name;

        // The factors are those of the positive definite A + E.
        SymmetricMatrix<T> raised = A;
        for (int i = 1; i <= n; ++i) {
            EXPECT_GE(increments[i - 1], 0) << name;
            raised(i, i) = static_cast<T>(raised(i, i) + increments[i - 1]);
        }
        EXPECT_LE(Self::residual(raised, x, ones), 4 * n) << name;

        // In place the factorization starts again from the same matrix.
        FactoredModifiedCholesky<T> G(A);
        RealVector<T> y = ones;
        Solve(&G, &y);
        EXPECT_EQ(valuesOf(y), valuesOf(x)) << name;
        EXPECT_EQ(G.increments(), increments) << name;
    }
}

TYPED_TEST(SymmetricFactorizations, ModifiedCholeskyOfADefiniteMatrixIsTheCholesky) {
    using Self = TestFixture;
    using T = TypeParam;
    // Bit for bit, the pivot of 0.0199 above the floor of 0.01 included.
    std::vector<SymmetricMatrix<T>> matrices = {Self::random(1, 1.5, 3), Self::random(7, 7.5, 4),
                                                Self::random(60, 60.5, 5)};
    SymmetricMatrix<T> nearFloor(2, 2);
    nearFloor(1, 1) = nearFloor(2, 2) = 1;
    nearFloor(2, 1) = static_cast<T>(0.99);
    matrices.push_back(nearFloor);
    for (const auto& A : matrices) {
        const int n = A.numRows();
        const RealVector<T> b = Self::rightHandSide(n);
        FactoredCholesky<T> C(A);
        RealVector<T> expected;
        Solve(C, b, &expected);
        FactoredModifiedCholesky<T> kept(A);
        FactoredModifiedCholesky<T> consumed(A);
        RealVector<T> x;
        RealVector<T> y;
        Solve(kept, b, &x);
        Solve(&consumed, b, &y);
        EXPECT_EQ(valuesOf(x), valuesOf(expected)) << n;
        EXPECT_EQ(valuesOf(y), valuesOf(expected)) << n;
        EXPECT_EQ(kept.GetPositiveDefiniteFlag(), 1);
        EXPECT_EQ(kept.Determinant(), C.Determinant());
        EXPECT_EQ(kept.increments(), std::vector<T>(n, T{0}));
    }
}

TYPED_TEST(SymmetricFactorizations, RootFreeFactorsOfTinyMatricesNeitherTrapNorSaturate) {
    using T = TypeParam;
    // Pivots 4096, 2^-12, 1, 4096, 4096 and multipliers that are exact in float; scaled by 2^-120
    // the second pivot is 2^-132, whose reciprocal lies beyond the float range.
    const double s = std::ldexp(1.0, -120);
    SymmetricMatrix<T> unscaled(5, 5);
    unscaled(1, 1) = 4096;
    unscaled(2, 1) = 4095;
    unscaled(2, 2) = static_cast<T>(16769026.0 / 4096);
    unscaled(3, 2) = 1;
    unscaled(3, 3) = 4097;
    unscaled(4, 4) = unscaled(5, 5) = 4096;
    SymmetricMatrix<T> A(5, 5);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= i; ++j) A(i, j) = static_cast<T>(s * unscaled(i, j));
    }
    const RealVector<T> b{s, 1.99951171875 * s, 4096 * s, 4096 * s, 4096 * s};
    // A matrix of scale 1e-30 whose last pivot is below 2^-128.
    FactoredSymmetricPositive<T> small(3, 3,
                                       {9.5623832e-31, -7.2623114e-33, 9.9879479e-31, 2.0443542e-31,
                                        3.3926351e-32, 4.4966858e-32});
    FactoredSymmetricPositive<T> reference(unscaled);
    const double expected = reference.ConditionNumber();
    const TrappedFaults trapped;
    EXPECT_TRUE(std::isfinite(small.ConditionNumber()));
    // The Cholesky class takes the root-free path: its first two columns hold 5 zeros.
    FactoredSymmetricPositive<T> positive(A);
    FactoredCholesky<T> cholesky(A);
    for (FactoredSymmetricBase<T>* F :
         std::initializer_list<FactoredSymmetricBase<T>*>{&positive, &cholesky}) {
        EXPECT_EQ(F->ConditionNumber(), static_cast<T>(expected));
        RealVector<T> x;
        Solve(F, b, &x);
        EXPECT_THAT(valuesOf(x), ElementsAre(1, -1, 1, 1, 1));
    }
}

/// A positive definite float matrix of scale 2^-124 and condition 1e8 whose last pivot lies below
/// the smallest float: L D L^T stores it as 0, which the solves would divide by.
TEST(SymmetricFactorizationsInFloat, APivotBelowTheSmallestFloatIsNotPositive) {
    OrvFactoredCholesky F(
        5, 5,
        {0x1.065ddep-126f, 0x1.3acf8p-132f, 0x1.1aaap-134f, 0x1.2d022p-128f, 0x1.e62p-135f,
         0x1.5cbdp-130f, -0x1.a6d47cp-126f, -0x1.8cff8p-131f, -0x1.dd176p-128f, 0x1.5f2fbp-125f,
         -0x1.9d6a9p-128f, -0x1.189fp-132f, -0x1.c89cp-130f, 0x1.635c44p-127f, 0x1.75a19p-129f});
    OrvVector x(5);
    x = 0x1p-124;
    const TrappedFaults trapped;
    EXPECT_EQ(fatalText([&] { Solve(&F, &x); }),
              std::string(SymmetricFactorizationTraits<float>::classText) +
                  " The matrix is not definite positive");
}

TYPED_TEST(SymmetricFactorizations, StatesNormsAndUpdates) {
    using Self = TestFixture;
    using T = TypeParam;
    using Vec = RealVector<T>;
    const std::string text = SymmetricFactorizationTraits<T>::classText;
    FactoredCholesky<T> F(2, 2, {1, 0, 4});
    Vec x;
    Solve(F, Vec{1, 4}, &x);   // keeps the matrix
    Solve(&F, Vec{1, 4}, &x);  // consumes it
    EXPECT_EQ(F.ConditionNumber(), 4);
    expectFatal({{[&] { F(1, 1); }, text + "OrvMatrix Destroyed"},
                 {[&] { SolveWithRefinement(F, &x); },
                  text + "OrvMatrix Destroyed" + kind::function + "PrepSolve"}});

    FactoredCholesky<T> one(1, 1, {4});
    Vec y{8};
    Solve(one, &y);
    EXPECT_EQ(y[1], 2);
    one(1, 1) = 16;  // the next solve factorizes again
    Solve(one, Vec{8}, &y);
    EXPECT_EQ(y[1], 0.5);
    EXPECT_EQ(one.Determinant(), 16);

    // Updates keep the factors of A + a v v^T.
    const auto A = Self::random(6, 6, 9);
    FactoredCholesky<T> G(A);
    G.GetPositiveDefiniteFlag();
    Vec p{1, 2, 0, -1, 1, 1};
    Vec q{0, 1, 1, 1, 0, -2};
    SumRankOne(&G, 0.5, p, 2.0, q);
    SymmetricMatrix<T> B = A;
    const Vec p0{1, 2, 0, -1, 1, 1};
    const Vec q0{0, 1, 1, 1, 0, -2};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= i; ++j)
            B(i, j) = static_cast<T>(B(i, j) + 0.5 * p0[i] * p0[j] + 2 * q0[i] * q0[j]);
    }
    const Vec b = Self::rightHandSide(6);
    Solve(&G, b, &y);
    EXPECT_LE(Self::residual(B, y, b), 64);

    Vec shortVector(2);
    // A second vector of the wrong size is refused before the first term goes in.
    Vec r{1, 0, 0, 0, 0, 0};
    EXPECT_EQ(fatalText([&] { SumRankOne(&G, 2.0, r, 1.0, shortVector); }),
              text + reason::dimensionCheck + kind::function + "SumRankOne");
    Solve(&G, b, &y);
    EXPECT_LE(Self::residual(B, y, b), 64);
    FactoredSymmetricPositive<T> singular(2, 2, {1, 1, 1});
    FactoredSymmetricPositive<T> zero(1, 1, {0});
    FactoredCholesky<T> minusThree(3, 3, {-1, 0, -1, 0, 0, -1});
    FactoredCholesky<T> minusTwo(2, 2, {-1, 0, -1});
    FactoredSymmetric<T> indefinite(2, 2, {0, 1, 0});
    const TrappedFaults trapped;
    expectFatal(
        {{[&] { SumRankOne(&G, 1.0, shortVector); },
          text + reason::dimensionCheck + kind::function + "SumRankOne"},
         {[&] { singular.Determinant(); }, text + " The matrix is singular"},
         {[&] { zero.Determinant(); }, text + " The matrix is singular"},
         {[&] { minusThree.Determinant(); }, text + " The matrix is not definite positive"},
         {[&] { minusTwo.Determinant(); }, text + " The matrix is not definite positive"},
         {[&] { indefinite.Determinant(); }, "Determinant\nFunction not implemented\n"},
         {[&] { indefinite.ConditionNumber(); }, "ConditionNumber\nFunction not implemented\n"},
         {[&] {
              Vec v{1, 1};
              indefinite.GetPositiveDefiniteFlag();
              SumRankOne(&indefinite, 1.0, v);
          },
          "ChangeFactorization\nFunction not implemented\n"}});
}

TYPED_TEST(SymmetricFactorizations, AFailedUpdateLeavesNoStaleFactors) {
    using T = TypeParam;
    using Vec = RealVector<T>;
    const std::string text = SymmetricFactorizationTraits<T>::classText;
    const std::string notPositive = text + " The matrix is not definite positive";
    // I - v v^T with v = (0.5, 1) has a negative second pivot: the update stops half way.
    Vec x;
    FactoredCholesky<T> kept(2, 2, {1, 0, 1});
    Solve(kept, Vec{1, 1}, &x);
    FactoredCholesky<T> consumed(2, 2, {1, 0, 1});
    Solve(&consumed, Vec{1, 1}, &x);
    for (FactoredCholesky<T>* F : {&kept, &consumed}) {
        Vec v{0.5, 1};
        EXPECT_EQ(fatalText([&] { SumRankOne(F, -1.0, v); }), notPositive);
    }
    // The kept matrix, which was updated, is factorized again; the consumed one cannot be.
    EXPECT_EQ(fatalText([&] { Solve(kept, Vec{1, 1}, &x); }), notPositive);
    EXPECT_EQ(fatalText([&] {
                  Solve(&consumed, Vec{1, 1}, &x);
              }),
              text + "OrvMatrix Destroyed" + kind::function + "PrepOnlySolve");

    // The indefinite factorization has no update, but its matrix takes the term.
    FactoredSymmetric<T> S(2, 2, {2, 0, 3});
    Solve(S, Vec{1, 1}, &x);
    Vec v{1, 1};
    EXPECT_EQ(fatalText([&] { SumRankOne(&S, 1.0, v); }),
              "ChangeFactorization\nFunction not implemented\n");
    Solve(S, Vec{4, 5}, &x);  // [[3, 1], [1, 4]] x = (4, 5)
    EXPECT_NEAR(x[1], 1, 8 * epsilonOf<T>);
    EXPECT_NEAR(x[2], 1, 8 * epsilonOf<T>);
}

/// The condition numbers of A by the L D L^T factorizations: the one without a test of sign, and
/// for a definite A also the Cholesky and the modified one, which must raise no pivot.
template <class T>
std::vector<double> conditionNumbers(const SymmetricMatrix<T>& A, bool definite) {
    std::vector<double> numbers;
    FactoredSymmetricPositive<T> positive(A);
    numbers.push_back(positive.ConditionNumber());
    if (definite) {
        FactoredCholesky<T> cholesky(A);
        numbers.push_back(cholesky.ConditionNumber());
        FactoredModifiedCholesky<T> modified(A);
        numbers.push_back(modified.ConditionNumber());
        EXPECT_EQ(modified.GetPositiveDefiniteFlag(), 1);
    }
    return numbers;
}

/// ||A||_inf ||A^-1||_inf, A^-1 by the Gauss elimination in double.
template <class T>
double trueCondition(const SymmetricMatrix<T>& A) {
    const int n = A.numRows();
    OrvMatrixDouble dense(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) dense(i, j) = A(i, j);
    }
    OrvFactoredDoubleGauss gauss(dense);
    OrvMatrixDouble inverse;
    gauss.Inverse(&inverse);
    return dense.NormI() * inverse.NormI();
}

TYPED_TEST(SymmetricFactorizations, ConditionNumberIgnoresScaleAndBoundsTheTrueOne) {
    using Self = TestFixture;
    using T = TypeParam;
    // s [[1, 1], [1, 2]] has the condition 3 x 3 = 9 at every scale s.
    for (const double s : {1.0, 1e-3, 1e-10, 1e10}) {
        SymmetricMatrix<T> A(2, 2);
        A(1, 1) = static_cast<T>(s);
        A(2, 1) = static_cast<T>(s);
        A(2, 2) = static_cast<T>(2 * s);
        for (const double condition : conditionNumbers(A, true))
            EXPECT_NEAR(condition, 9, 9 * 16 * Self::eps) << s;
    }

    // An estimate never exceeds the condition number (but for the rounding of the factors), and
    // reaches at least 1/n of it, on positive definite and indefinite matrices.
    for (const int n : {3, 6, 12, 30}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            for (const bool definite : {true, false}) {
                const auto A = Self::random(n, definite ? n + 0.5 : 0, 100 * n + seed);
                const double condition = trueCondition(A);
                for (const double estimate : conditionNumbers(A, definite)) {
                    EXPECT_LE(estimate, condition * (1 + 1e3 * Self::eps * condition))
                        << n << " " << seed << " " << definite;
                    EXPECT_GE(estimate * n, condition) << n << " " << seed << " " << definite;
                }
            }
        }
    }
}

TYPED_TEST(SymmetricFactorizations, InverseRefinementAndTheRootFreePath) {
    using Self = TestFixture;
    using T = TypeParam;
    // A tridiagonal matrix of order 6 has at least 6 zeros in its first two columns: it is
    // factorized without square roots, to the same factors.
    SymmetricMatrix<T> A(6, 6);
    for (int i = 1; i <= 6; ++i) {
        A(i, i) = 4;
        if (i > 1) A(i, i - 1) = 1;
    }
    FactoredCholesky<T> F(A);
    const DenseMatrix<T> inverse = F.Inverse();
    DenseMatrix<T> full(6, 6);
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) full(i, j) = A(i, j);
    }
    const DenseMatrix<T> product = full * inverse;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) EXPECT_NEAR(product(i, j), i == j, 8 * Self::eps);
    }
    RealVector<T> x;
    const RealVector<T> b = Self::rightHandSide(6);
    SolveWithRefinement(F, b, &x);
    EXPECT_LE(Self::residual(A, x, b), 2);
}

}  // namespace
}  // namespace numlib
