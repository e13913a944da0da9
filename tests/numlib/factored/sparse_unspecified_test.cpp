// The sparse system that chooses its method at the first solve.
#include <random>

#include "numlib/factored/sparse_unspecified.h"
#include "numlib/library_checks.h"

namespace numlib {
namespace {

using Unspecified = OrvFactoredDoubleSparseUnspecified;
using Sparse = OrvMatrixDoubleSparse;
using Vector = OrvVectorDouble;

/// A dominant diagonal and `extra` random elements, those allowed by `keep`(i, j).
template <class Keep>
Sparse randomSparse(int rows, int columns, int extra, unsigned seed, Keep keep) {
    std::minstd_rand generator(seed);
    std::uniform_real_distribution<double> value(-1, 1);
    Sparse A(rows, columns);
    for (int i = 1; i <= std::min(rows, columns); ++i) A(i, i) = 10 + value(generator);
    for (int added = 0; added < extra;) {
        const int i = static_cast<int>(generator() % rows) + 1;
        const int j = static_cast<int>(generator() % columns) + 1;
        if (keep(i, j) && !A.Existing(i, j)) {
            A(i, j) = value(generator);
            ++added;
        }
    }
    return A;
}

Sparse randomSparse(int rows, int columns, int extra, unsigned seed) {
    return randomSparse(rows, columns, extra, seed, [](int, int) { return true; });
}

/// The solution of A x = b by dense Gauss, QR (more rows than columns) or LQ.
Vector denseSolution(const Sparse& A, const Vector& b) {
    OrvMatrixDouble D(A.numRows(), A.numColumns());
    for (int i = 1; i <= A.numRows(); ++i) {
        for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next)
            D(i, e->column) = e->value;
    }
    Vector x;
    if (A.numRows() == A.numColumns()) {
        OrvFactoredDoubleGauss F(D);
        Solve(&F, b, &x);
    } else if (A.numRows() > A.numColumns()) {
        OrvFactoredDoubleQR F(D);
        Solve(&F, b, &x);
    } else {
        OrvFactoredDoubleLQ F(D);
        Solve(&F, b, &x);
    }
    return x;
}

Vector ones(int n) {
    Vector b(n);
    b = 1.0;
    return b;
}

TEST(SparseUnspecified, ChoosesItsMethodByShapeSizeBandAndDensity) {
    const TrappedFaults trapped;
    struct Case {
        const char* what;
        Sparse A;
        Unspecified::Method method;
    };
    const auto upperFromRow1 = [](int extra) {
        Sparse A = randomSparse(30, 30, extra - 31, 3, [](int i, int j) { return j > i && i > 1; });
        A(1, 30) = 0.5;
        return A;
    };
    Sparse tridiagonal(21, 21);
    for (int i = 1; i <= 21; ++i) {
        for (int j = std::max(1, i - 1); j <= std::min(21, i + 1); ++j)
            tridiagonal(i, j) = i == j ? 4 : -1;
    }
    const Case cases[] = {
        {"20 x 20, full pattern", randomSparse(20, 20, 300, 1), Unspecified::fullGauss},
        {"21 x 21, tridiagonal", tridiagonal, Unspecified::bandGauss},
        {"upper, 40 elements", upperFromRow1(40), Unspecified::sparseRight},
        {"upper, 300 elements", upperFromRow1(300), Unspecified::fullRight},
        {"lower, 40 elements", randomSparse(30, 30, 10, 4, [](int i, int j) { return j < i; }),
         Unspecified::sparseLeft},
        {"lower, 300 elements", randomSparse(30, 30, 270, 4, [](int i, int j) { return j < i; }),
         Unspecified::fullLeft},
        {"30 x 10, 60 elements", randomSparse(30, 10, 50, 5), Unspecified::fullQR},
        {"10 x 30, 60 elements", randomSparse(10, 30, 50, 6), Unspecified::fullLQ},
        {"200 x 200 random, 1000 elements", randomSparse(200, 200, 800, 7),
         Unspecified::sparseGauss},
        {"100 x 100, 7000 elements", randomSparse(100, 100, 6900, 8), Unspecified::fullGauss},
        {"300 x 300 band 4 permuted",
         [] {
             Sparse A(300, 300);
             const auto p = [](int i) { return (i * 37) % 300 + 1; };  // 37 is prime to 300
             for (int i = 1; i <= 300; ++i) {
                 for (int j = std::max(1, i - 4); j <= std::min(300, i + 4); ++j) {
                     A(p(i), p(j)) = i == j ? 20 : -1.0 / (1 + std::abs(i - j));
                 }
             }
             return A;
         }(),
         Unspecified::bandGauss},
    };
    for (const Case& c : cases) {
        Unspecified F(c.A);
        EXPECT_EQ(F.method(), Unspecified::unanalyzed) << c.what;
        const Vector b = ones(c.A.numRows());
        Vector x = b;
        Solve(&F, &x);
        EXPECT_EQ(F.method(), c.method) << c.what;
        const Vector expected = denseSolution(c.A, b);
        ASSERT_EQ(x.Size(), expected.Size()) << c.what;
        EXPECT_LT((x - expected).NormI(), 1e-10 * (1 + expected.NormI())) << c.what;
    }
}

TEST(SparseUnspecified, PoursAMatrixOfTheSamePatternIntoTheChosenStore) {
    const TrappedFaults trapped;
    for (const unsigned seed : {7U, 9U}) {
        const bool banded = seed == 9;
        const Sparse A = banded ? randomSparse(300, 300, 600, seed,
                                               [](int i, int j) { return std::abs(i - j) <= 3; })
                                : randomSparse(200, 200, 800, seed);
        Unspecified F;
        Sparse copy = A;
        TransferMatrix(&copy, &F, 0);
        EXPECT_EQ(copy.numRows(), 0);
        Vector x = ones(A.numRows());
        Solve(&F, &x);
        const Unspecified::Method chosen = F.method();

        Sparse B = A;
        Product(2.0, &B);
        for (int i = 1; i <= B.numRows(); ++i) B(i, i) += 1;
        Sparse poured = B;
        TransferMatrix(&poured, &F, 1);
        EXPECT_EQ(poured.numRows(), 0);
        x = ones(A.numRows());
        Solve(&F, &x);
        EXPECT_EQ(F.method(), chosen);
        EXPECT_LT((x - denseSolution(B, ones(A.numRows()))).NormI(), 1e-10) << seed;
    }
}

TEST(SparseUnspecified, NamesItsMethodAndRefusesWhatItCannotDo) {
    Unspecified F(randomSparse(5, 5, 5, 1));
    Vector b = ones(5);
    Solve(&F, &b);
    EXPECT_EQ(printedBy([&] { F.PrintSelectedMethod(); }),
              "\nSelected method: Full Gauss factorization");
    EXPECT_EQ(F.ConditionNumber(), 1);

    Unspecified left(randomSparse(30, 30, 300, 4, [](int i, int j) { return j < i; }));
    Vector c = ones(30);
    Solve(&left, &c);
    EXPECT_GT(left.ConditionNumber(), 1);
    Sparse same(30, 30);
    Unspecified empty;
    Unspecified unanalyzed(randomSparse(5, 5, 5, 1));
    Unspecified tall(randomSparse(30, 10, 10, 5));
    Vector d = ones(30);
    expectFatal({
        {[&] { TransferMatrix(&same, &left, 1); }, "\nSelected method: Full Left"},
        {[&] { TransferMatrix(&same, &unanalyzed, 1); }, "\nNo method yet selected"},
        {[&] { Solve(&empty, &b); }, "Fatal Error"},
        {[&] { empty.ConditionNumber(); }, "Fatal Error"},
        {[&] { unanalyzed.ConditionNumber(); }, "Fatal Error"},
        {[&] { Solve(&tall, &d); }, "Da fare SparseQR"},
        {[&] { Unspecified copy(F); },
         "\nOrvFactoredDoubleSparseUnspecified class\nUses copy-initializer "
         "constructor\nConstructor: "
         "\n OrvFactoredDoubleSparseUnspecified N. " +
             std::to_string(F.objectNumber())},
    });
}

}  // namespace
}  // namespace numlib
