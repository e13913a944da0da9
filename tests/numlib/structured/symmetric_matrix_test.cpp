// The packed symmetric matrix: folded access, its arithmetic against the dense products of its
// full matrix, eigenvalues against closed forms and LAPACK, the rank-two eigenpairs, and files.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include "../both_precisions.h"
#include "../library_checks.h"
#include "numlib/structured/symmetric_matrix.h"
#include "placements.h"
#include "records/floating_point.h"

extern "C" {
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info);
void ssyev_(const char* jobz, const char* uplo, const int* n, float* a, const int* lda, float* w,
            float* work, const int* lwork, int* info);
}

namespace numlib {
namespace {

using namespace std::string_literals;
using support::readFile;
using support::writeFile;
using testing::ElementsAre;

template <class T>
SymmetricMatrix<T> randomSymmetric(int n, unsigned seed) {
    std::mt19937 random(seed);
    SymmetricMatrix<T> S(n, n);
    for (T& s : S.elements()) s = std::uniform_real_distribution<T>(-1, 1)(random);
    return S;
}

template <class T>
DenseMatrix<T> randomDense(int rows, int columns, unsigned seed) {
    std::mt19937 random(seed);
    DenseMatrix<T> A(rows, columns);
    for (T& a : A.elements()) a = std::uniform_real_distribution<T>(-2, 2)(random);
    return A;
}

/// LAPACK's eigenvalues of the full matrix, ascending.
template <class T>
std::vector<T> lapackEigenvalues(const SymmetricMatrix<T>& S) {
    const records::MaskedFloatingPointFaults masked;
    DenseMatrix<T> A = S;
    const int n = S.numRows();
    std::vector<T> w(n);
    const int lwork = std::max(1, 3 * n);
    std::vector<T> work(lwork);
    int info = 0;
    if constexpr (std::same_as<T, double>) {
        dsyev_("N", "L", &n, A.elements().data(), &n, w.data(), work.data(), &lwork, &info);
    } else {
        ssyev_("N", "L", &n, A.elements().data(), &n, w.data(), work.data(), &lwork, &info);
    }
    EXPECT_EQ(info, 0);
    return w;
}

template <class T>
std::vector<T> sorted(const RealVector<T>& v) {
    std::vector<T> values = valuesOf(v);
    std::ranges::sort(values);
    return values;
}

/// max |S V - V diag(d)| and max |V^T V - I|, in units of the type's epsilon times n.
template <class T>
std::pair<double, double> eigenResiduals(const SymmetricMatrix<T>& S, const RealVector<T>& d,
                                         const DenseMatrix<T>& V) {
    const int n = S.numRows();
    const DenseMatrix<double> full = [&] {
        DenseMatrix<double> A(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) A(i, j) = S(i, j);
        }
        return A;
    }();
    double residual = 0;
    double orthogonality = 0;
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= n; ++k) {
            double sv = 0;
            double vv = 0;
            for (int j = 1; j <= n; ++j) {
                sv += full(i, j) * V(j, k);
                vv += double(V(j, i)) * V(j, k);
            }
            residual = std::max(residual, std::abs(sv - double(V(i, k)) * d(k)));
            orthogonality = std::max(orthogonality, std::abs(vv - (i == k ? 1.0 : 0.0)));
        }
    }
    const double unit = n * epsilonOf<T>;
    return {residual / unit, orthogonality / unit};
}

template <class T>
class SymmetricTwins : public testing::Test {};
TYPED_TEST_SUITE(SymmetricTwins, ElementTypes);

TYPED_TEST(SymmetricTwins, SymmetricAccessFoldsTheIndices) {
    using Symmetric = SymmetricMatrix<TypeParam>;
    const std::string text = SymmetricTraits<TypeParam>::classText;
    Symmetric S(5, 5);
    S.SetValue(2, 5, 7);
    EXPECT_EQ(S.GetValue(2, 5), 7);
    EXPECT_EQ(S.GetValue(5, 2), 7);
    S(1, 3) = -1;
    EXPECT_EQ(S(3, 1), -1);
    EXPECT_EQ(std::ssize(S.elements()), 15);

    const Symmetric T3(3, 3, {1, 2, 3, 4, 5, 6});
    VectorOf<TypeParam> v;
    T3.GetRow(2, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(2, 3, 5));
    T3.GetColumn(3, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(4, 5, 6));
    T3.GetDiagonal(1, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(2, 5));
    VectorOf<TypeParam> w;
    T3.GetDiagonal(-1, &w);
    EXPECT_EQ(v, w);
    T3.GetDiagonal(0, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(1, 3, 6));
    EXPECT_THAT(valuesOf(MatrixOf<TypeParam>(T3)), ElementsAre(1, 2, 4, 2, 3, 5, 4, 5, 6));

    expectFatal({
        {[] { Symmetric(3, 4); }, text + "\nDimension check failure\n\nFunction: Initialize"},
        {[&] { S.GetValue(6, 1); }, text + "\nIndex out of range\n\nFunction: GetValue"},
        {[&] { S.SetValue(0, 1, 1); }, text + "\nIndex out of range\n\nFunction: SetValue"},
        {[&] { S(1, 6); }, text + "\nIndex out of range\n\nOperator: ()"},
        {[&] { S.GetRow(6, &v); }, text + "\nIndex out of range\n\nFunction: GetRow"},
        {[&] { S.GetDiagonal(5, &v); }, text + "\nIndex out of range\n\nFunction: GetDiagonal"},
        {[&] { ChangeDimensions(2, 3, &S); },
         text + "\nDimension check failure\n\nFunction: ChangeDimensions"},
    });
    EXPECT_EQ(Symmetric(0, 5).numRows(), 0);

    const int number = S.objectNumber();
    ChangeDimensions(5, 5, &S, true);
    EXPECT_EQ(S(5, 2), 7);
    ChangeDimensions(5, 5, &S);
    EXPECT_TRUE(std::ranges::all_of(S.elements(), [](TypeParam x) { return x == 0; }));
    S = T3;
    EXPECT_EQ(S, T3);
    EXPECT_EQ(S.objectNumber(), number);
    S(1, 1) = -0.0;
    EXPECT_FALSE(S == Symmetric(3, 3));  // byte for byte
    EXPECT_TRUE(S == S);
}

