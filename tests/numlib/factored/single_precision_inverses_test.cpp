// The single-precision names of the solves with a dense matrix, and its 2-norm.
#include <random>

#include "numlib/factored/inverse_products.h"
#include "numlib/factored/lapack_reference.h"
#include "numlib/library_checks.h"
#include "records/floating_point.h"

namespace numlib {
namespace {

OrvMatrix randomFloatMatrix(int rows, int columns) {
    std::mt19937 random(rows * 31 + columns);
    std::uniform_real_distribution<float> uniform(-1, 1);
    OrvMatrix A(rows, columns);
    for (float& x : A.elements()) x = uniform(random);
    return A;
}

TEST(SinglePrecisionInverses, SolveAndTransposeSolveAreTheProductsWithInverses) {
    const OrvMatrix A = randomFloatMatrix(6, 6) + 3.0 * randomFloatMatrix(6, 6);
    const OrvVector b = randomFloatMatrix(6, 1).GetColumn(1);
    OrvVector x;
    OrvVector expected;
    Solve(A, b, &x);
    IProduct(A, b, &expected);
    EXPECT_EQ(x, expected);
    EXPECT_LE((A * x - b).NormI(), 16 * orvMachEpsFloat * x.NormI());
    x = b;
    TransposeSolve(A, &x);
    ITProduct(A, b, &expected);
    EXPECT_EQ(x, expected);
    EXPECT_LE((A % x - b).NormI(), 16 * orvMachEpsFloat * x.NormI());
}

TEST(SinglePrecisionInverses, Norm2IsTheLargestSingularValue) {
    EXPECT_EQ(OrvMatrix(2, 3, {3, 0, 0, 0, 4, 0}).Norm2(), 4);  // wide: transposed first
    EXPECT_EQ(OrvMatrix().Norm2(), 0);
    for (const auto& [rows, columns] : {std::pair{7, 5}, std::pair{5, 7}, std::pair{30, 30}}) {
        const OrvMatrix A = randomFloatMatrix(rows, columns);
        OrvMatrix byColumns = A;
        Transpose(&byColumns);
        const records::MaskedFloatingPointFaults lapackMayTrap;
        const std::vector<float> s = lapack::singularValues(
            rows, columns, std::vector(byColumns.elements().begin(), byColumns.elements().end()));
        EXPECT_NEAR(A.Norm2(), s[0], 8 * orvMachEpsFloat * s[0]) << rows << " x " << columns;
    }
}

}  // namespace
}  // namespace numlib
