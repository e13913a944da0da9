// The tridiagonal factorizations, without and with interchanges, against closed forms and LAPACK.
#include "numlib/factored/tridiagonal.h"

#include <cmath>
#include <random>
#include <vector>

#include "numlib/both_precisions.h"
#include "numlib/factored/lapack_reference.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"
#include "support/files.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

template <class T>
class Tridiagonal : public testing::Test {
public:
    using Vector = RealVector<T>;
    using Plain = FactoredTridiagonalWithoutPivoting<T>;
    using Pivoting = FactoredTridiagonalWithPivoting<T>;
    static constexpr double eps = std::numeric_limits<T>::epsilon();

    struct Diagonals {
        std::vector<T> lower, diagonal, upper;
    };

    /// Diagonally dominant when `dominant`, else anything in [-1, 1].
    static Diagonals random(int n, bool dominant, unsigned seed) {
        std::minstd_rand generator(seed);
        std::uniform_real_distribution<double> uniform(-1, 1);
        Diagonals m;
        for (int i = 0; i < n; ++i) {
            m.diagonal.push_back(static_cast<T>(uniform(generator) + (dominant ? 3 : 0)));
            if (i + 1 < n) {
                m.lower.push_back(static_cast<T>(uniform(generator)));
                m.upper.push_back(static_cast<T>(uniform(generator)));
            }
        }
        return m;
    }

    template <class Factorization>
    static Factorization build(const Diagonals& m) {
        const int n = std::ssize(m.diagonal);
        Vector l(n - 1, m.lower.data());
        Vector d(n, m.diagonal.data());
        Vector u(n - 1, m.upper.data());
        return Factorization(&l, &d, &u);
    }

    /// max |A x - b| / (max over rows of sum |a_ij x_j|), in units of the type's epsilon.
    static double residual(const Diagonals& m, const Vector& x, const Vector& b) {
        const int n = b.Size();
        double worst = 0;
        double scale = 0;
        for (int i = 1; i <= n; ++i) {
            double r = double{m.diagonal[i - 1]} * x[i] - b[i];
            double size = std::abs(double{m.diagonal[i - 1]} * x[i]);
            if (i > 1) {
                r += double{m.lower[i - 2]} * x[i - 1];
                size += std::abs(double{m.lower[i - 2]} * x[i - 1]);
            }
            if (i < n) {
                r += double{m.upper[i - 1]} * x[i + 1];
                size += std::abs(double{m.upper[i - 1]} * x[i + 1]);
            }
            worst = std::max(worst, std::abs(r));
            scale = std::max(scale, size);
        }
        return worst / (scale * eps);
    }
};

TYPED_TEST_SUITE(Tridiagonal, ElementTypes);

TYPED_TEST(Tridiagonal, SolvesLikeLapackWithResidualsOfRounding) {
    using T = TypeParam;
    using Self = TestFixture;
    for (const int n : {3, 4, 17, 200, 1001}) {
        for (const bool dominant : {true, false}) {
            const auto m = Self::random(n, dominant, 7 * n + dominant);
            typename Self::Vector b(n);
            for (int i = 1; i <= n; ++i) b[i] = static_cast<T>(std::sin(i));
            std::vector<T> reference(b.elements().begin(), b.elements().end());
            int info = 0;
            {
                const records::MaskedFloatingPointFaults masked;
                lapack::gtsv(n, m.lower, m.diagonal, m.upper, reference, &info);
            }
            ASSERT_EQ(info, 0);

            auto pivoting = Self::template build<typename Self::Pivoting>(m);
            typename Self::Vector x;
            Solve(&pivoting, b, &x);
            EXPECT_LE(Self::residual(m, x, b), 4) << n;
            double largest = 0;
            double difference = 0;
            for (int i = 1; i <= n; ++i) {
                largest = std::max(largest, std::abs(double{reference[i - 1]}));
                difference = std::max(difference, std::abs(double{x[i]} - reference[i - 1]));
            }
            EXPECT_LE(difference, 1e3 * Self::eps * largest) << n;
            if (!dominant) continue;
            auto plain = Self::template build<typename Self::Plain>(m);
            Solve(&plain, b, &x);
            EXPECT_LE(Self::residual(m, x, b), 4) << n;
        }
    }
}