TYPED_TEST(SymmetricTwins, SymmetricWithDenseMatricesInEveryPlacement) {
    using Matrix = MatrixOf<TypeParam>;
    const SymmetricMatrix<TypeParam> S = randomSymmetric<TypeParam>(4, 3);
    const Matrix A = randomDense<TypeParam>(4, 4, 4);
    expectEveryPlacement(casesOfAShapeEqualToItsTranspose<SymmetricMatrix<TypeParam>>(), S, A,
                         256 * epsilonOf<TypeParam>);
    const std::string mismatch =
        SymmetricTraits<TypeParam>::classText + "\nIndex out of range\n\nFunction: "s;
    Matrix C;
    expectFatal({
        {[&] { Sum(randomDense<TypeParam>(4, 3, 1), S, &C); }, mismatch + "Sum"},
        {[&] { Difference(S, randomDense<TypeParam>(3, 3, 1), &C); }, mismatch + "Difference"},
    });
}

TYPED_TEST(SymmetricTwins, SymmetricProductsWithVectorsAndOperators) {
    using Symmetric = SymmetricMatrix<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const std::string text = SymmetricTraits<TypeParam>::classText;
    const Symmetric S(3, 3, {2, -1, 3, 0.5, 4, -2});
    const Vector x{1, -2, 3};
    Vector y;
    Product(S, x, &y);
    EXPECT_THAT(valuesOf(y), ElementsAre(5.5, 5, -13.5));
    EXPECT_EQ(y, MatrixOf<TypeParam>(S) * x);
    Vector inPlace = x;
    Product(S, &inPlace);
    EXPECT_EQ(inPlace, y);
    EXPECT_EQ(S * x, y);

    const Symmetric sum = S + S;
    EXPECT_EQ(sum, 2.0 * S);
    Symmetric scaled = S;
    scaled *= 2;
    EXPECT_EQ(scaled, sum);
    EXPECT_TRUE(std::ranges::all_of((S - S).elements(), [](TypeParam v) { return v == 0; }));
    const Symmetric two(2, 2);
    expectFatal({
        {[&] { S + two; }, text + "\nDimension check failure\n\nOperator: +"},
        {[&] { S - two; }, text + "\nDimension check failure\n\nOperator: -"},
        {[&] { S* Vector(2); }, text + "\nDimension check failure\n\nOperator: *"},
        {[&] { Product(S, Vector(2), &y); },
         text + "\nDimension check failure\n\nFunction: Product"},
    });

    // A^T A and A A^T, summed in double.
    const MatrixOf<TypeParam> A = randomDense<TypeParam>(5, 3, 9);
    Symmetric AtA;
    Symmetric AAt;
    if constexpr (std::same_as<TypeParam, double>) {
        A.TProductSymmetric(&AtA);
        A.ProductTSymmetric(&AAt);
    } else {
        A.TProductToSymmetric(&AtA);
        A.ProductTToSymmetric(&AAt);
    }
    const auto near =
        testing::Pointwise(testing::FloatNear(16 * epsilonOf<TypeParam>), valuesOf(A % A));
    EXPECT_THAT(valuesOf(MatrixOf<TypeParam>(AtA)), near);
    EXPECT_THAT(valuesOf(MatrixOf<TypeParam>(AAt)),
                testing::Pointwise(testing::FloatNear(16 * epsilonOf<TypeParam>),
                                   valuesOf(A * transposedOf(A))));
}

