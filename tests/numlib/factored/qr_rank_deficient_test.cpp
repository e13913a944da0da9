// QR factorizations of matrices whose columns depend on earlier ones, wherever these stand,
// against LAPACK's least squares and against the same problems without the dependent columns.
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "numlib/both_precisions.h"
#include "numlib/factored/lapack_reference.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

using testing::ElementsAreArray;

template <class T>
class QRRankDeficient : public testing::Test {};
TYPED_TEST_SUITE(QRRankDeficient, ElementTypes, ElementTypeNames);

/// Agrees with `expected` to `units` of the precision of T, relative to `scale`.
template <class T>
auto near(const std::vector<double>& expected, double scale, double units = 1000) {
    return testing::Pointwise(testing::DoubleNear(units * epsilonOf<T> * scale), expected);
}

template <class Values>
std::vector<double> asDoubles(const Values& v) {
    return {v.elements().begin(), v.elements().end()};
}

double norm(const std::vector<double>& v) {
    double sum = 0;
    for (const double e : v) sum += e * e;
    return std::sqrt(sum);
}

/// A x - b, in double.
std::vector<double> residual(const std::vector<std::vector<double>>& columns,
                             const std::vector<double>& x, const std::vector<double>& b) {
    std::vector<double> r(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        r[i] = -b[i];
        for (size_t j = 0; j < columns.size(); ++j) r[i] += columns[j][i] * x[j];
    }
    return r;
}

/// A^T y, in double.
std::vector<double> transposedProduct(const std::vector<std::vector<double>>& columns,
                                      const std::vector<double>& y) {
    std::vector<double> product(columns.size());
    for (size_t j = 0; j < columns.size(); ++j) {
        for (size_t i = 0; i < y.size(); ++i) product[j] += columns[j][i] * y[i];
    }
    return product;
}

template <class T>
MatrixOf<T> matrixOf(const std::vector<std::vector<double>>& columns) {
    const int m = columns.empty() ? 0 : static_cast<int>(columns[0].size());
    MatrixOf<T> A(m, static_cast<int>(columns.size()));
    for (int j = 1; j <= A.numColumns(); ++j) {
        for (int i = 1; i <= m; ++i) A(i, j) = static_cast<T>(columns[j - 1][i - 1]);
    }
    return A;
}

template <class T>
VectorOf<T> vectorOf(const std::vector<double>& v) {
    VectorOf<T> result(static_cast<int>(v.size()));
    for (int i = 1; i <= result.Size(); ++i) result[i] = static_cast<T>(v[i - 1]);
    return result;
}

/// The minimum-norm least-squares solution of the system whose matrix has these columns. What
/// lies within 1e-5 of the span of the others counts as dependent, as the rounding of a
/// combination of float columns does, and no independent column of these problems.
std::vector<double> reference(const std::vector<std::vector<double>>& columns,
                              const std::vector<double>& b, int* rank) {
    std::vector<double> byColumns;
    for (const auto& column : columns)
        byColumns.insert(byColumns.end(), column.begin(), column.end());
    const records::MaskedFloatingPointFaults masked;
    return lapack::minimumNormLeastSquares(
        static_cast<int>(b.size()), static_cast<int>(columns.size()), byColumns, b, 1e-5, rank);
}

std::vector<std::vector<double>> transposed(const std::vector<std::vector<double>>& columns) {
    std::vector<std::vector<double>> rows(columns[0].size(), std::vector<double>(columns.size()));
    for (size_t j = 0; j < columns.size(); ++j) {
        for (size_t i = 0; i < rows.size(); ++i) rows[i][j] = columns[j][i];
    }
    return rows;
}

TYPED_TEST(QRRankDeficient, ADuplicateColumnBeforeAnIndependentOneCostsItNoEquation) {
    // The line through (0, 1), (1, 2), (2, 3), (4, 4), with the column of ones twice: the
    // least-squares line is 1.2 + (6.5 / 8.75) t, with 0 for the second unknown.
    using Vector = VectorOf<TypeParam>;
    QROf<TypeParam> F(MatrixOf<TypeParam>(4, 3, {1, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 4}));
    Vector x;
    Solve(F, Vector{1, 2, 3, 4}, &x);
    EXPECT_THAT(asDoubles(x), near<TypeParam>({1.2, 0, 6.5 / 8.75}, 1, 10));
    EXPECT_EQ(x[2], 0);
    EXPECT_THAT(asDoubles(F.GetDependentColumns()), ElementsAreArray({2}));
    F.Residuals(&x);
    EXPECT_THAT(
        asDoubles(x),
        near<TypeParam>({-0.2, 0.0571428571428571, 0.314285714285714, -0.171428571428571}, 1, 10));
}

/// Column `column` (from 1) is this combination of earlier columns; zeros if it has no terms.
struct DependentColumn {
    int column;
    std::vector<std::pair<int, double>> combination;
};

struct RankDeficientCase {
    const char* name;
    int m;
    int n;
    std::vector<DependentColumn> dependent;
};