TYPED_TEST(Tridiagonal, ToeplitzMatrixHasItsClosedForm) {
    // tridiag(-1, 2, -1) of order n has the determinant n + 1, and maps x_i = i (n + 1 - i) to 2.
    using Self = TestFixture;
    constexpr int n = 50;
    const typename Self::Diagonals m{std::vector<TypeParam>(n - 1, -1),
                                     std::vector<TypeParam>(n, 2),
                                     std::vector<TypeParam>(n - 1, -1)};
    auto plain = Self::template build<typename Self::Plain>(m);
    auto pivoting = Self::template build<typename Self::Pivoting>(m);
    typename Self::Vector b(n);
    b = 2.0;
    typename Self::Vector x = b;
    Solve(&plain, &x);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], i * (n + 1 - i), 1e3 * Self::eps * n * n) << i;
    EXPECT_NEAR(plain.Determinant(), n + 1, 100 * Self::eps * n);
    EXPECT_NEAR(pivoting.Determinant(), n + 1, 100 * Self::eps * n);
}

TYPED_TEST(Tridiagonal, InterchangesFlipTheDeterminant) {
    using Self = TestFixture;
    using Vec = typename Self::Vector;
    // Rows 1 and 2 change places at the first step (0.6 > 0.5) and not at the second.
    const typename Self::Diagonals once{{3, 1}, {1, 1, 1}, {1, 1}};
    auto plain = Self::template build<typename Self::Plain>(once);
    auto pivoting = Self::template build<typename Self::Pivoting>(once);
    EXPECT_NEAR(plain.Determinant(), -3, 10 * Self::eps);
    EXPECT_NEAR(pivoting.Determinant(), -3, 10 * Self::eps);
    Vec x;
    Vec y;
    const Vec b{1, 2, 3};
    Solve(&plain, b, &x);
    Solve(&pivoting, b, &y);
    EXPECT_THAT(valuesOf(y), testing::Pointwise(testing::DoubleNear(10 * Self::eps), valuesOf(x)));
    EXPECT_LE(Self::residual(once, y, b), 4);

    // Exchanges at both steps, which leave the sign as it was.
    const typename Self::Diagonals twice{{3, 3}, {1, 1, 1}, {1, 1}};
    auto both = Self::template build<typename Self::Pivoting>(twice);
    Vec z{1, -2, 3};
    const Vec c = z;
    Solve(&both, &z);
    EXPECT_LE(Self::residual(twice, z, c), 4);
    EXPECT_NEAR(both.Determinant(), -5, 20 * Self::eps);
}

TYPED_TEST(Tridiagonal, TakesOverTheVectorsAndSolvesMatrices) {
    using Self = TestFixture;
    using Vec = typename Self::Vector;
    Vec l{1, 1};
    Vec d{4, 4, 4};
    Vec u{1, 1};
    typename Self::Plain F(&l, &d, &u);
    EXPECT_EQ(l.Size() + d.Size() + u.Size(), 0);
    EXPECT_EQ(F.numRows(), 3);

    DenseMatrix<TypeParam> B(3, 2, {5, 6, 6, 10, 5, 6});  // A (1 1 1)^T and A (1 2 1)^T
    Solve(&F, &B);
    EXPECT_THAT(valuesOf(B), testing::Pointwise(testing::DoubleNear(10 * Self::eps),
                                                std::vector<double>{1, 1, 1, 2, 1, 1}));
    EXPECT_TRUE(F.isFactored());
    EXPECT_THAT(printedBy([&] { F.Print(); }), HasSubstr("Tridiagonal OrvFactored"));
}