TYPED_TEST(SymmetricTwins, EigenvaluesOfClosedForms) {
    using Symmetric = SymmetricMatrix<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    // tridiag(1, 4, 1) of order 4: 4 + 2 cos(k pi / 5).
    const Symmetric S(4, 4, {4, 1, 4, 0, 1, 4, 0, 0, 1, 4});
    Vector d;
    S.EigenValues(&d);
    std::vector<double> expected;
    for (int k = 1; k <= 4; ++k) expected.push_back(4 + 2 * std::cos(k * std::numbers::pi / 5));
    std::ranges::sort(expected);
    EXPECT_THAT(sorted(d),
                testing::Pointwise(testing::DoubleNear(8 * 6 * epsilonOf<TypeParam>), expected));
    MatrixOf<TypeParam> V;
    S.EigenValuesAndVectors(&d, &V);
    EXPECT_THAT(sorted(d),
                testing::Pointwise(testing::DoubleNear(8 * 6 * epsilonOf<TypeParam>), expected));
    const auto [residual, orthogonality] = eigenResiduals(S, d, V);
    EXPECT_LT(residual, 4);
    EXPECT_LT(orthogonality, 4);

    const Symmetric diagonal(3, 3, {3, 0, 1, 0, 0, 2});
    diagonal.EigenValues(&d);
    EXPECT_THAT(valuesOf(d), ElementsAre(3, 1, 2));  // in no particular order, here the given one
    const Symmetric single(1, 1, {-2.5});
    single.EigenValuesAndVectors(&d, &V);
    EXPECT_THAT(valuesOf(d), ElementsAre(-2.5));
    EXPECT_THAT(valuesOf(V), ElementsAre(1));
    Symmetric().EigenValues(&d);
    EXPECT_EQ(d.Size(), 0);

    Symmetric broken = S;
    broken(2, 1) = std::numeric_limits<TypeParam>::quiet_NaN();
    const TrappedFaults trapped;
    EXPECT_EQ(fatalText([&] { broken.EigenValues(&d); }),
              SymmetricTraits<TypeParam>::convergenceFailure);
}

TYPED_TEST(SymmetricTwins, EigenvaluesAgreeWithLapack) {
    const TrappedFaults trapped;
    for (const int n : {2, 3, 7, 30, 120}) {
        for (const unsigned seed : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", seed " << seed);
            const SymmetricMatrix<TypeParam> S = randomSymmetric<TypeParam>(n, seed);
            VectorOf<TypeParam> d;
            S.EigenValues(&d);
            const std::vector<TypeParam> reference = lapackEigenvalues(S);
            const double norm = std::max(std::abs(reference.front()), std::abs(reference.back()));
            EXPECT_THAT(sorted(d),
                        testing::Pointwise(testing::DoubleNear(4 * n * epsilonOf<TypeParam> * norm),
                                           reference));
            VectorOf<TypeParam> dv;
            MatrixOf<TypeParam> V;
            S.EigenValuesAndVectors(&dv, &V);
            EXPECT_THAT(sorted(dv),
                        testing::Pointwise(testing::DoubleNear(4 * n * epsilonOf<TypeParam> * norm),
                                           reference));
            const auto [residual, orthogonality] = eigenResiduals(S, dv, V);
            EXPECT_LT(residual, 2 * norm);
            EXPECT_LT(orthogonality, 2);
        }
    }
}

/// Q diag(lambda) Q^T rounded to T, Q the product of `reflections` random reflections, formed in
/// double.
template <class T>
SymmetricMatrix<T> withEigenvalues(const std::vector<double>& lambda, int reflections,
                                   std::mt19937& random) {
    const int n = std::ssize(lambda);
    DenseMatrix<double> A(n, n);
    for (int i = 1; i <= n; ++i) A(i, i) = lambda[i - 1];
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (int r = 0; r < reflections; ++r) {
        // A = H A H with H = I - 2 v v^T: A - 2 v w^T - 2 w v^T + 4 (v^T w) v v^T, w = A v.
        std::vector<double> v(n);
        for (double& x : v) x = uniform(random);
        const double length = std::sqrt(std::inner_product(v.begin(), v.end(), v.begin(), 0.0));
        for (double& x : v) x /= length;
        std::vector<double> w(n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) w[i] += A(i + 1, j + 1) * v[j];
        }
        const double vw = std::inner_product(v.begin(), v.end(), w.begin(), 0.0);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                A(i + 1, j + 1) += 4 * vw * v[i] * v[j] - 2 * (v[i] * w[j] + w[i] * v[j]);
            }
        }
    }
    SymmetricMatrix<T> S(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) S(i, j) = static_cast<T>(A(i, j));
    }
    return S;
}

