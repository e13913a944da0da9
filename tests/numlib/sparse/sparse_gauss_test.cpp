// The sparse Gauss factorization: pivot choice, drops, states, accuracy check, and solves
// against the dense Gauss on random sparse matrices.
#include <fstream>

#include "numlib/factored/gauss.h"
#include "numlib/sparse/sparse_checks.h"
#include "numlib/sparse/sparse_gauss.h"

namespace numlib {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

template <class T>
class SparseGaussTest : public testing::Test {};
TYPED_TEST_SUITE(SparseGaussTest, SparsePrecisions);

template <class T>
std::string gaussError(const std::string& why, const std::string& where, const std::string& label) {
    return SparseGaussTraits<T>::classText + why + where + label;
}

template <class T>
int exactDigits(SparseGauss<T>* F) {
    if constexpr (std::same_as<T, double>) {
        return F->GetNumExactDigits();
    } else {
        return F->GetCorrectDigits();
    }
}

template <class T>
void printPositions(const SparseGauss<T>& F) {
    if constexpr (std::same_as<T, double>) {
        F.PrintElementsPositions();
    } else {
        F.PrintPattern();
    }
}

template <class T>
std::string destroyedIn(const std::string& label) {
    return SparseGaussTraits<T>::classText + std::string("OrvMatrix Destroyed") + kind::function +
           label;
}

TYPED_TEST(SparseGaussTest, SolvesAgreeWithTheDenseGauss) {
    using T = TypeParam;
    for (const unsigned seed : {81u, 82u, 83u}) {
        const int n = 60;
        const SparseMatrix<T> A = randomSparse<T>(n, n, 4, seed, true);
        const RealVector<T> b = randomVectorOf<T>(n, seed + 1);
        const DenseMatrix<T> a = denseOf(A);
        OrvMatrixDouble wide(n, n);
        for (int k = 0; k < n * n; ++k) wide.elements()[k] = a.elements()[k];
        FactoredGauss<double> dense(wide);
        OrvVectorDouble expected(n);
        for (int i = 1; i <= n; ++i) expected[i] = b[i];
        OrvVectorDouble expectedTransposed(expected);
        Solve(&dense, &expected);
        OrvMatrixDouble column(n, 1);
        column.SetColumn(1, expectedTransposed);
        TransposeSolve(&dense, &column);

        SparseGauss<T> F(A);
        RealVector<T> x(b);
        Solve(&F, &x);
        RealVector<T> y(b);
        TransposeSolve(&F, &y);
        RealVector<T> z(b);
        // Its pivots stay on the diagonal, which dominates in the given order only.
        SparseGauss<T> once(A);
        once.NonOrdering();
        SolveAndDestroy(&once, &z);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(x[i], expected[i], tolerance<T>(100));
            EXPECT_NEAR(y[i], column(i, 1), tolerance<T>(100));
            EXPECT_NEAR(z[i], expected[i], tolerance<T>(100));
        }
        EXPECT_GE(exactDigits(&F), (std::same_as<T, double> ? 13 : 5));
    }
}

TYPED_TEST(SparseGaussTest, RowExchangesKeepTheFactorsOfTheGivenSystem) {
    using T = TypeParam;
    // Random rows without a dominant diagonal, and the anti-diagonal to keep them regular: the
    // pivots move between rows, and L's rows with them, in the given order and in the ordered one.
    double worst = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const int n = 5 + static_cast<int>(seed) % 30;
        SparseMatrix<T> A = randomSparse<T>(n, n, 3, seed);
        for (int i = 1; i <= n; ++i) A(i, n + 1 - i) = 0.5;
        const RealVector<T> x = randomVectorOf<T>(n, seed + 3);
        RealVector<T> b(n);
        RealVector<T> bt(n);
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            double transposedSum = 0;
            for (int j = 1; j <= n; ++j) {
                sum += static_cast<double>(A.GetValue(i, j)) * x[j];
                transposedSum += static_cast<double>(A.GetValue(j, i)) * x[j];
            }
            b[i] = static_cast<T>(sum);
            bt[i] = static_cast<T>(transposedSum);
        }
        for (const bool given : {false, true}) {
            SparseGauss<T> F(A);
            if (given) F.NonOrdering();
            RealVector<T> y(b);
            RealVector<T> z(bt);
            Solve(&F, &y);
            TransposeSolve(&F, &z);
            for (int i = 1; i <= n; ++i) {
                worst = std::max({worst, std::abs(static_cast<double>(y[i]) - x[i]),
                                  std::abs(static_cast<double>(z[i]) - x[i])});
            }
        }
    }
    EXPECT_LT(worst, tolerance<T>(1e5));
}

