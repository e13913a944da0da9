// The singular value decomposition against closed forms and LAPACK, in both precisions.
#include "numlib/factored/singular_value_decomposition.h"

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
class Svd : public testing::Test {
public:
    using VectorType = RealVector<T>;
    using MatrixType = DenseMatrix<T>;
    using SVD = FactoredSVD<T>;
    static constexpr double eps = std::numeric_limits<T>::epsilon();

    static MatrixType random(int m, int n, unsigned seed) {
        std::minstd_rand generator(seed);
        MatrixType A(m, n);
        for (T& a : A.elements())
            a = static_cast<T>(std::uniform_real_distribution(-1.0, 1.0)(generator));
        return A;
    }

    /// The largest element of |A - B|.
    static double difference(const MatrixType& A, const MatrixType& B) {
        double largest = 0;
        for (size_t i = 0; i < A.elements().size(); ++i) {
            largest = std::max(largest, std::abs(double{A.elements()[i]} - B.elements()[i]));
        }
        return largest;
    }

    static MatrixType identity(int n) {
        MatrixType I(n, n);
        I.SetDiagonal(0, 1.0);
        return I;
    }

    /// U diag(w) V^T
    static MatrixType product(const MatrixType& U, const VectorType& w, const MatrixType& V) {
        MatrixType A(U.numRows(), V.numRows());
        for (int i = 1; i <= A.numRows(); ++i) {
            for (int j = 1; j <= A.numColumns(); ++j) {
                double sum = 0;
                for (int k = 1; k <= w.Size(); ++k) sum += double{U(i, k)} * w[k] * V(j, k);
                A(i, j) = static_cast<T>(sum);
            }
        }
        return A;
    }

    static MatrixType transposed(MatrixType A) {
        Transpose(&A);
        return A;
    }

    static MatrixType gram(const MatrixType& Q) {
        MatrixType G = Q % Q;
        return G;
    }
};

TYPED_TEST_SUITE(Svd, ElementTypes);

static_assert(!std::is_copy_constructible_v<OrvFactoredDoubleSVD> &&
              !std::is_copy_assignable_v<OrvFactoredSVD>);

TYPED_TEST(Svd, AgreesWithLapackAndReproducesTheMatrix) {
    using Self = TestFixture;
    // 3 x 2 is bidiagonalized directly, 4 x 2 through the triangle of its QR factorization.
    for (const auto& [m, n] : {std::pair{3, 2}, {4, 2}, {5, 5}, {30, 17}, {60, 20}, {100, 100}}) {
        const typename Self::MatrixType A = Self::random(m, n, 31 * m + n);
        typename Self::SVD F(A);
        typename Self::VectorType w;
        typename Self::MatrixType V;
        typename Self::MatrixType U;
        F.GetSortedDecomposition(&w, &V, &U);

        const typename Self::MatrixType At = Self::transposed(A);  // by columns
        const std::vector<TypeParam> byColumns(At.elements().begin(), At.elements().end());
        std::vector<TypeParam> reference;
        {
            const records::MaskedFloatingPointFaults masked;
            reference = lapack::singularValues(m, n, byColumns);
        }
        const double scale = reference.front();
        for (int i = 1; i <= n; ++i) {
            EXPECT_LE(std::abs(w[i] - reference[i - 1]), 4 * n * Self::eps * scale) << m << n << i;
        }
        EXPECT_LE(Self::difference(Self::product(U, w, V), A), 4 * n * Self::eps * scale);
        EXPECT_LE(Self::difference(Self::gram(U), Self::identity(n)), 4 * n * Self::eps);
        EXPECT_LE(Self::difference(Self::gram(V), Self::identity(n)), 4 * n * Self::eps);
        EXPECT_FALSE(F.IsSingular());
        EXPECT_NEAR(F.ConditionNumber(), reference.front() / reference.back(),
                    1e3 * n * Self::eps * reference.front() / reference.back());
    }
}

TYPED_TEST(Svd, DependentColumnsBeforeOthersLoseNothingInTheQRTriangle) {
    // Tall enough for the triangle of a QR factorization: a zero column and a duplicate before
    // independent ones, whose rows of the triangle must all reach the bidiagonal.
    using Self = TestFixture;
    typename Self::MatrixType A = Self::random(9, 5, 5);
    for (int i = 1; i <= 9; ++i) {
        A(i, 1) = 0;
        A(i, 3) = A(i, 2);
    }
    typename Self::SVD F(A);
    typename Self::VectorType w;
    typename Self::MatrixType V;
    typename Self::MatrixType U;
    F.GetSortedDecomposition(&w, &V, &U);
    const typename Self::MatrixType At = Self::transposed(A);
    std::vector<TypeParam> reference;
    {
        const records::MaskedFloatingPointFaults masked;
        reference = lapack::singularValues(
            9, 5, std::vector<TypeParam>(At.elements().begin(), At.elements().end()));
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(w[i], reference[i - 1], 20 * Self::eps * reference.front()) << i;
    }
    EXPECT_LE(Self::difference(Self::product(U, w, V), A), 20 * Self::eps * reference.front());
}

