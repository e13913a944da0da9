// The dense factorizations, run once for each element type.
#include "numlib/both_precisions.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

template <class T>
class Factorizations : public BothPrecisions<T> {};
TYPED_TEST_SUITE(Factorizations, ElementTypes);

TYPED_TEST(Factorizations, EachSolvesASmallSystem) {
    using Vector = VectorOf<TypeParam>;
    const MatrixOf<TypeParam> A(3, 3, {4, 1, 0, 1, 4, 1, 0, 1, 4});
    const Vector b{5, 6, 5};
    const auto check = [&](auto factorization) {
        Vector x;
        Solve(factorization, b, &x);
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(x[i], 1, 4 * epsilonOf<TypeParam>);
    };
    GaussOf<TypeParam> gauss(A);
    QROf<TypeParam> qr(A);
    LQOf<TypeParam> lq(A);
    check(&gauss);
    check(&qr);
    check(&lq);
}

}  // namespace
}  // namespace numlib
