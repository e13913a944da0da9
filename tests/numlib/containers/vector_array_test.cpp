// Arrays of vectors of ints, doubles and floats: set-up, access, moves, reordering, index pairs.
#include "numlib/containers/vector_array.h"
#include "../library_checks.h"

namespace numlib {
namespace {

using testing::ElementsAre;

template <class Array>
class VectorArrays : public testing::Test {};

using Arrays = testing::Types<OrvVectorIntArray, OrvVectorDoubleArray, OrvVectorArray>;
TYPED_TEST_SUITE(VectorArrays, Arrays);

/// Vectors of one element each, holding 1, 2, ... n: a, b, c, d in the cases below.
template <class Array>
Array labelled(int n) {
    Array A(n);
    for (int i = 1; i <= n; ++i) A(i, 1, typename Array::Vector{typename Array::Vector::Scalar(i)});
    return A;
}

template <class Array>
std::vector<int> labels(const Array& A) {
    std::vector<int> found;
    for (int i = 1; i <= A.numVectors(); ++i) {
        found.push_back(A.GetVectorSize(i) == 0 ? 0 : int(A.GetVector(i)[1]));
    }
    return found;
}

TYPED_TEST(VectorArrays, SetsUpVectorsOfGivenSizes) {
    using Array = TypeParam;
    const std::string text = Array::Traits::classText;
    Array A(3, OrvVectorInt{2, 0, 1});
    OrvVectorInt sizes;
    A.GetVectorSizes(&sizes);
    EXPECT_THAT(valuesOf(sizes), ElementsAre(2, 0, 1));
    EXPECT_EQ(A(1, 2), 0);
    EXPECT_EQ(fatalText([] {
                  Array(3, OrvVectorInt{2, 0});
              }),
              text + reason::dimensionCheck + "constructor (nc,nr)");
    // A count below 1 gives no vectors.
    for (const int n : {0, -1, -5}) {
        Array B(n);
        EXPECT_EQ(B.numVectors(), 0);
        B.ChangeDimensions(n);
        EXPECT_EQ(B.numVectors(), 0);
    }
    const int number = A.objectNumber();
    A.ChangeDimensions(OrvVectorInt{4});
    EXPECT_EQ(A.GetVectorSize(1), 4);
    EXPECT_EQ(A.objectNumber(), number);
    Delete(&A);
    EXPECT_EQ(A.numVectors(), 0);
}

TYPED_TEST(VectorArrays, MovesReordersAndSwaps) {
    using Array = TypeParam;
    using Vector = typename Array::Vector;
    const std::string text = Array::Traits::classText;
    const struct {
        int k;
        int j;
        std::vector<int> result;
    } moves[] = {{1, 3, {2, 3, 1, 4}}, {4, 2, {1, 4, 2, 3}}, {2, 2, {1, 2, 3, 4}}};
    for (const auto& [k, j, result] : moves) {
        Array A = labelled<Array>(4);
        A.MoveRowFromkToj(k, j);
        EXPECT_EQ(labels(A), result) << k << j;
    }
    Array A = labelled<Array>(3);
    A.Reorder(OrvVectorInt{3, 3, 1});
    EXPECT_EQ(labels(A), (std::vector{3, 3, 1}));
    A.SwapRows(1, 3);
    EXPECT_EQ(labels(A), (std::vector{1, 3, 3}));

    Vector v{7, 8};
    A.SetVector(2, &v);
    EXPECT_THAT(valuesOf(v), ElementsAre(3));
    EXPECT_THAT(valuesOf(A.GetVector(2)), ElementsAre(7, 8));
    A.SwapVector(2, &v);
    A(1, &v);
    EXPECT_EQ(labels(A), (std::vector{7, 3, 3}));
    A.SetVector(1, Vector{5, 6, 7});
    A.DeleteElement(1, 2);
    EXPECT_THAT(valuesOf(A.GetVector(1)), ElementsAre(5, 7));
    A.DeleteVector(2);
    EXPECT_EQ(A.numVectors(), 3);
    EXPECT_EQ(A.GetVectorSize(2), 0);

    const std::string dimensions = text + reason::dimensionCheck;
    expectFatal({
        {[&] { A.MoveRowFromkToj(0, 2); }, dimensions + kind::function + "MoveRowFromkToj"},
        {[&] { A.GetVector(0); }, dimensions + "operator ()"},
        {[&] { A(1, 3); }, dimensions + "operator ()"},
        {[&] { A.SetVector(4, v); }, dimensions + "SetVector"},
        {[&] { A.SwapVector(4, &v); }, dimensions + "SwapVector"},
        {[&] { A.SwapRows(1, 4); }, dimensions + "SwapRows"},
        {[&] { A.Reorder(OrvVectorInt{1}); }, dimensions + "SwapRows"},
        {[&] { A.DeleteVector(0); }, dimensions + "DeleteVector()"},
        {[&] { A.DeleteElement(2, 1); }, dimensions + "DeleteElement()"},
        {[&] { A(1, 5, v); }, std::string(Vector::Traits::classText) + reason::dimensionCheck +
                                  kind::function + Vector::Traits::initializeLabel},
    });
}

TYPED_TEST(VectorArrays, AssignmentKeepsTheNumberAndSelfAssignmentChangesNothing) {
    using Array = TypeParam;
    Array A = labelled<Array>(3);
    Array B(1);
    const int number = B.objectNumber();
    B = A;
    EXPECT_EQ(labels(B), (std::vector{1, 2, 3}));
    EXPECT_EQ(B.objectNumber(), number);
    const Array& same = B;
    B = same;
    EXPECT_EQ(labels(B), (std::vector{1, 2, 3}));
    Swap(&A, &B);
    EXPECT_EQ(B.objectNumber(), number);
}

TEST(VectorIntArray, IndexPairsAndSums) {
    OrvVectorIntArray A(3);
    A(1, 2, OrvVectorInt{0, 5});
    A(3, 3, OrvVectorInt{7, -1, 2});
    OrvMatrixInt P(1, 1);
    EXPECT_EQ(printedBy([&] { A.GetIndexPairs(&P); }), "\n1 1 5\n2 3 7\n3 3 2");
    EXPECT_THAT(valuesOf(P), ElementsAre(1, 5, 3, 7, 3, 2));
    EXPECT_EQ(A.GetSumElements(), 13);
    OrvVectorIntArray zeros(2, OrvVectorInt{2, 1});
    zeros.GetIndexPairs(&P);
    EXPECT_EQ(P.size(), 0);
    OrvVectorIntArray().GetIndexPairs(&P);
    EXPECT_EQ(P.size(), 0);
}

TEST(VectorArrayPrints, OneLinePerElement) {
    OrvVectorArray A(1);
    A(1, 1, OrvVector{0.5});
    EXPECT_EQ(printedBy([&] { A.PrintObject(); }), "\nOrvVectorArray No." +
                                                       std::to_string(A.objectNumber()) +
                                                       "\n    1     1    5.0000000e-01");
    OrvVectorIntArray B(1);
    B(1, 1, OrvVectorInt{-4});
    EXPECT_EQ(
        printedBy([&] { B.PrintObject(); }),
        "\nOrvVectorIntArray No." + std::to_string(B.objectNumber()) + "\n    1     1     -4");
}

}  // namespace
}  // namespace numlib