TYPED_TEST(Svd, ClosedForms) {
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    typename Self::SVD F(Mat(2, 2, {-2, 0, 0, 1}));
    Vec w;
    Mat V;
    Mat U;
    F.GetDecomposition(&w, &V, &U);
    EXPECT_THAT(valuesOf(w), ElementsAre(2, 1));
    EXPECT_LE(Self::difference(Self::product(U, w, V), Mat(2, 2, {-2, 0, 0, 1})), 4 * Self::eps);
    EXPECT_NEAR(F.Determinant(), 2, 4 * Self::eps);

    // A bidiagonal with a zero first diagonal element needs the cancellation step: 0, 1, sqrt 3.
    typename Self::SVD B(Mat(3, 3, {0, 1, 0, 0, 1, 1, 0, 0, 1}));
    B.GetSortedDecomposition(&w, &V, &U);
    EXPECT_NEAR(w[1], std::sqrt(3.0), 8 * Self::eps);
    EXPECT_NEAR(w[2], 1, 8 * Self::eps);
    EXPECT_NEAR(w[3], 0, 8 * Self::eps);

    typename Self::SVD I(Self::identity(4));
    I.GetSortedDecomposition(&w, &V, &U);
    EXPECT_TRUE(w == 1.0);
    EXPECT_LE(Self::difference(Self::gram(U), Self::identity(4)), 4 * Self::eps);
    Mat N;
    I.GetNullSpace(&N);
    EXPECT_EQ(N.numRows(), 0);
    Mat R;
    I.GetRangeSpace(&R);
    EXPECT_EQ(R.numColumns(), 4);
}

TYPED_TEST(Svd, LeastSquaresLikeLapack) {
    using Self = TestFixture;
    using T = TypeParam;
    constexpr int m = 40;
    constexpr int n = 12;
    const typename Self::MatrixType A = Self::random(m, n, 5);
    typename Self::VectorType b(m);
    for (int i = 1; i <= m; ++i) b[i] = static_cast<T>(std::cos(i));
    typename Self::SVD F(A);
    typename Self::VectorType x;
    Solve(F, b, &x);

    const typename Self::MatrixType At = Self::transposed(A);
    std::vector<T> a(At.elements().begin(), At.elements().end());
    std::vector<T> reference(b.elements().begin(), b.elements().end());
    int info = 0;
    int lwork = 64 * m;
    std::vector<T> work(lwork);
    const int one = 1;
    const char no = 'N';
    {
        const records::MaskedFloatingPointFaults masked;
        if constexpr (std::same_as<T, double>) {
            dgels_(&no, &m, &n, &one, a.data(), &m, reference.data(), &m, work.data(), &lwork,
                   &info);
        } else {
            sgels_(&no, &m, &n, &one, a.data(), &m, reference.data(), &m, work.data(), &lwork,
                   &info);
        }
    }
    ASSERT_EQ(info, 0);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], reference[i - 1], 200 * Self::eps) << i;

    // The transposed solve gives the solution of A^T y = c of minimum norm.
    typename Self::VectorType c(n);
    c = 1.0;
    typename Self::VectorType y;
    TransposeSolve(F, c, &y);
    EXPECT_LE((A % y - c).NormI(), 50 * Self::eps);
}