TYPED_TEST(SymmetricTwins, RepeatedEigenvaluesConverge) {
    // In float the off-diagonal elements of a repeated eigenvalue stall at the float rounding,
    // which no sum in double can absorb. Beside a cluster at 0 they stall, in both precisions, at
    // the rounding of the whole matrix, far above that of the diagonal elements beside them.
    struct Case {
        SymmetricMatrix<TypeParam> S;
        std::vector<double> eigenvalues;
        std::string name;
    };
    std::vector<Case> cases;
    SymmetricMatrix<TypeParam> ones(10, 10);  // I + 1 1^T
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j <= i; ++j) ones(i, j) = i == j ? 2 : 1;
    }
    std::vector<double> nineOnes(9, 1.0);
    nineOnes.push_back(11);
    cases.push_back({ones, nineOnes, "2 on the diagonal, 1 beside it"});
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        // Order 40: 1 twenty times (every third seed 0), and 20 others in [-3, 3].
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(-3, 3);
        std::vector<double> lambda(40, seed % 3 == 0 ? 0.0 : 1.0);
        for (int i = 20; i < 40; ++i) lambda[i] = uniform(random);
        const int reflections = seed % 2 == 0 ? 40 : 3;
        SymmetricMatrix<TypeParam> S = withEigenvalues<TypeParam>(lambda, reflections, random);
        std::ranges::sort(lambda);
        cases.push_back({std::move(S), lambda, "seed " + std::to_string(seed)});
    }
    struct Clusters {
        int n;
        unsigned seed;
        int reflections;
    };
    for (const auto [n, seed, reflections] :
         {Clusters{60, 22, 60}, Clusters{60, 57, 3}, Clusters{100, 1, 3}, Clusters{100, 2, 100}}) {
        // 0 and 1, each n / 2 times.
        std::vector<double> lambda(n, 0.0);
        std::fill(lambda.begin() + n / 2, lambda.end(), 1.0);
        std::mt19937 random(seed);
        cases.push_back({withEigenvalues<TypeParam>(lambda, reflections, random), lambda,
                         "0 and 1, order " + std::to_string(n) + ", seed " + std::to_string(seed)});
    }
    const TrappedFaults trapped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SymmetricMatrix<TypeParam>& S = c.S;
        const std::vector<double>& eigenvalues = c.eigenvalues;
        const int n = S.numRows();
        const double norm = std::max(std::abs(eigenvalues.front()), std::abs(eigenvalues.back()));
        const auto near = testing::DoubleNear(4 * n * epsilonOf<TypeParam> * norm);
        VectorOf<TypeParam> d;
        EXPECT_EQ(fatalText([&] { S.EigenValues(&d); }), "no error");
        EXPECT_THAT(sorted(d), testing::Pointwise(near, eigenvalues));
        if constexpr (std::same_as<TypeParam, float>) {
            // The double twin, on the same elements, agrees to float accuracy.
            OrvMatrixDoubleSymmetric wide(n, n);
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= i; ++j) wide(i, j) = S(i, j);
            }
            OrvVectorDouble reference;
            wide.EigenValues(&reference);
            EXPECT_THAT(sorted(d), testing::Pointwise(near, sorted(reference)));
        }
        MatrixOf<TypeParam> V;
        EXPECT_EQ(fatalText([&] { S.EigenValuesAndVectors(&d, &V); }), "no error");
        EXPECT_THAT(sorted(d), testing::Pointwise(near, eigenvalues));
        const auto [residual, orthogonality] = eigenResiduals(S, d, V);
        EXPECT_LT(residual, 2 * norm);
        EXPECT_LT(orthogonality, 2);
    }
}

/// The matrix s sin(i j + i + j), rounded to T.
template <class T>
SymmetricMatrix<T> sineMatrix(int n, double s) {
    SymmetricMatrix<T> S(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) S(i, j) = static_cast<T>(s * std::sin(double(i) * j + i + j));
    }
    return S;
}

/// LAPACK's eigenvalues, ascending, of S's elements as stored: computed in double on the elements
/// scaled exactly by a power of two to a largest magnitude near 1, and scaled back.
template <class T>
std::vector<double> referenceAtUnitScale(const SymmetricMatrix<T>& S) {
    double largest = 0;
    for (const T s : S.elements()) largest = std::max(largest, std::abs(double(s)));
    const int exponent = -std::ilogb(largest);
    const int n = S.numRows();
    OrvMatrixDoubleSymmetric wide(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= i; ++j) wide(i, j) = std::ldexp(double(S(i, j)), exponent);
    }
    std::vector<double> lambda = lapackEigenvalues(wide);
    for (double& x : lambda) x = std::ldexp(x, -exponent);
    return lambda;
}

TYPED_TEST(SymmetricTwins, EigenvaluesOfMatricesNearTheEndsOfTheRange) {
    // Elements near the smallest normal number leave the sweeps' rotations in the subnormals,
    // where the off-diagonal elements stall; near the largest the sweeps overflow.
    struct Case {
        int n;
        double s;
    };
    const std::vector<Case> cases =
        std::same_as<TypeParam, float>
            ? std::vector<Case>{{8, 1e-36},  {20, 1e-36}, {30, 1e-36}, {4, 1e-37}, {8, 1e-37},
                                {30, 1e-37}, {8, 1e-40},  {20, 1e-43}, {8, 3e37},  {30, 1e37}}
            : std::vector<Case>{{30, 1e-305}, {4, 1e-307}, {8, 1e-307}, {20, 1e-310},
                                {8, 1e-320},  {30, 1e307}, {8, 2e307}};
    constexpr double tiny = std::numeric_limits<TypeParam>::denorm_min();
    const TrappedFaults trapped;
    for (const auto [n, s] : cases) {
        SCOPED_TRACE(testing::Message() << "n = " << n << ", s = " << s);
        const SymmetricMatrix<TypeParam> S = sineMatrix<TypeParam>(n, s);
        const std::vector<double> reference = referenceAtUnitScale(S);
        const double norm = std::max(std::abs(reference.front()), std::abs(reference.back()));
        const auto near = testing::DoubleNear(4 * n * epsilonOf<TypeParam> * norm + tiny);
        VectorOf<TypeParam> d;
        EXPECT_EQ(fatalText([&] { S.EigenValues(&d); }), "no error");
        EXPECT_THAT(sorted(d), testing::Pointwise(near, reference));
        VectorOf<TypeParam> dv;
        MatrixOf<TypeParam> V;
        EXPECT_EQ(fatalText([&] { S.EigenValuesAndVectors(&dv, &V); }), "no error");
        EXPECT_THAT(sorted(dv), testing::Pointwise(near, reference));
        // The residuals of the matrix and eigenvalues scaled exactly to a norm near 1.
        const int exponent = -std::ilogb(norm);
        OrvMatrixDoubleSymmetric scaled(n, n);
        OrvVectorDouble lambda(n);
        for (int i = 1; i <= n; ++i) {
            lambda(i) = std::ldexp(double(dv(i)), exponent);
            for (int j = 1; j <= i; ++j) scaled(i, j) = std::ldexp(double(S(i, j)), exponent);
        }
        OrvMatrixDouble vectors(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) vectors(i, j) = V(i, j);
        }
        const auto [residual, orthogonality] = eigenResiduals(scaled, lambda, vectors);
        const double unit = epsilonOf<TypeParam> / epsilonOf<double>;
        EXPECT_LT(residual, 4 * unit + std::ldexp(tiny, exponent) / (n * epsilonOf<double>));
        EXPECT_LT(orthogonality, 2 * unit);
    }
}