TYPED_TEST(Tridiagonal, OneVectorMayHoldBothBands) {
    using Self = TestFixture;
    using Vec = typename Self::Vector;
    const std::vector<double> ones(3, 1.0);
    // The bands (3, 3) make the interchanging class exchange rows at both steps.
    const auto check = [&ones](auto* F, TypeParam band) {
        Vec v{band, band};
        Vec d{1, 1, 1};
        F->ReplaceDiagonals(&v, &d, &v);
        EXPECT_EQ(v.Size() + d.Size(), 0);
        v = Vec{9, 9};  // the caller's vector, refilled, is not the object's
        Vec x{band + 1, 2 * band + 1, band + 1};  // A (1 1 1)^T
        Solve(F, &x);
        EXPECT_THAT(valuesOf(x), testing::Pointwise(testing::DoubleNear(20 * Self::eps), ones))
            << band;
        EXPECT_NEAR(F->Determinant(), 1 - 2 * band * band, 20 * Self::eps * band * band) << band;
    };
    for (const TypeParam band : {TypeParam(0.25), TypeParam(3)}) {
        typename Self::Plain plain;
        typename Self::Pivoting pivoting;
        check(&plain, band);
        check(&pivoting, band);
        // Replacing diagonals that an object holds already.
        check(&pivoting, band);
    }

    Vec v{1, 1};
    Vec d{4, 4, 4};
    typename Self::Pivoting F(&v, &d, &v);
    Vec x{5, 6, 5};
    Solve(&F, &x);
    EXPECT_THAT(valuesOf(x), testing::Pointwise(testing::DoubleNear(10 * Self::eps), ones));
}

TYPED_TEST(Tridiagonal, FatalErrors) {
    using Self = TestFixture;
    using Vec = typename Self::Vector;
    const std::string text = TridiagonalTraits<TypeParam>::classText;
    const std::string dimension = text + reason::dimensionCheck + kind::function;
    const typename Self::Diagonals singular{{1, 1}, {0, 0, 0}, {1, 1}};
    // The first pivot is 0 without interchanges; with them the matrix fails at the last one.
    auto plain = Self::template build<typename Self::Plain>(singular);
    auto pivoting = Self::template build<typename Self::Pivoting>(singular);
    typename Self::Plain empty;
    Vec b(3);
    Vec l(1);
    Vec d(2);
    Vec u(1);
    // A vector given as the diagonal and a band, or as all three, has the wrong size for one.
    Vec band{1, 1};
    Vec three{4, 4, 4};
    // An alias of the lower band as the upper one would look into what the object took.
    Vec window;
    window.UseSubVectorAsVector(2, 1, band);
    expectFatal(
        {{[&] { plain.Factorize(); }, text + " Singular matrix"},
         {[&] { pivoting.Determinant(); }, text + " Singular matrix"},
         {[&] { typename Self::Pivoting F(&l, &d, &u); }, dimension + "Constructor"},
         {[&] { empty.ReplaceDiagonals(&l, &d, &u); }, dimension + "Constructor"},
         {[&] { typename Self::Plain F(&three, &three, &band); }, dimension + "Constructor"},
         {[&] { typename Self::Pivoting F(&band, &three, &three); }, dimension + "Constructor"},
         {[&] { typename Self::Plain F(&three, &three, &three); }, dimension + "Constructor"},
         {[&] { typename Self::Plain F(&band, &band, &band); }, dimension + "Constructor"},
         {[&] { typename Self::Pivoting F(&band, &three, &window); },
          "You can not change the dimensions\nwhen you are using a subvector as a vector"},
         {[&] { Solve(&empty, &b); }, dimension + "numRows < 3"},
         {[&] { empty.Determinant(); }, dimension + "numRows < 3"},
         {[&] { Solve(&plain, &d); }, dimension + "Solve"}});
    // Nothing was taken from a refused call.
    EXPECT_EQ(d.Size(), 2);
    EXPECT_THAT(valuesOf(band), ElementsAre(1, 1));
    EXPECT_THAT(valuesOf(three), ElementsAre(4, 4, 4));
    EXPECT_EQ(window.GetHandle(), band.GetHandle());
}

