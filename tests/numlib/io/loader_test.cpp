// The generic loader: one file holding an item of every kind reads back, in text and binary and
// in both precisions; restored Gauss factorizations solve as those they were saved from; and the
// items of the loader's own layouts, with their faults.
#include "../both_precisions.h"
#include "../library_checks.h"
#include "loader_items.h"

namespace numlib {
namespace {

using testing::ElementsAre;

const std::string unreadable = "OrvLoad class\nCan't read FILE\n";

template <class T>
std::vector<std::tuple<int, int, T>> triplesOf(SparseMatrix<T> A) {
    std::vector<std::tuple<int, int, T>> triples;
    A.BeginScanning();
    int i = 0;
    int j = 0;
    T value = 0;
    while (A.Scanning(&i, &j, &value) != nullptr) triples.emplace_back(i, j, value);
    return triples;
}

template <class T>
bool sameBand(const BandMatrix<T>& A, const BandMatrix<T>& B) {
    return A.numRows() == B.numRows() && A.lowerBand() == B.lowerBand() &&
           A.upperBand() == B.upperBand() && valuesOf(A) == valuesOf(B);
}

/// A factorization with row exchanges, factorized and keeping its matrix.
template <class T>
void factorizeExample(FactoredGauss<T>* F) {
    *F = DenseMatrix<T>(4, 4, {1, 2, 0, 3, 4, -1, 2, 0, 0, 5, 1, 1, 2, 0, -3, 7});
    RealVector<T> b(4);
    Solve(*F, &b);
}

template <class T>
GaussFactors<T> exampleFactors() {
    FactoredGauss<T> F;
    factorizeExample(&F);
    return F.savedFactors();
}

template <class T>
class Loader : public testing::Test {};
TYPED_TEST_SUITE(Loader, ElementTypes);

TYPED_TEST(Loader, OneFileOfEveryKindReadsBackInTextAndBinary) {
    using T = TypeParam;
    const support::ScratchFolder folder;
    const T x = 0.375;
    const OrvVectorInt vi{3, -1, 4};
    const RealVector<T> v{0.5, -1.25, 3};
    const OrvMatrixInt mi(2, 3, {1, 2, 3, -4, 5, 6});
    const DenseMatrix<T> A(2, 2, {1, -0.5, 0.25, 4});
    const TriangularMatrix<T, Triangle::upper> R(2, 2, {1, 2, 3});
    const TriangularMatrix<T, Triangle::lower> L(3, 3, {1, 2, 3, 4, 5, 6});
    const SymmetricMatrix<T> S(2, 2, {4, -1, 2});
    const DiagonalMatrix<T> D(3, {1, 0.125, -8});
    BandMatrix<T> B(4, 4, 1, 2);
    for (int i = 1; i <= 4; ++i) {
        for (int j = B.firstColumn(i); j <= B.lastColumn(i); ++j) B(i, j) = T(i * 10 + j);
    }
    SparseMatrix<T> P(3, 4);
    P(1, 2) = 0.5;
    P(3, 1) = -2;
    const SparseMatrix<T> emptySparse(0, 3);
    const GaussFactors<T> parts = exampleFactors<T>();
    OrvVectorIntArray ai(3, OrvVectorInt{2, 0, 1});
    ai(1, 2) = 9;
    VectorArray<RealVector<T>> ar(2);
    ar.SetVector(2, v);
    const OrvString s("two words\n");

    for (const Encoding encoding : {Encoding::text, Encoding::binary}) {
        const bool binary = encoding == Encoding::binary;
        LoaderItems items(encoding);
        const auto save = [&](const auto& object) {
            return [&, binary](const std::string& name) {
                if (binary) {
                    object.Save(binaryFile, name);
                } else {
                    object.Save(name);
                }
            };
        };
        items.number(-7).number(x);
        items.saved(save(vi)).saved(save(v)).saved(save(mi)).saved(save(A));
        items.saved(save(R)).saved(save(L)).saved(save(S)).saved(save(D)).saved(save(B));
        if (binary) {
            items.saved([&](const std::string& name) { emptySparse.Save('b', name); });
            items.saved([&](const std::string& name) { P.Save('b', name); });
        } else {
            items.sparse(emptySparse).sparse(P);
        }
        items.gauss(parts, 1, 0).gauss(parts, 1, 1).gauss(parts, 0, 0);
        items.array(ai).array(ar);
        if (!binary) items.saved(save(s));
        items.number(42);
        items.writeTo("items");

        // Targets of other shapes, which the loader resizes and which keep their numbers.
        int n = 0;
        T y = 0;
        OrvVectorInt vi2(5);
        RealVector<T> v2;
        OrvMatrixInt mi2(1, 1);
        DenseMatrix<T> A2(3, 1);
        TriangularMatrix<T, Triangle::upper> R2;
        TriangularMatrix<T, Triangle::lower> L2(1, 1);
        SymmetricMatrix<T> S2;
        DiagonalMatrix<T> D2(1);
        BandMatrix<T> B2(2, 2, 0, 0);
        SparseMatrix<T> empty2(2, 2);
        SparseMatrix<T> P2;
        FactoredGauss<T> kept;
        FactoredGauss<T> consumed;
        FactoredGauss<T> unfactorized;
        OrvVectorIntArray ai2(7);
        VectorArray<RealVector<T>> ar2;
        OrvString s2("x");
        int last = 0;
        const int number = mi2.objectNumber();

        OrvLoad load = openLoader(encoding, "items");
        load >> n >> y >> vi2 >> v2 >> mi2 >> A2 >> R2 >> L2 >> S2 >> D2 >> B2 >> empty2 >> P2;
        load >> kept >> consumed >> unfactorized >> ai2 >> ar2;
        if (!binary) load >> s2;
        load >> last;
        load.Close();

        EXPECT_EQ(n, -7);
        EXPECT_EQ(y, x);
        EXPECT_EQ(vi2, vi);
        EXPECT_EQ(v2, v);
        EXPECT_EQ(mi2, mi);
        EXPECT_EQ(mi2.objectNumber(), number);
        EXPECT_EQ(A2, A);
        EXPECT_TRUE(R2 == R);
        EXPECT_TRUE(L2 == L);
        EXPECT_TRUE(S2 == S);
        EXPECT_TRUE(D2 == D);
        EXPECT_TRUE(sameBand(B2, B));
        EXPECT_EQ(empty2.numRows(), 0);
        EXPECT_EQ(triplesOf(P2), triplesOf(P));
        EXPECT_EQ(P2.numColumns(), 4);
        EXPECT_EQ(kept.savedFactors().factors, parts.factors);
        EXPECT_EQ(kept.savedFactors().pivots, parts.pivots);
        EXPECT_EQ(kept.savedFactors().matrix, parts.matrix);
        EXPECT_TRUE(consumed.savedFactors().matrixConsumed);
        EXPECT_EQ(unfactorized.savedFactors().matrix, parts.matrix);
        EXPECT_TRUE(unfactorized.savedFactors().factors.elements().empty());
        ASSERT_EQ(ai2.numVectors(), 3);
        EXPECT_THAT(valuesOf(ai2.GetVector(1)), ElementsAre(0, 9));
        EXPECT_EQ(ai2.GetVectorSize(2), 0);
        EXPECT_EQ(ar2.GetVector(2), v);
        if (!binary) {
            EXPECT_EQ(s2.characters(), s.characters());
        }
        EXPECT_EQ(last, 42) << "every item took exactly its own bytes";
    }
}

TYPED_TEST(Loader, RestoredGaussFactorizationsSolveAsTheirOriginals) {
    using T = TypeParam;
    const support::ScratchFolder folder;
    FactoredGauss<T> F;
    factorizeExample(&F);
    const GaussFactors<T> parts = F.savedFactors();
    ASSERT_NE(parts.pivots, (std::vector{1, 2, 3, 4})) << "the case needs row exchanges";
    const RealVector<T> b{1, -2, 0.5, 3};
    RealVector<T> expected;
    RealVector<T> expectedTransposed;
    Solve(F, b, &expected);
    TransposeSolve(F, b, &expectedTransposed);

    for (const Encoding encoding : {Encoding::text, Encoding::binary}) {
        for (const int matrixStatus : {0, 1, 2}) {
            LoaderItems(encoding).gauss(parts, 1, matrixStatus).writeTo("gauss");
            FactoredGauss<T> G(2, 2);
            openLoader(encoding, "gauss") >> G;
            RealVector<T> x;
            RealVector<T> y;
            Solve(G, b, &x);
            EXPECT_EQ(x, expected) << matrixStatus;
            TransposeSolve(G, b, &y);
            EXPECT_EQ(y, expectedTransposed) << matrixStatus;
            EXPECT_EQ(G.Determinant(), F.Determinant());
            EXPECT_EQ(G.ConditionNumber(), F.ConditionNumber());
        }
    }
    // A restored matrix that was changed is factorized again before it solves.
    GaussFactors<T> changed = parts;
    changed.matrixChanged = true;
    changed.matrix(1, 1) = 3;
    FactoredGauss<T> G;
    G.RestoreFactors(changed);
    FactoredGauss<T> fresh(changed.matrix);
    RealVector<T> x;
    RealVector<T> y;
    Solve(G, b, &x);
    Solve(fresh, b, &y);
    EXPECT_EQ(x, y);
}

TYPED_TEST(Loader, RefusesGaussItemsThatCannotSolve) {
    using T = TypeParam;
    const support::ScratchFolder folder;
    const GaussFactors<T> parts = exampleFactors<T>();
    const std::string notSquare = std::string(Precision<T>::factoredText) + reason::dimensionCheck +
                                  kind::function + "SpecificInitialize";
    for (const Encoding encoding : {Encoding::text, Encoding::binary}) {
        const auto loaded = [encoding](const LoaderItems& items) {
            items.writeTo("gauss");
            return fatalText([encoding] {
                FactoredGauss<T> G;
                openLoader(encoding, "gauss") >> G;
            });
        };
        for (const int pivot : {0, 1, 5, -3}) {
            GaussFactors<T> wrong = parts;
            wrong.pivots[1] = pivot;  // row 2 may be exchanged only with rows 2 to 4
            EXPECT_EQ(loaded(LoaderItems(encoding).gauss(wrong, 1, 1)), unreadable) << pivot;
        }
        // A matrix said to be in the factors, with no factors.
        EXPECT_EQ(loaded(LoaderItems(encoding).number(0).number(1).number(2).number(2)),
                  unreadable);
        GaussFactors<T> wide;
        wide.factors = DenseMatrix<T>(2, 3);
        wide.pivots = {1, 2};
        wide.matrixConsumed = true;
        EXPECT_EQ(loaded(LoaderItems(encoding).gauss(wide, 1, 1)), notSquare);
    }
    // An unreadable pivot in a text item.
    LoaderItems(Encoding::text).text(" 1 1 2 2 1 x").writeTo("gauss");
    EXPECT_EQ(fatalText([] {
                  FactoredGauss<T> G;
                  OrvLoad("gauss") >> G;
              }),
              unreadable);
}

TEST(LoaderItems, TextLayoutsOfTheLoaderOwn) {
    const support::ScratchFolder folder;
    support::writeFile("t", "2\n1 2\n 7 8\n3 0.5 1e1 -2\n0 0 5");
    int n = 0;
    OrvMatrixInt M;
    OrvVectorDouble v;
    int after = 0;
    OrvLoad load("t");
    load >> n >> M >> v;
    EXPECT_EQ(n, 2);
    EXPECT_THAT(valuesOf(M), ElementsAre(7, 8));
    EXPECT_THAT(valuesOf(v), ElementsAre(0.5, 10, -2));
    OrvMatrixInt empty(2, 2);
    load >> empty >> after;
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(after, 5);

    // The count says 3, the file holds 2 triples; the last value of a repeated element stays.
    support::writeFile("sparse", "2 2 3\n1 1 4\n1 1 5");
    OrvMatrixDoubleSparse S;
    OrvLoad("sparse") >> S;
    EXPECT_EQ(S.CountElements(), 1);
    EXPECT_EQ(S(1, 1), 5);
    support::writeFile("short", "2 2");
    support::writeFile("string", "3\nabc");
    OrvString s;
    OrvLoad("string") >> s;
    EXPECT_EQ(s.characters(), "abc");
    expectFatal({
        {[&] { OrvLoad("short") >> S; }, "OrvLoad class EOF"},
        {[&] { OrvLoad(binaryFile, "string") >> s; }, "TODO OrvString unformatted"},
        {[] { OrvLoad("none"); }, "OrvLoad class\nCan't open FILE\nnone"},
        {[&] { OrvLoad() >> n; }, unreadable},
    });
}

TEST(LoaderItems, BinaryLayouts) {
    const support::ScratchFolder folder;
    OrvMatrixInt(2, 2, {1, 2, 3, 4}).Save(binaryFile, "m");
    EXPECT_EQ(support::readFile("m").size(), 8u + 5 * 4);
    OrvVectorInt{1, 2, 3}.Save(binaryFile, "v");
    EXPECT_EQ(support::readFile("v").size(), 4u + 3 * 4);

    // The first of a repeated element stays; an empty item holds its count, and the next item
    // follows it.
    LoaderItems items(Encoding::binary);
    items.number(0).number(5).number(0);
    items.number(2).number(2).number(2).number(1).number(1).number(1).number(1);
    items.number(4.0).number(6.0).number(-9);
    items.writeTo("sparse");
    OrvMatrixDoubleSparse empty(3, 3);
    OrvMatrixDoubleSparse S;
    int after = 0;
    OrvLoad(binaryFile, "sparse") >> empty >> S >> after;
    EXPECT_EQ(empty.numRows(), 0);
    EXPECT_EQ(S.CountElements(), 1);
    EXPECT_EQ(S(1, 1), 4);
    EXPECT_EQ(after, -9);

    // The sparse class reads the count of an empty matrix too.
    OrvMatrixDoubleSparse(0, 5).Save('b', "empty");
    OrvMatrixDoubleSparse E(2, 2);
    E.Load('b', "empty");
    EXPECT_EQ(E.numRows(), 0);
    support::writeFile("cut", support::readFile("m").substr(0, 20));
    support::writeFile("cutSparse", items.content().substr(0, 30));
    expectFatal({
        {[] {
             OrvMatrixInt M;
             OrvLoad(binaryFile, "cut") >> M;
         },
         unreadable},
        {[] {
             OrvMatrixDoubleSparse A;
             OrvMatrixDoubleSparse B;
             OrvLoad(binaryFile, "cutSparse") >> A >> B;
         },
         unreadable + kind::function + "Load"},
    });
}

}  // namespace
}  // namespace numlib
