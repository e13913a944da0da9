// The Gauss solve of large systems, which renumbers a sparse matrix before factorizing it.
#include <random>

#include "../both_precisions.h"
#include "../library_checks.h"

namespace numlib {
namespace {

template <class T>
class LargeSystemGauss : public testing::Test {};
TYPED_TEST_SUITE(LargeSystemGauss, ElementTypes);

/// A dominant diagonal and `extra` further non-zero elements at random places.
template <class T>
DenseMatrix<T> sparseSystem(int n, int extra, unsigned seed) {
    std::minstd_rand generator(seed);
    std::uniform_int_distribution<int> index(1, n);
    DenseMatrix<T> A(n, n);
    for (int i = 1; i <= n; ++i) A(i, i) = 4;
    for (int placed = 0; placed < extra;) {
        T& a = A(index(generator), index(generator));
        if (a != 0) continue;
        a = static_cast<T>(std::uniform_real_distribution<double>(-1, 1)(generator));
        ++placed;
    }
    return A;
}

TYPED_TEST(LargeSystemGauss, RenumbersOnlySparseSystemsOfAHundredRowsAndMore) {
    using T = TypeParam;
    using Gauss = typename Precision<T>::Gauss;
    const double tolerance = std::same_as<T, double> ? 1e-13 : 1e-5;
    // A tenth of the elements may be non-zero; one more makes the matrix dense.
    for (const auto& [n, extra, dense] :
         {std::tuple{99, 99 * 99 / 10 - 99, false}, std::tuple{100, 1000 - 100, false},
          std::tuple{100, 1000 - 100 + 1, true}}) {
        const DenseMatrix<T> A = sparseSystem<T>(n, extra, 7 + n + extra);
        RealVector<T> x(n);
        for (int i = 1; i <= n; ++i) x[i] = static_cast<T>(i % 7 - 3);
        RealVector<T> b(n);
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            for (int j = 1; j <= n; ++j) sum += static_cast<double>(A(i, j)) * x[j];
            b[i] = static_cast<T>(sum);
        }
        Gauss F(A);
        RealVector<T> solution(b);
        Solve(&F, &solution);
        EXPECT_EQ(F.solvedAsDense(), dense) << n << " " << extra;
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(solution[i], x[i], tolerance) << i;
        // The next right-hand side reuses the factors of the renumbered matrix.
        RealVector<T> again(b);
        Solve(&F, &again);
        EXPECT_EQ(valuesOf(again), valuesOf(solution));
    }
}

}  // namespace
}  // namespace numlib