TYPED_TEST(Svd, SmallSingularValuesAreDropped) {
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    Vec x;
    // Rank deficient: the least-squares solution of minimum norm.
    typename Self::SVD F(Mat(2, 2, {1, 1, 1, 1}));
    Solve(F, Vec{2, 2}, &x);
    EXPECT_THAT(valuesOf(x),
                testing::Pointwise(testing::DoubleNear(4 * Self::eps), std::vector<double>{1, 1}));
    EXPECT_TRUE(F.IsSingular());
    F.Solution(Vec{2, 2}, &x, 0);
    EXPECT_TRUE(x == 0.0);

    // A truncated solve whose k-th value is 0 keeps the non-zero ones.
    typename Self::SVD D(Mat(3, 3, {2, 0, 0, 0, 1, 0, 0, 0, 0}));
    Solve(D, Vec{2, 1, 5}, &x, 3);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 1, 0));
    Solve(D, Vec{2, 1, 5}, &x, 1);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 0, 0));
    typename Self::SVD E(Mat(2, 2, {1, 0, 0, 0}));
    Solve(&E, Vec{3, 5}, &x, 2);
    EXPECT_THAT(valuesOf(x), ElementsAre(3, 0));
    EXPECT_EQ(D.ConditionNumber(), narrowTo<TypeParam>(orvBig));
    EXPECT_EQ(D.GetConditionNumber(), narrowTo<TypeParam>(orvBig));

    Mat N;
    D.GetNullSpace(&N);
    EXPECT_EQ(N.numColumns(), 1);
    EXPECT_EQ(std::abs(N(3, 1)), 1);

    // The pseudo-inverse takes the values by size, whatever their order.
    for (const auto& [diagonal, inverse] : {std::pair{Vec{1, 0, 1}, Vec{1, 0, 1}},
                                            {Vec{2, 0, 1}, Vec{0.5, 0, 1}},
                                            {Vec{0, 0, 0}, Vec{0, 0, 0}}}) {
        Mat A(3, 3);
        A.SetDiagonal(0, diagonal);
        typename Self::SVD P(A);
        Mat X;
        P.PseudoInverse(&X);
        Mat expected(3, 3);
        expected.SetDiagonal(0, inverse);
        EXPECT_LE(Self::difference(X, expected), 4 * Self::eps);
    }
}

TYPED_TEST(Svd, RoundingNoiseIsNoSingularValue) {
    // Two equal columns, two opposite ones, or two that differ by a few roundings leave a smallest
    // singular value of rounding size: the solves, the pseudo-inverse and the null space treat it
    // as the 0 it stands for, and give the least squares of minimum norm. A regular matrix keeps
    // every value.
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    const double nearlyOne = 1 + 8 * Self::eps;
    struct Case {
        Mat A;
        Vec b;
        std::vector<double> x;  // of A x = b
        Vec c;
        std::vector<double> y;  // of A^T y = c
        int rank;
    };
    const std::vector<Case> cases = {
        {Mat(3, 3, {0, -1, 0, 8, -3, 8, 8, 8, 8}),
         Vec{0, 1, 0},
         {356 / 7872.0, -704 / 7872.0, 356 / 7872.0},
         Vec{1, 0, 0},
         {20 / 7872.0, 356 / 7872.0, 136 / 7872.0},
         2},
        {Mat(3, 2, {0, 0, 1, 1, -1, -1}),
         Vec{0, 1, 0},
         {0.25, 0.25},
         Vec{1, 0},
         {0, 0.25, -0.25},
         1},
        {Mat(3, 3, {1, 0, nearlyOne, 1, 1, 1, 1, -1, 1}),
         Vec{1, 0, 0},
         {1 / 6.0, 0, 1 / 6.0},
         Vec{1, 0, 0},
         {1 / 6.0, 1 / 6.0, 1 / 6.0},
         2},
        {Mat(3, 2, {1, 2, 3, 4, 5, 6}),
         Vec{1, 0, 0},
         {-4 / 3.0, 13 / 12.0},
         Vec{1, 1},
         {-0.25, 0, 0.25},
         2},
    };
    for (const auto& [A, b, x, c, y, rank] : cases) {
        const int n = A.numColumns();
        const auto near = testing::Pointwise(testing::DoubleNear(32 * Self::eps), x);
        typename Self::SVD F(A);
        Vec solution;
        Solve(F, b, &solution);
        EXPECT_THAT(valuesOf(solution), near) << n;
        TransposeSolve(F, c, &solution);
        EXPECT_THAT(valuesOf(solution), testing::Pointwise(testing::DoubleNear(32 * Self::eps), y));
        EXPECT_EQ(F.IsSingular(), rank < n);

        Mat X;
        EXPECT_EQ(F.PseudoInverse(&X), rank);
        EXPECT_THAT(valuesOf(X * b), near);

        Mat N;
        F.GetNullSpace(&N);
        EXPECT_EQ(N.numColumns(), n - rank);
        if (N.numColumns() > 0) {
            EXPECT_LE((A * N).NormI(), 32 * Self::eps);
        }
        Mat R;
        F.GetRangeSpace(&R);
        EXPECT_EQ(R.numColumns(), rank);
    }
}