TYPED_TEST(SymmetricTwins, EigenvaluesBeyondTheRangeOfTheElements) {
    // Order 2, [[a, b], [b, c]]: eigenvalues that lie beyond the largest element, and, in float,
    // beyond the range, where they saturate as every float result does.
    struct Case {
        double a, b, c;
        std::vector<double> eigenvalues;
    };
    constexpr double largest = std::numeric_limits<TypeParam>::max();
    const std::vector<Case> cases =
        std::same_as<TypeParam, float>
            ? std::vector<Case>{{3e38, 1e38, 3e38, {double(3e38F) - double(1e38F), largest}},
                                {3e38, 3e38, -3e38, {-largest, largest}},
                                {1e38,
                                 1e38,
                                 -1e38,
                                 {-std::sqrt(2.0) * double(1e38F), std::sqrt(2.0) * double(1e38F)}},
                                {2e38,
                                 1.3e38,
                                 2e38,
                                 {double(2e38F) - double(1.3e38F),
                                  double(2e38F) + double(1.3e38F)}}}
            : std::vector<Case>{
                  {1e308, 1e308, -1e308, {-std::sqrt(2.0) * 1e308, std::sqrt(2.0) * 1e308}},
                  {1.2e308, 5e307, 1.2e308, {7e307, 1.7e308}}};
    const TrappedFaults trapped;
    for (const auto& [a, b, c, eigenvalues] : cases) {
        SCOPED_TRACE(testing::Message() << a << ", " << b << ", " << c);
        const SymmetricMatrix<TypeParam> S(2, 2, {a, b, c});
        const auto near = testing::DoubleNear(4 * epsilonOf<TypeParam> * eigenvalues.back());
        VectorOf<TypeParam> d;
        EXPECT_EQ(fatalText([&] { S.EigenValues(&d); }), "no error");
        EXPECT_THAT(sorted(d), testing::Pointwise(near, eigenvalues));
        MatrixOf<TypeParam> V;
        EXPECT_EQ(fatalText([&] { S.EigenValuesAndVectors(&d, &V); }), "no error");
        EXPECT_THAT(sorted(d), testing::Pointwise(near, eigenvalues));
        for (const TypeParam v : V.elements()) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_LE(std::abs(v), 1);
        }
        const double orthogonality = double(V(1, 1)) * V(1, 2) + double(V(2, 1)) * V(2, 2);
        EXPECT_NEAR(orthogonality, 0, 2 * epsilonOf<TypeParam>);
    }
}

TYPED_TEST(SymmetricTwins, EigenvaluesScaleExactlyByPowersOfTwo) {
    // Elements k/1024, 1 <= |k| <= 1000, which every scale below keeps exact. Inside the safe
    // range, where nothing is scaled, and beyond it, where the work copy is, the eigenvalues of
    // 2^j S are those of S times 2^j, rounded as stored, and the eigenvectors are those of S, bit
    // for bit.
    const std::vector<int> exponents =
        std::same_as<TypeParam, float>
            ? std::vector<int>{-116, -70, -52, -50, 50, 52, 70, 120}
            : std::vector<int>{-1010, -600, -486, -484, 484, 486, 600, 1000};
    const TrappedFaults trapped;
    for (const int n : {2, 3, 7, 30, 120}) {
        std::mt19937 random(n);
        std::uniform_int_distribution<int> numerator(1, 1000);
        SymmetricMatrix<TypeParam> S(n, n);
        for (TypeParam& s : S.elements()) {
            s = static_cast<TypeParam>((random() % 2 == 0 ? 1 : -1) * numerator(random) / 1024.0);
        }
        VectorOf<TypeParam> d;
        S.EigenValues(&d);
        VectorOf<TypeParam> dv;
        MatrixOf<TypeParam> V;
        S.EigenValuesAndVectors(&dv, &V);
        for (const int j : exponents) {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", 2^" << j);
            SymmetricMatrix<TypeParam> scaled = S;
            for (TypeParam& s : scaled.elements()) s = static_cast<TypeParam>(std::ldexp(s, j));
            const auto timesPower = [j](const VectorOf<TypeParam>& v) {
                std::vector<TypeParam> values = valuesOf(v);
                for (TypeParam& x : values) x = static_cast<TypeParam>(std::ldexp(double(x), j));
                return values;
            };
            VectorOf<TypeParam> e;
            EXPECT_EQ(fatalText([&] { scaled.EigenValues(&e); }), "no error");
            EXPECT_EQ(valuesOf(e), timesPower(d));
            VectorOf<TypeParam> ev;
            MatrixOf<TypeParam> W;
            EXPECT_EQ(fatalText([&] { scaled.EigenValuesAndVectors(&ev, &W); }), "no error");
            EXPECT_EQ(valuesOf(ev), timesPower(dv));
            EXPECT_EQ(valuesOf(W), valuesOf(V));
        }
    }
    const SymmetricMatrix<TypeParam> zero(3, 3);
    VectorOf<TypeParam> d;
    zero.EigenValues(&d);
    EXPECT_THAT(valuesOf(d), ElementsAre(0, 0, 0));
}