TYPED_TEST(SparseGaussTest, PivotsReplaceTheDiagonalOnlyWhenClearlyBetter) {
    using T = TypeParam;
    // Weights 1e-3 / 1.001 and 0.5: the second row is taken.
    const SparseMatrix<T> A = sparseOf<T>(2, 2, {{1, 1, 1e-3}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}});
    SparseGauss<T> F(A);
    F.NonOrdering();
    RealVector<T> b{1, 2};
    Solve(&F, &b);
    EXPECT_NEAR(b[1], 1 / 0.999, tolerance<T>(10));
    EXPECT_NEAR(b[2], 0.998 / 0.999, tolerance<T>(10));
    EXPECT_THAT(printedBy([&] { printPositions(F); }), HasSubstr("*** Left Matrix ***\n2 2\n2 1"));

    // Weights 0.5 and 0.54: 0.9 x 0.54 is not above 0.5, so the diagonal stays.
    SparseGauss<T> G(sparseOf<T>(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, 0.54}, {2, 2, 0.46}}));
    G.NonOrdering();
    RealVector<T> c{2, 1};
    Solve(&G, &c);
    EXPECT_NEAR(c[1], 1, tolerance<T>(10));
    EXPECT_NEAR(c[2], 1, tolerance<T>(10));

    // SolveAndDestroy keeps the small diagonal pivot of the first matrix.
    SparseGauss<T> H(A);
    H.NonOrdering();
    RealVector<T> d{1, 2};
    SolveAndDestroy(&H, &d);
    EXPECT_NEAR(d[1], 1 / 0.999, tolerance<T>(1e4));
    EXPECT_EQ(H.numRows(), 0);
}

TYPED_TEST(SparseGaussTest, CancelledUpdatesAreDropped) {
    using T = TypeParam;
    // The update of (2,2) is 1 - 1 / (1 + r): relative change r; below ten single epsilons it is
    // dropped.
    const auto elementsAfter = [](double r) {
        SparseGauss<T> F(sparseOf<T>(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1 + r}}));
        F.NonOrdering();
        F.PrepOnlySolve();
        return F.CountElements();
    };
    EXPECT_EQ(elementsAfter(1e-7), 3);
    EXPECT_EQ(elementsAfter(1e-5), 4);
}

TYPED_TEST(SparseGaussTest, StatesRefuseWhatTheyMust) {
    using T = TypeParam;
    SparseGauss<T> F(sparseOf<T>(2, 2, {{1, 2, 1}, {2, 1, 1}}));
    RealVector<T> b{2, 3};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), ElementsAre(3, 2));
    RealVector<T> c{4, 5};
    Solve(&F, &c);  // the factors are reused
    EXPECT_THAT(valuesOf(c), ElementsAre(5, 4));
    const std::string destroyed =
        SparseGaussTraits<T>::classText + std::string("OrvMatrix Destroyed");
    RealVector<T> wrong(3);
    expectFatal({{[&] { F(1, 1); }, destroyed},
                 {[&] { Solve(&F, &wrong); },
                  gaussError<T>(reason::dimensionCheck, kind::function, "Solve")},
                 {[&] { F.NonOrdering(); }, SparseGaussTraits<T>::classText +
                                                std::string("Matrix already ordered") +
                                                kind::function + "NonOrdering"},
                 {[&] { SolveAndDestroy(&F, &b); }, destroyedIn<T>("SolveAndDestroy")}});

    // A new matrix makes the object writable again, ordering afresh.
    F = sparseOf<T>(2, 2, {{1, 1, 2}, {2, 2, 4}});
    F(1, 2) = 1;
    EXPECT_EQ(F.orderingState(), 0);
    RealVector<T> d{3, 4};
    Solve(&F, &d);
    EXPECT_THAT(valuesOf(d), ElementsAre(1, 1));
    EXPECT_EQ(F.CountElements(), 3);

    // After SolveAndDestroy every solve is refused, and the size of b is checked first.
    SparseGauss<T> G(sparseOf<T>(2, 2, {{1, 1, 1}, {2, 2, 1}}));
    EXPECT_EQ(fatalText([&] { SolveAndDestroy(&G, &wrong); }),
              gaussError<T>(reason::dimensionCheck, kind::function, "Solve"));
    RealVector<T> e{1, 1};
    SolveAndDestroy(&G, &e);
    EXPECT_EQ(G.numRows(), 0);
    if constexpr (std::same_as<T, double>) {
        RealVector<T> empty;
        EXPECT_EQ(fatalText([&] { Solve(&G, &empty); }), destroyedIn<T>("PrepOnlySolve"));
    }

    // Delete leaves no rows behind: the empty object solves an empty system and prints none.
    SparseGauss<T> deleted(sparseOf<T>(3, 3, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}));
    Delete(&deleted);
    RealVector<T> nothing;
    EXPECT_EQ(fatalText([&] { Solve(&deleted, &nothing); }), "no error");
    EXPECT_EQ(printedBy([&] { deleted.PrintStructure(); }),
              formatted(SparseGaussTraits<T>::caption, deleted.objectNumber()) +
                  "\nrows 0 columns 0\n\n");

    SparseGauss<T> H(2, 2);
    H.NonOrdering();
    EXPECT_EQ(fatalText([&] { H.NonReordering(); }), SparseGaussTraits<T>::classText +
                                                         std::string("Matrix not ordered") +
                                                         kind::function + "NonReordering");
    EXPECT_EQ(fatalText([] { SparseGauss<T>(2, 3); }),
              gaussError<T>(reason::dimensionCheck, kind::function, "Initialize"));
    EXPECT_EQ(
        fatalText([&] { SparseGauss<T> copy(H); }),
        formatted("\n%sUses copy-initializer constructor\n %s N. %d",
                  SparseGaussTraits<T>::classText, SparseGaussTraits<T>::name, H.objectNumber()));
}