TYPED_TEST(Tridiagonal, ReadsItsFileAndRefusesBadOnes) {
    using Self = TestFixture;
    const support::ScratchFolder folder;
    support::writeFile("good.txt", "4\n 2 -1\n-1 2 -1\n -1 2 -1\n -1 2e0\n");
    typename Self::Pivoting F("good.txt");
    EXPECT_THAT(printedBy([&] { F.Print(); }), HasSubstr("\nRows 4"));
    EXPECT_NEAR(F.Determinant(), 5, 20 * Self::eps);

    const std::string text = TridiagonalTraits<TypeParam>::classText;
    const auto message = [&](const char* why) {
        return text + why + kind::function + "Constructor";
    };
    support::writeFile("short.txt", "4\n 2 -1\n-1 2 -1\n");
    support::writeFile("word.txt", "3\n 2 -1\n-1 x -1\n -1 2\n");
    support::writeFile("small.txt", "2\n 2 -1\n -1 2\n");
    support::writeFile("huge.txt", "2000000000\n 2 -1\n -1 2\n");
    support::writeFile("empty.txt", "");
    expectFatal({{[] { typename Self::Plain("absent.txt"); }, message(reason::cannotOpen)},
                 {[] { typename Self::Plain("short.txt"); }, message(reason::cannotRead)},
                 {[] { typename Self::Plain("word.txt"); }, message(reason::cannotRead)},
                 {[] { typename Self::Plain("huge.txt"); }, message(reason::cannotRead)},
                 {[] { typename Self::Plain("empty.txt"); }, message(reason::cannotRead)},
                 {[] { typename Self::Plain("small.txt"); }, message(reason::dimensionCheck)}});
}

}  // namespace
}  // namespace numlib

namespace numlib {
namespace {

TEST(TridiagonalFloat, SaturatesAtTheFloatRange) {
    const TrappedFaults trapped;
    OrvVector l{0, 0};
    OrvVector d{1e-30, 1, 1};
    OrvVector u{0, 0};
    OrvFactoredTridiagonalWithoutPivoting F(&l, &d, &u);
    OrvVector x{1e10, 1, 1};
    Solve(&F, &x);
    EXPECT_EQ(x[1], std::numeric_limits<float>::max());

    // The last unknown too, which is divided apart from the others, in both classes.
    const auto lastOverflows = [](OrvFactoredTridiagonal* T) {
        OrvVector zeros{0, 0};
        OrvVector diagonal{1, 1, 1e-30};
        OrvVector alsoZeros{0, 0};
        T->ReplaceDiagonals(&zeros, &diagonal, &alsoZeros);
        OrvVector bx{1, 1, 1e10};
        Solve(T, &bx);
        EXPECT_THAT(valuesOf(bx), ElementsAre(1, 1, std::numeric_limits<float>::max()));
    };
    OrvFactoredTridiagonalWithoutPivoting plain;
    OrvFactoredTridiagonalWithPivoting pivoting;
    lastOverflows(&plain);
    lastOverflows(&pivoting);

    OrvVector lower(39);
    OrvVector diagonal(40);
    OrvVector upper(39);
    diagonal = 10.0;
    OrvFactoredTridiagonalWithPivoting G(&lower, &diagonal, &upper);
    EXPECT_EQ(G.Determinant(), std::numeric_limits<float>::max());

    OrvVector a{1, 1};
    OrvVector b{2, 2, 2};
    OrvVector c{1, 1};
    G.SetDiagonals(&a, &b, &c);
    EXPECT_THAT(printedBy([&] { G.Print(); }),
                HasSubstr(" No. " + std::to_string(G.objectNumber()) +
                          "\nRows 3\n                 2.00000000e+00 "
                          "1.00000000e+00\n 1.00000000e+00 2.00000000e+00 1.00000000e+00"));
}

}  // namespace
}  // namespace numlib