TYPED_TEST(SymmetricTwins, ProductsWithItsInverseGoThroughTheSymmetricFactorization) {
    using M = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    // Indefinite, so that the factorization needs its interchanges.
    SymmetricMatrix<TypeParam> S = randomSymmetric<TypeParam>(5, 21);
    for (int i = 1; i <= 5; ++i) S(i, i) = static_cast<TypeParam>(S(i, i) + (i % 2 == 0 ? 3 : -3));
    const std::vector<PlacementCase<SymmetricMatrix<TypeParam>>> cases{
        {"S^-1A", WITH_X_FIRST(IProduct), [](const M& X, const M& A) { return inverseOf(X) * A; }},
        {"S^-TA", WITH_X_FIRST(ITProduct), [](const M& X, const M& A) { return inverseOf(X) * A; }},
        {"AS^-1", WITH_A_FIRST(ProductI), [](const M& X, const M& A) { return A * inverseOf(X); }},
        {"AS^-T", WITH_A_FIRST(ProductIT), [](const M& X, const M& A) { return A * inverseOf(X); }},
        {"S^-1A'", WITH_X_FIRST(IProductT),
         [](const M& X, const M& A) { return inverseOf(X) * transposedOf(A); }},
        {"A'S^-1", WITH_A_FIRST(TProductI),
         [](const M& X, const M& A) { return A % inverseOf(X); }},
    };
    expectEveryPlacement(cases, S, randomDense<TypeParam>(5, 5, 22), 512 * epsilonOf<TypeParam>);

    const Vector b{1, -2, 0.5, 3, -1};
    const Vector expected = inverseOf(M(S)) * b;
    Vector x;
    Vector inPlace = b;
    if constexpr (std::same_as<TypeParam, double>) {
        Solve(S, b, &x);
        Solve(S, &inPlace);
    } else {
        IProduct(S, b, &x);
        IProduct(S, &inPlace);
    }
    for (const Vector* solution : {&x, &inPlace}) {
        EXPECT_THAT(
            valuesOf(*solution),
            testing::Pointwise(testing::FloatNear(256 * epsilonOf<TypeParam>), valuesOf(expected)));
    }
}

/// max |A diag(d) A^T - B diag(e) B^T| and max |B^T B - I|.
template <class T>
std::pair<double, double> rankTwoErrors(const DenseMatrix<T>& A, double d1, double d2,
                                        const DenseMatrix<T>& B, const RealVector<T>& e) {
    double product = 0;
    for (int i = 1; i <= A.numRows(); ++i) {
        for (int j = 1; j <= A.numRows(); ++j) {
            const double before = A(i, 1) * d1 * A(j, 1) + A(i, 2) * d2 * A(j, 2);
            const double after =
                B(i, 1) * double(e(1)) * B(j, 1) + B(i, 2) * double(e(2)) * B(j, 2);
            product = std::max(product, std::abs(before - after));
        }
    }
    double orthogonality = 0;
    for (int a = 1; a <= 2; ++a) {
        for (int b = 1; b <= 2; ++b) {
            double dot = 0;
            for (int i = 1; i <= B.numRows(); ++i) dot += double(B(i, a)) * B(i, b);
            orthogonality = std::max(orthogonality, std::abs(dot - (a == b ? 1 : 0)));
        }
    }
    return {product, orthogonality};
}