TYPED_TEST(SparseGaussTest, NonReorderingWithoutOrdersUsesTheGivenOrder) {
    using T = TypeParam;
    // Never ordered: the positions are the identity, not vectors too short to index.
    SparseGauss<T> F(sparseOf<T>(3, 3, {{1, 1, 2}, {2, 2, 4}, {3, 3, 8}, {1, 3, 2}}));
    F.NonReordering();
    RealVector<T> b{4, 4, 8};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), ElementsAre(1, 1, 1));
}

TYPED_TEST(SparseGaussTest, SingularRowsAndTheUnitCheck) {
    using T = TypeParam;
    EXPECT_EQ(fatalText([] {
                  SparseGauss<T> F(sparseOf<T>(3, 3, {{1, 1, 1}}));
                  RealVector<T> b{1, 1, 1};
                  Solve(&F, &b);
              }),
              "TODO!! Problems in OrderingGauss\nTry with NonOrdering");
    EXPECT_EQ(fatalText([] {
                  SparseGauss<T> F(sparseOf<T>(3, 3, {{1, 1, 1}, {2, 2, 1}}));
                  F.NonOrdering();
                  F.PrepOnlySolve();
              }),
              "Singular matrix");
    // The matrix of ones: its second row cancels to nothing, and that component comes out 0.
    SparseGauss<T> ones(sparseOf<T>(2, 2, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}));
    ones.NonOrdering();
    RealVector<T> b{1, 2};
    EXPECT_EQ(printedBy([&] { Solve(&ones, &b); }),
              formatted(SparseGaussTraits<T>::singular, SparseGaussTraits<T>::classText));
    EXPECT_EQ(b[2], 0);

    // Column 2 cancels in row 2, whose pivot is then found in column 3: both solves note the
    // missing diagonal and give 0 there, while the object's own triangular solve refuses it.
    SparseGauss<T> passedOver(
        sparseOf<T>(3, 3, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {3, 3, 1}}));
    passedOver.NonOrdering();
    RealVector<T> c{1, 1, 1};
    EXPECT_EQ(printedBy([&] { Solve(&passedOver, &c); }),
              formatted(SparseGaussTraits<T>::singular, SparseGaussTraits<T>::classText));
    EXPECT_THAT(valuesOf(c), ElementsAre(1, 0, 1));
    RealVector<T> d{1, 1, 1};
    EXPECT_EQ(printedBy([&] { TransposeSolve(&passedOver, &d); }),
              formatted(SparseGaussTraits<T>::singularTransposed, SparseGaussTraits<T>::classText));
    EXPECT_THAT(valuesOf(d), ElementsAre(1, 0, 1));
    EXPECT_EQ(fatalText([&] { passedOver.TransposeSolveRight(&d); }),
              "The matrix is not a Right Matrix!");

    SparseGauss<T> identity(sparseOf<T>(3, 3, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}));
    if constexpr (std::same_as<T, double>) {
        int position = 0;
        double value = 0;
        EXPECT_EQ(identity.EvaluateAccuracy(&position, &value), 0);
        EXPECT_EQ(position, 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(identity.GetMaximumError(), 0);
    } else {
        int position = 0;
        float value = 0;
        EXPECT_EQ(identity.CheckUnitSolution(&position, &value), 0);
        EXPECT_EQ(position, 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(identity.GetMaxUnitSolutionError(), 0);
    }
    EXPECT_EQ(identity.CountElements(), 3);
}

TEST(SparseGaussSingle, OrderingAndTheUnitCheckKeepTheirStates) {
    // The public ordering used to leave its state at 0, so that the next solve ordered again
    // and mixed up the solution.
    OrvFactoredSparseGauss F(sparseOf<float>(2, 2, {{1, 2, 1}, {2, 1, 1}}));
    F.OrderingGauss();
    EXPECT_EQ(F.orderingState(), 2);
    OrvVector b{2, 3};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), ElementsAre(3, 2));

    // The unit check prepares the factors itself, and a new matrix gets a new check.
    OrvFactoredSparseGauss G(sparseOf<float>(2, 2, {{1, 1, 1}, {2, 2, 1}}));
    EXPECT_EQ(G.CheckUnitSolution(nullptr, nullptr), 0);
    G = sparseOf<float>(2, 2, {{1, 1, 3}, {1, 2, 1}, {2, 1, 1}, {2, 2, 3e-7f}});
    EXPECT_GT(G.GetMaxUnitSolutionError(), 0);

    // Orders of another size are refused.
    OrvFactoredSparseGauss H(sparseOf<float>(2, 2, {{1, 1, 1}, {2, 2, 1}}));
    OrvVector c{1, 1};
    Solve(&H, &c);
    H = sparseOf<float>(3, 3, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    EXPECT_EQ(fatalText([&] { H.NonReordering(); }),
              gaussError<float>(reason::dimensionCheck, kind::function, "NonReordering"));
    EXPECT_EQ(fatalText([&] { H.ConditionNumber(); }),
              "\nCondition Number not yet implemented for Sparse Gauss");

    // SolveAndDestroy leaves the float twin empty and ready for a new matrix.
    OrvVector d{1, 1};
    OrvFactoredSparseGauss once(sparseOf<float>(2, 2, {{1, 1, 1}, {2, 2, 1}}));
    SolveAndDestroy(&once, &d);
    EXPECT_EQ(once.numRows(), 0);
    OrvVector none;
    Solve(&once, &none);

    // Ordering an ordered matrix again composes the orders: the solves still map the given
    // system. The second ordering used to replace the first, and the solution came out permuted.
    for (const unsigned seed : {1u, 2u, 3u}) {
        const OrvMatrixSparse A = randomSparse<float>(8, 8, 3, seed, true);
        OrvFactoredSparseGauss twice(A);
        twice.OrderingGauss();
        twice.OrderingGauss();
        OrvFactoredSparseGauss plain(A);
        OrvVector x = randomVectorOf<float>(8, seed + 10);
        OrvVector y(x);
        Solve(&twice, &x);
        Solve(&plain, &y);
        for (int i = 1; i <= 8; ++i) EXPECT_NEAR(x[i], y[i], tolerance<float>(50)) << seed;
    }
}

TEST(SparseGaussFiles, ReadTheTextFormOfTheSparseMatrix) {
    const support::ScratchFolder folder;
    {
        std::ofstream("system.txt") << "2 2\n1 1 2\n2 2 4\n";
        std::ofstream("wide.txt") << "2 3\n";
    }
    OrvFactoredDoubleSparseGauss F("system.txt");
    OrvVectorDouble b{2, 4};
    Solve(&F, &b);
    EXPECT_THAT(valuesOf(b), ElementsAre(1, 1));
    EXPECT_EQ(fatalText([] { OrvFactoredDoubleSparseGauss("wide.txt"); }),
              gaussError<double>(reason::dimensionCheck, kind::function, "Initialize"));
}

}  // namespace
}  // namespace numlib