TYPED_TEST(QRRankDeficient, SolvesReachTheLeastSquaresOfTheIndependentColumns) {
    using T = TypeParam;
    using Matrix = MatrixOf<T>;
    using Vector = VectorOf<T>;
    const std::vector<RankDeficientCase> cases{
        {"zero first column", 6, 4, {{1, {}}}},
        {"duplicate second column", 6, 4, {{2, {{1, 1}}}}},
        {"combination in the middle", 7, 5, {{3, {{1, 1}, {2, -2}}}}},
        {"combination last", 5, 3, {{3, {{1, 0.5}, {2, 1}}}}},
        {"the last two", 6, 4, {{3, {{1, 1}}}, {4, {{2, -1}}}}},
        {"two apart", 8, 6, {{2, {{1, 1}}}, {4, {{1, 1}, {3, 1}}}}},
        {"two in a row", 7, 5, {{2, {{1, 2}}}, {3, {{1, -1}}}}},
        {"square", 4, 4, {{2, {{1, 1}}}}},
        {"square, all but the first", 3, 3, {{2, {{1, -1}}}, {3, {{1, 4}}}}},
        {"none independent", 4, 2, {{1, {}}, {2, {}}}},
    };
    std::minstd_rand generator(2026);
    std::uniform_real_distribution<double> uniform(-1, 1);
    const auto randomValues = [&](int size) {
        std::vector<double> v(size);
        for (double& e : v) e = static_cast<T>(uniform(generator));
        return v;
    };
    for (const RankDeficientCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> columns(c.n);
        std::vector<int> dependent;
        for (int j = 1; j <= c.n; ++j) columns[j - 1] = randomValues(c.m);
        for (const auto& [column, combination] : c.dependent) {
            std::ranges::fill(columns[column - 1], 0.0);
            for (const auto& [earlier, factor] : combination) {
                for (int i = 0; i < c.m; ++i)
                    columns[column - 1][i] += factor * columns[earlier - 1][i];
            }
            for (double& e : columns[column - 1]) e = static_cast<T>(e);
            dependent.push_back(column);
        }
        std::vector<int> kept;
        std::vector<std::vector<double>> keptColumns;
        for (int j = 1; j <= c.n; ++j) {
            if (std::ranges::find(dependent, j) != dependent.end()) continue;
            kept.push_back(j);
            keptColumns.push_back(columns[j - 1]);
        }
        const int rank = static_cast<int>(kept.size());
        const Matrix A = matrixOf<T>(columns);
        const std::vector<double> b = randomValues(c.m);

        QROf<T> F(A);
        Vector x;
        Solve(F, vectorOf<T>(b), &x);
        EXPECT_THAT(asDoubles(F.GetDependentColumns()), ElementsAreArray(dependent));
        EXPECT_EQ(F.GetRank(), rank);
        for (const int j : dependent) EXPECT_EQ(x[j], 0) << j;
        // The optimum residual, and the independent unknowns of the problem without the others.
        int referenceRank = 0;
        const std::vector<double> best = reference(columns, b, &referenceRank);
        EXPECT_EQ(referenceRank, rank);
        const double optimum = norm(residual(columns, best, b));
        EXPECT_NEAR(norm(residual(columns, asDoubles(x), b)), optimum,
                    100 * epsilonOf<T> * norm(b));
        std::vector<double> fit(rank);
        if (rank > 0) fit = reference(keptColumns, b, &referenceRank);
        std::vector<double> independentUnknowns;
        for (const int j : kept) independentUnknowns.push_back(x[j]);
        EXPECT_THAT(independentUnknowns, near<T>(fit, std::max(1.0, norm(fit))));
        Vector r;
        F.Residuals(&r);
        if (c.m > c.n) {
            std::vector<double> expected = residual(columns, asDoubles(x), b);
            for (double& e : expected) e = -e;
            EXPECT_THAT(asDoubles(r), near<T>(expected, norm(b)));
        }

        // The minimum-norm solution of a consistent A^T y = c, in which the equations of the
        // dependent columns follow from the others.
        const std::vector<double> z = randomValues(c.m);
        std::vector<double> consistent = transposedProduct(columns, z);
        for (double& e : consistent) e = static_cast<T>(e);
        Vector y;
        TransposeSolve(F, vectorOf<T>(consistent), &y);
        EXPECT_THAT(transposedProduct(columns, asDoubles(y)), near<T>(consistent, norm(z)));
        const std::vector<double> shortest =
            reference(transposed(columns), consistent, &referenceRank);
        EXPECT_THAT(asDoubles(y), near<T>(shortest, std::max(1.0, norm(shortest))));

        // Bit for bit the solutions of the problem without the dependent columns.
        if (rank > 0) {
            QROf<T> reduced(matrixOf<T>(keptColumns));
            Vector xReduced;
            Solve(reduced, vectorOf<T>(b), &xReduced);
            Vector yReduced;
            std::vector<double> keptEquations;
            for (const int j : kept) keptEquations.push_back(consistent[j - 1]);
            TransposeSolve(reduced, vectorOf<T>(keptEquations), &yReduced);
            for (int k = 1; k <= rank; ++k) EXPECT_EQ(x[kept[k - 1]], xReduced[k]) << k;
            EXPECT_THAT(asDoubles(y), ElementsAreArray(asDoubles(yReduced)));
        }

        // A = Q R and P A = [R; 0], R's rows being those of the independent columns.
        Matrix P;
        Matrix Q;
        TriangularMatrix<T, Triangle::upper> R;
        Vector diagonal;
        F.GetOrvMatrixP(&P);
        F.GetOrvMatrixQ(&Q);
        F.GetOrvMatrixR(&R);
        F.GetFactorDiagonal(&diagonal);
        Matrix identity(c.n, c.n);
        identity.SetDiagonal(0, 1.0);
        EXPECT_THAT(asDoubles(Q % Q), near<T>(asDoubles(identity), 1));
        EXPECT_THAT(asDoubles(Q * Matrix(R)), near<T>(asDoubles(A), 1));
        Matrix triangle(c.m, c.n);
        for (int i = 1; i <= c.n; ++i) {
            for (int j = i; j <= c.n; ++j) triangle(i, j) = R(i, j);
        }
        EXPECT_THAT(asDoubles(P * A), near<T>(asDoubles(triangle), 1));
        for (int k = 1, pivot = 0; k <= c.n; ++k) {
            if (diagonal[k] != 0) {
                EXPECT_EQ(R(++pivot, k), diagonal[k]) << k;
            }
        }
        for (int i = rank + 1; i <= c.n; ++i) {
            for (int j = i; j <= c.n; ++j) EXPECT_EQ(R(i, j), 0) << i << ", " << j;
        }
        if (c.m == c.n) {
            EXPECT_EQ(F.Determinant(), 0);
            EXPECT_EQ(F.ConditionNumber(), (std::same_as<T, float> ? largestFloat : orvBig));
        }
    }
}