TYPED_TEST(SymmetricTwins, AutoRankGivesOrthonormalEigenvectorsEvenForCloseEigenvalues) {
    using Matrix = MatrixOf<TypeParam>;
    using Vector = VectorOf<TypeParam>;
    const TrappedFaults trapped;
    // M12 = 0: the weights stay in their order, the columns are reflected.
    Matrix A(3, 2, {1, 0, 0, 1, 0, 0});
    Vector d{2, 3};
    AutoRank(&d, &A);
    EXPECT_THAT(valuesOf(d), ElementsAre(2, 3));
    EXPECT_THAT(valuesOf(A), ElementsAre(-1, 0, 0, -1, 0, 0));

    // A full 2 x 2: the larger eigenvalue first.
    Matrix full(2, 2, {1, 2, 3, 4});
    const Matrix fullBefore = full;
    d = Vector{1, 0.5};
    AutoRank(&d, &full);
    EXPECT_GT(d(1), d(2));
    const auto [fullError, fullOrthogonality] = rankTwoErrors(fullBefore, 1, 0.5, full, d);
    EXPECT_LT(fullError, 32 * epsilonOf<TypeParam>);
    EXPECT_LT(fullOrthogonality, 4 * epsilonOf<TypeParam>);

    // Nearly equal eigenvalues: once NaN or two equal columns.
    const double tiny = std::same_as<TypeParam, double> ? 0x1p-52 : 0x1p-23;
    for (const auto& [a12, w1] :
         std::vector<std::pair<double, double>>{{1e-20, 1 + tiny}, {1e-9, 1}}) {
        Matrix close(2, 2, {1, a12, 0, 1});
        Vector w{w1, 1};
        AutoRank(&w, &close);
        const auto [error, orthogonality] =
            rankTwoErrors(Matrix(2, 2, {1, a12, 0, 1}), w1, 1, close, w);
        EXPECT_LT(error, 8 * epsilonOf<TypeParam>);
        EXPECT_LT(orthogonality, 4 * epsilonOf<TypeParam>);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(-1, 1);
    double worstError = 0;
    double worstOrthogonality = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = 2 + trial % 4;
        Matrix B(n, 2);
        for (TypeParam& b : B.elements()) b = static_cast<TypeParam>(uniform(random));
        const double w1 = 1 + uniform(random) * 1e-9;
        const double w2 = 1 + uniform(random) * 1e-9;
        Matrix result = B;
        Vector w{w1, w2};
        AutoRank(&w, &result);
        const auto [error, orthogonality] = rankTwoErrors(B, w1, w2, result, w);
        worstError = std::max(worstError, error);
        worstOrthogonality = std::max(worstOrthogonality, orthogonality);
    }
    EXPECT_LT(worstError, 64 * epsilonOf<TypeParam>);
    EXPECT_LT(worstOrthogonality, 8 * epsilonOf<TypeParam>);

    Matrix wide(2, 3);
    Matrix square(3, 3);
    const TypeParam nan = std::numeric_limits<TypeParam>::quiet_NaN();
    const TypeParam infinity = std::numeric_limits<TypeParam>::infinity();
    Matrix withNaN(2, 2, {1, 1, 0, 1});
    withNaN(2, 1) = nan;
    Matrix withInfinity(2, 2, {1, 1, 0, 1});
    withInfinity(1, 2) = infinity;
    Matrix plain(2, 2, {1, 1, 0, 1});
    Vector nanWeight{1, 1};
    nanWeight(2) = nan;
    const std::string notFinite = std::string(SymmetricTraits<TypeParam>::classText) +
                                  "\nNaN or infinite element\n\nFunction: AutoRank";
    expectFatal({
        {[&] { AutoRank(&d, &wide); }, SymmetricTraits<TypeParam>::fewerRowsThanRank},
        {[&] { AutoRank(&d, &square); }, SymmetricTraits<TypeParam>::rankNotTwo},
        {[&] { AutoRank(&d, &withNaN); }, notFinite},
        {[&] { AutoRank(&d, &withInfinity); }, notFinite},
        {[&] { AutoRank(&nanWeight, &plain); }, notFinite},
    });
}

TEST(SymmetricTwins, FloatAutoRankOfLargeColumnsKeepsItsEigenvaluesFinite) {
    const TrappedFaults trapped;
    // Eigenvalues near 1e20 fit a float, their product does not.
    OrvMatrix A(2, 2, {1e10, 1e9, 0, 1e10});
    OrvVector w{1, 1};
    AutoRank(&w, &A);
    OrvMatrixDouble reference(2, 2, {1e10, 1e9, 0, 1e10});
    OrvVectorDouble v{1, 1};
    AutoRank(&v, &reference);
    for (int k = 1; k <= 2; ++k) EXPECT_NEAR(w(k) / v(k), 1, 8 * epsilonOf<float>);
    const auto [error, orthogonality] =
        rankTwoErrors(OrvMatrix(2, 2, {1e10, 1e9, 0, 1e10}), 1, 1, A, w);
    EXPECT_LT(error, 32 * epsilonOf<float> * 1e20);
    EXPECT_LT(orthogonality, 4 * epsilonOf<float>);
    // Beyond the float range they saturate.
    OrvMatrix huge(2, 2, {1e20, 1e19, 0, 1e20});
    w = OrvVector{1, 1};
    AutoRank(&w, &huge);
    EXPECT_EQ(w(1), 3.4028235e38F);
    EXPECT_EQ(w(2), 3.4028235e38F);
}

class SymmetricFile : public testing::Test {
protected:
    support::ScratchFolder folder;
    OrvMatrixDoubleSymmetric S{3, 3, {1, 2, 3, 4, 5, 6}};
};