TYPED_TEST(Svd, QueriesFollowTheCurrentMatrix) {
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    typename Self::SVD F(Mat(2, 2, {3, 0, 0, 1}));
    Vec w;
    F.GetSingularValues(&w);
    EXPECT_THAT(valuesOf(w), ElementsAre(3, 1));
    EXPECT_EQ(F.GetLargestSingularValue(), 3);

    Vec x;
    Solve(F, Vec{3, 1}, &x);  // now factored
    F(1, 1) = 6;              // and changed
    EXPECT_EQ(F.GetLargestSingularValue(), 6);
    EXPECT_EQ(F.ConditionNumber(), 6);
    Solve(F, Vec{3, 1}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(0.5, 1));

    F = Mat(2, 2, {1, 0, 0, 4});
    EXPECT_EQ(F.GetSmallestSingularValue(), 1);
    EXPECT_EQ(F.GetConditionNumber(), 4);
    Solve(&F, Vec{1, 4}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 1));
    EXPECT_EQ(F.ConditionNumber(), 4);  // from the factors, the matrix being gone
}

TYPED_TEST(Svd, EmptyMatricesAndTinySingularValues) {
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    // A tiny singular value is dropped by the solves, which makes the matrix singular for them,
    // while the condition number is still the ratio.
    typename Self::SVD F(Mat(2, 2, {1, 0, 0, 1e-30}));
    EXPECT_TRUE(F.IsSingular());
    EXPECT_NEAR(F.ConditionNumber(), 1e30, 1e30 * 4 * Self::eps);
    Vec x;
    Solve(F, Vec{1, 1}, &x);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 0));

    // Empty matrices have no singular values, and a condition number of 0.
    for (const Mat& A : {Mat(), Mat(3, 0)}) {
        typename Self::SVD E(A);
        EXPECT_EQ(E.GetLargestSingularValue(), 0);
        EXPECT_EQ(E.ConditionNumber(), 0);
        EXPECT_FALSE(E.IsSingular());
        Vec w{1};
        E.GetSingularValues(&w);
        EXPECT_EQ(w.Size(), 0);
        Solve(E, Vec(A.numRows()), &x);
        EXPECT_EQ(x.Size(), 0);
    }
}

TYPED_TEST(Svd, FatalErrors) {
    using Self = TestFixture;
    using Vec = typename Self::VectorType;
    using Mat = typename Self::MatrixType;
    const std::string text = FactoredTraits<TypeParam>::classText;
    typename Self::SVD wide(Mat(2, 3));
    typename Self::SVD F(Self::identity(2));
    Vec b{1, 2};
    Mat B(2, 2);
    Vec y;
    expectFatal({{[&] { wide.GetLargestSingularValue(); },
                  text + reason::dimensionCheck + kind::function + "Factorization SVD"},
                 {[&] {
                      wide.TransposeSolution(Vec{1, 2, 3}, &y, 1);
                  },
                  text + reason::dimensionCheck + kind::function +
                      (std::same_as<TypeParam, float> ? "Solution SVD" : "TransposeSolution SVD")},
                 {[&] { TransposeSolve(F, &B); }, text + reason::notImplemented},
                 {[&] { Solve(F, b, &b, 1); }, text + kind::function + " b is equal to x"},
                 {[&] { Solve(F, Vec{1}, &b, 1); },
                  text + reason::dimensionCheck + kind::function + "Solve"}});

    Self::SVD::required = 5;
    EXPECT_EQ(fatalText([&] { F.IsSingular(); }), "1 <= required <= 4 in SVD");
    Self::SVD::required = 4;

    // A matrix with a NaN never converges, and says so.
    typename Self::SVD nan(Mat(2, 2, {1, 1, 0, std::nan("")}));
    EXPECT_EQ(fatalText([&] { nan.GetSingularValues(&b); }),
              SingularValueTraits<TypeParam>::noConvergence);
}

TEST(SvdFloat, TransposedSolutionsSaturateOnlyInSinglePrecision) {
    const TrappedFaults trapped;
    OrvFactoredSVD F(OrvMatrix(2, 2, {1e-30, 0, 0, 1}));
    OrvVector x;
    F.TransposeSolution(OrvVector{1e10, 1}, &x, 1e-35f);
    EXPECT_EQ(x[1], std::numeric_limits<float>::max());
    OrvFactoredDoubleSVD D(OrvMatrixDouble(2, 2, {1e-300, 0, 0, 1}));
    OrvVectorDouble y;
    D.TransposeSolution(OrvVectorDouble{1e-260, 1}, &y, 1e-310);
    EXPECT_DOUBLE_EQ(y[1], 1e40);
}

}  // namespace
}  // namespace numlib