TYPED_TEST(QRRankDeficient, ResultsOfAFullRankMatrixStayBitForBit) {
    // Where no column depends on earlier ones, the handling of dependent columns must not touch a
    // single bit: these are the factorization's results from before that handling was reworked.
    using T = TypeParam;
    using Vector = VectorOf<T>;
    QROf<T> F(MatrixOf<T>(4, 3, {1, 2, 0, 0, 1, 3, 2, 0, 1, 1, 1, 1}));
    Vector x;
    Vector r;
    Vector y;
    Solve(F, Vector{1, 2, 3, 5}, &x);
    F.Residuals(&r);
    TransposeSolve(F, Vector{1, -1, 2}, &y);
    TriangularMatrix<T, Triangle::upper> R;
    F.GetOrvMatrixR(&R);
    std::vector<double> upper;
    for (int i = 1; i <= 3; ++i) {
        for (int j = i; j <= 3; ++j) upper.push_back(R(i, j));
    }
    if constexpr (std::same_as<T, double>) {
        EXPECT_THAT(asDoubles(x), ElementsAreArray({0x1.7e3f1f8fc7e3ep+0, 0x1.dcee773b9dcf4p-3,
                                                    0x1.8fc7e3f1f8fc8p-1}));
        EXPECT_THAT(asDoubles(r), ElementsAreArray({-0x1.eaf57abd5eaf5p-1, -0x1.269349a4d2693p-1,
                                                    -0x1.88c46231188c4p-1, 0x1.3f1f8fc7e3f1fp+1}));
        EXPECT_THAT(asDoubles(y), ElementsAreArray({-0x1.6f0cdbc336f0ep-1, 0x1.7abd5eaf57abdp-2,
                                                    0x1.a728e9ca3a72ap-1, 0x1.05d84176105d5p-4}));
        EXPECT_THAT(upper, ElementsAreArray({-0x1.3988e1409212ep+1, -0x1.3988e1409212ep+0,
                                             -0x1.3988e1409212fp+0, -0x1.0f876ccdf6cd9p+1,
                                             -0x1.2db2eaabf5c8p+0, -0x1.6c8b4e0e81b84p+1}));
    } else {
        EXPECT_THAT(asDoubles(x), ElementsAreArray({0x1.7e3f1cp+0, 0x1.dcee88p-3, 0x1.8fc7dep-1}));
        EXPECT_THAT(asDoubles(r), ElementsAreArray({-0x1.eaf578p-1, -0x1.269348p-1, -0x1.88c462p-1,
                                                    0x1.3f1f8ep+1}));
        EXPECT_THAT(asDoubles(y), ElementsAreArray({-0x1.6f0cd8p-1, 0x1.7abd56p-2, 0x1.a728e6p-1,
                                                    0x1.05d842p-4}));
        EXPECT_THAT(upper, ElementsAreArray({-0x1.3988e2p+1, -0x1.3988ep+0, -0x1.3988e2p+0,
                                             -0x1.0f876ep+1, -0x1.2db2e8p+0, -0x1.6c8b4ep+1}));
    }
}

}  // namespace
}  // namespace numlib