TEST_F(SymmetricFile, TextAndBinaryLayoutsReadBack) {
    S.Save("s.txt");
    EXPECT_EQ(readFile("s.txt"),
              " 3 3\n  1.000000000000000e+00\n  2.000000000000000e+00  3.000000000000000e+00\n"
              "  4.000000000000000e+00  5.000000000000000e+00  6.000000000000000e+00\n");
    EXPECT_EQ(OrvMatrixDoubleSymmetric("s.txt"), S);
    S.Save(binaryFile, "s.bin");
    EXPECT_EQ(readFile("s.bin").size(), 8 + 7 * 8);
    EXPECT_EQ(OrvMatrixDoubleSymmetric(binaryFile, "s.bin"), S);
    OrvMatrixDoubleSymmetric(1, 1, {2}).Save(binaryFile, "one.bin");
    EXPECT_EQ(readFile("one.bin"),
              "\1\0\0\0\1\0\0\0"s + std::string(8, '\0') + "\0\0\0\0\0\0\0\x40"s);

    OrvMatrixDoubleSymmetric loaded;
    const int number = loaded.objectNumber();
    Load(&loaded, "s.txt");
    EXPECT_EQ(loaded, S);
    Load(&loaded, binaryFile, "one.bin");
    EXPECT_THAT(valuesOf(loaded), ElementsAre(2));
    EXPECT_EQ(loaded.objectNumber(), number);
    writeFile("free.txt", "2 2 1\n\t2 3");
    Load(&loaded, "free.txt");
    EXPECT_THAT(valuesOf(loaded), ElementsAre(1, 2, 3));
    writeFile("empty.txt", " 0 0\n");
    Load(&loaded, "empty.txt");
    EXPECT_EQ(loaded.numRows(), 0);

    const OrvMatrixSymmetric f(2, 2, {1, 1e39, -2});
    EXPECT_EQ(f(1, 2), std::numeric_limits<float>::max());
    f.Save("f.txt");
    EXPECT_EQ(readFile("f.txt"), " 2 2\n   1.0000000e+00\n   3.4028235e+38  -2.0000000e+00\n");
    EXPECT_EQ(OrvMatrixSymmetric("f.txt"), f);
    f.Save(binaryFile, "f.bin");
    EXPECT_EQ(readFile("f.bin").size(), 8 + 4 * 4);
    EXPECT_EQ(OrvMatrixSymmetric(binaryFile, "f.bin"), f);
}

TEST_F(SymmetricFile, BadFilesAreFatalAndAbsurdOrdersAllocateNothing) {
    const std::string text = "OrvMatrixDoubleSymmetric class\n";
    writeFile("unequal.txt", " 2 3\n 1 2 3");
    writeFile("zero.txt", " 0 0\n");
    writeFile("short.txt", " 3 3\n 1 2 3 4 5");
    writeFile("short.bin", "\3\0\0\0\3\0\0\0"s + std::string(6 * 8, '\0'));
    // 92682 (92683) / 2 wraps an int round to a small positive count.
    writeFile("wrapping.txt", " 92682 92682\n 1 2 3");
    writeFile("huge.bin", "\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F"s + std::string(24, '\0'));
    writeFile("large.bin", "\0\0\1\0\0\0\1\0"s + std::string(24, '\0'));
    expectFatal({
        {[] { OrvMatrixDoubleSymmetric("absent"); },
         text + "\nCan't open FILE\nabsent\nConstructor: FILE"},
        {[] { OrvMatrixDoubleSymmetric("zero.txt"); },
         text + "\nDimension check failure\n\nConstructor: FILE"},
        {[] { OrvMatrixDoubleSymmetric("unequal.txt"); },
         text + "\nDimension check failure\n\nFunction: Initialize"},
        {[] { OrvMatrixDoubleSymmetric(binaryFile, "short.bin"); },
         text + "\nCan't read FILE\nshort.bin\nConstructor: FILE"},
        {[&] { Load(&S, "unequal.txt"); },
         text + "\nDimension check failure\n\nFunction: ChangeDimensions"},
        {[&] { Load(&S, "short.txt"); }, text + "\nCan't read FILE\nshort.txt\nFunction: Load"},
        {[&] { Load(&S, "wrapping.txt"); },
         text + "\nCan't read FILE\nwrapping.txt\nFunction: Load"},
        {[&] { Load(&S, binaryFile, "huge.bin"); },
         text + "\nCan't read FILE\nhuge.bin\nFunction: Load"},
        {[&] { Load(&S, binaryFile, "large.bin"); },
         text + "\nCan't read FILE\nlarge.bin\nFunction: Load"},
        {[&] { S.Save("no/such/folder"); },
         text + "\nCan't open FILE\nno/such/folder\nFunction: Save"},
        {[] { OrvMatrixDoubleSymmetric(70000, 70000); },
         text + "\nNo room in heap\n\nFunction: Initialize"},
    });
    EXPECT_THAT(valuesOf(S), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(SymmetricFile, PrintShowsTheFullMatrix) {
    const OrvMatrixDoubleSymmetric two(2, 2, {1, -2, 3});
    EXPECT_EQ(printedBy([&] { two.Print(); }),
              support::replaced("\nOrvMatrixDoubleSymm No.#\nrows 2 cols 2\n"
                                "   1.00000000000000e+00  -2.00000000000000e+00\n"
                                "  -2.00000000000000e+00   3.00000000000000e+00\n",
                                "#", std::to_string(two.objectNumber())));
}

}  // namespace
}  // namespace numlib
