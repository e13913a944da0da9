// Integer and real vectors: numbering, aliases, arithmetic, ordering and editing. The real ones
// run in both precisions.
#include <cmath>
#include <limits>
#include <random>

#include "both_precisions.h"
#include "library_checks.h"
#include "numlib/containers.h"

namespace numlib {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Ints = OrvVectorInt;

const std::string matrixAliasText =
    "You can not change the dimensions\nwhen you are using a matrix as a vector";
const std::string subVectorAliasText =
    "You can not change the dimensions\nwhen you are using a subvector as a vector";

template <class Vector>
Vector windowOn(Vector& v, int n, int i) {
    Vector window;
    window.UseSubVectorAsVector(n, i, v);
    return window;
}

template <class T>
class RealVectors : public testing::Test {};
TYPED_TEST_SUITE(RealVectors, ElementTypes, ElementTypeNames);

TYPED_TEST(RealVectors, ResultsDrawOneNumberAndAssignmentKeepsIt) {
    using Vector = VectorOf<TypeParam>;
    const Vector a{1, 2};
    const int first = a.objectNumber();
    const int alive = Vector::OrvCountInScope;
    Vector sum = a + a;
    EXPECT_EQ(sum.objectNumber(), first + 1);

    sum = a && a;
    ChangeDimensions(7, &sum);
    sum.Append(1.0);
    EXPECT_EQ(sum.objectNumber(), first + 1);
    EXPECT_EQ(Vector::OrvCount, first + 3);
    EXPECT_EQ(Vector::OrvCountInScope, alive + 1);
}

TYPED_TEST(RealVectors, ConstructionResizingAndComparison) {
    using Vector = VectorOf<TypeParam>;
    Vector v{1, 2, 3};
    EXPECT_THAT(valuesOf(Vector(2, 2, v)), ElementsAre(2, 3));
    EXPECT_THAT(valuesOf(GetOrvVectorDouble(1, 3, v) && Vector(2, v)), ElementsAre(3, 1, 2));
    EXPECT_EQ(Vector(-3).GetHandle(), nullptr);
    EXPECT_TRUE(v > 0.0 && v >= 1.0 && v <= 3.0 && !(v < 3.0) && !(Vector() == 0.0));
    EXPECT_NE(Vector{0.0}, Vector{-0.0});

    v.SetOrvVectorDouble(2, Vector{8, 9});
    ChangeDimensions(3, &v, true);
    v.GetOrvVectorDouble(2, 2, v);
    EXPECT_THAT(valuesOf(v), ElementsAre(8, 9));
    v = -0.0;
    EXPECT_EQ(v, Vector(2));
}

TYPED_TEST(RealVectors, AliasesAreWrittenInPlace) {
    using Vector = VectorOf<TypeParam>;
    const MatrixOf<TypeParam> exchange(2, 2, {0, 1, 1, 0});
    const std::vector<std::function<void(Vector&)>> reversals = {
        [](Vector& v) {
            v = Vector{3, 2};
        },
        [](Vector& v) {
            Reorder(&v, Ints{2, 1});
        },
        [&](Vector& v) { Product(exchange, &v); },
        [&](Vector& v) { TProduct(exchange, &v); },
        [](Vector& v) {
            Vector other{3, 2};
            Swap(&other, &v);
            EXPECT_THAT(valuesOf(other), ElementsAre(2, 3));
        },
    };
    for (const auto& reverse : reversals) {
        Vector owner{1, 2, 3, 4};
        Vector window = windowOn(owner, 2, 2);
        reverse(window);
        EXPECT_THAT(valuesOf(owner), ElementsAre(1, 3, 2, 4));

        Vector pair{2, 3};
        const Vector watcher = windowOn(pair, 2, 1);
        if (&reverse == &reversals.back()) continue;  // two owners exchange their memory
        reverse(pair);
        EXPECT_THAT(valuesOf(watcher), ElementsAre(3, 2));
    }
}

TYPED_TEST(RealVectors, AliasesRefuseAnotherSize) {
    using Vector = VectorOf<TypeParam>;
    Vector owner{1, 2, 3};
    Vector window = windowOn(owner, 2, 1);
    MatrixOf<TypeParam> A(2, 2);
    Vector row;
    A.UseMatrixRowAsVector(2, &row);
    expectFatal({
        {[&] { window = owner; }, subVectorAliasText},
        {[&] { window.Append(1.0); }, subVectorAliasText},
        {[&] { Swap(&owner, &window); }, subVectorAliasText},
        {[&] { row = owner + owner; }, matrixAliasText},
        {[&] { row.DeleteElement(1); }, matrixAliasText},
        {[&] { Delete(&row), ChangeDimensions(1, &row); }, matrixAliasText},
    });
    EXPECT_THAT(valuesOf(owner), ElementsAre(1, 2, 3));
}

TYPED_TEST(RealVectors, OverlappingOperandsGiveTheValuesOfSeparateOnes) {
    using Vector = VectorOf<TypeParam>;
    Vector owner{1, 2, 3, 4};
    const Vector head = windowOn(owner, 3, 1);
    Vector tail = windowOn(owner, 3, 2);
    tail += head;
    EXPECT_THAT(valuesOf(owner), ElementsAre(1, 3, 5, 7));
    Difference(tail, head, &owner);
    EXPECT_THAT(valuesOf(owner), ElementsAre(2, 2, 2));
    owner.UseSubVectorAsVector(1, 2, owner);
    EXPECT_THAT(valuesOf(owner), ElementsAre(2));
}

TYPED_TEST(RealVectors, ArithmeticInEveryPlacement) {
    using Vector = VectorOf<TypeParam>;
    const Vector b{4, 8};
    const std::vector<std::pair<std::function<void(Vector&)>, Vector>> cases = {
        {[&](Vector& a) { Sum(b, &a); }, {5, 10}},
        {[&](Vector& a) { Sum(&a); }, {2, 4}},
        {[&](Vector& a) { a -= b; }, {-3, -6}},
        {[&](Vector& a) { Difference(b, &a); }, {3, 6}},
        {[&](Vector& a) { Difference(&a); }, {0, 0}},
        {[&](Vector& a) { Minus(&a); }, {-1, -2}},
        {[&](Vector& a) { a = -(2 * a - b / 4); }, {-1, -2}},
        {[&](Vector& a) { (a *= 3) /= 2; }, {1.5, 3}},
        {[&](Vector& a) { ElementByElementProduct(b, a, &a); }, {4, 16}},
        {[&](Vector& a) { a = a % b; }, {20, 20}},
    };
    for (const auto& [operate, expected] : cases) {
        Vector a{1, 2};
        operate(a);
        EXPECT_EQ(valuesOf(a), valuesOf(expected));
    }
}

TYPED_TEST(RealVectors, ErrorsNameTheClassAndTheOperation) {
    using Vector = VectorOf<TypeParam>;
    Vector v{1, 2, 3};
    Ints list{1, 2, 2};
    const std::string index = "\nIndex out of range\n";
    const std::string dimension = "\nDimension check failure\n";
    const std::string real = Precision<TypeParam>::vectorText;
    const bool single = std::same_as<TypeParam, float>;
    const std::string integer = "class OrvVectorInt\n";
    expectFatal({
        {[&] { v(0); }, real + index + "\nOperator: ()"},
        {[&] { v.SetValue(4, 1); }, real + index + "\nFunction: SetValue"},
        {[&] { list.GetValue(4); }, integer + index + "\nFunction: Value"},
        {[&] { Vector(4, v); },
         real + dimension + "\nFunction: Constructor fr" + (single ? "o" : "om") + " OrvVector"},
        {[&] { Vector(2, 0, v); }, real + dimension + "\nFunction: Constructor fro OrvVector"},
        {[&] { GetOrvVector(2, 3, list); }, integer + dimension + "\nFunction: GetOrvVector"},
        {[&] { v + Vector(2); }, real + dimension + "\nFunction: Sum"},
        {[&] { v -= Vector(2); }, real + dimension + "\nOperator: -="},
        {[&] { Dot(v, Vector(2)); }, real + dimension + "\nFunction: TProduct"},
        {[&] { v /= -0.0; }, "Division with 0."},
        {[&] {
             Reorder(&v, Ints{1, 2, 4});
         },
         real + index + "\nFunction: Reorder"},
        {[&] { InversePermutation(&list); }, integer + index + "\nFunction: InversePermutation"},
        {[&] { v.DeleteEveryKthElement(0); },
         real + index +
             (single ? "\nFunction: DeleteEveryNthElement" : "\nFunction: DeleteEveryKthElement")},
        {[&] { v.InsertInSorted(13, 9); },
         real + index +
             (single ? "\nFunction: InsertElementInSortedBuffer" : "\nFunction: InsertInSorted")},
        {[&] {
             Vector{-3, -2, -1}.InsertInSorted(13, 5);
         },
         real + index +
             (single ? "\nFunction: InsertElementInSortedBuffer" : "\nFunction: InsertInSorted")},
        {[&] {
             Vector dx{1};
             SumAsFractions(v, &dx, &v, 0, 0);
         },
         real + dimension + "\nFunction: Sum"},
        {[&] { AitkenAccelerator(v, Vector(2), v, &v); },
         real + dimension + "\nFunction: AitkenAccelerator"},
        {[&] { MatrixOf<TypeParam>(2, 3) % v; }, real + dimension + "\nFunction: %TProduct"},
        {[&] {
             Vector b(2);
             Difference(v, &b);
         },
         real + dimension + (single ? "\nFunction: Differnece" : "\nFunction: Difference")},
        {[&] { MatrixOf<TypeParam>(2, 2) * v; },
         real + dimension + (single ? "\nFunction: Product" : "\nOperator: Product")},
        {[&] { v.MoveElementFromkToj(0, 2); },
         real + dimension + "\nFunction: MoveElementFromkToj"},
        {[&] { v.DeleteElements(list); },
         real + "The elements in OrvVectorInt must be different\nFunction: DeleteElements"},
        {[&] { AitkenAccelerator(v, v, Vector(2), &v); },
         real + dimension + "\nFunction: AitkenAccelerator"},
        {[] { Vector(std::numeric_limits<int>::max()).Size(); },
         real + "\nNo room in heap\n\nFunction: Initialize"},
    });
    EXPECT_THAT(valuesOf(v), ElementsAre(1, 2, 3));
}

TYPED_TEST(RealVectors, ReductionsReportTheFirstExtreme) {
    using Vector = VectorOf<TypeParam>;
    Vector v{3, -7, 7, 1, -7, -1};
    int at = 0;
    EXPECT_TRUE(v.Max(&at) == 7 && at == 3);
    EXPECT_TRUE(v.Min(&at) == -7 && at == 2);
    EXPECT_TRUE(v.MinAbs(&at) == 1 && at == 4);
    EXPECT_TRUE(v.MaxAbs(&at) == 7 && at == 2);
    EXPECT_TRUE(Vector().Min(&at) == 0 && at == 2);
    EXPECT_EQ(v.Norm1(), 26);
    EXPECT_EQ((Ints{std::numeric_limits<int>::min(), 1}).MaxAbs(), 2147483648);

    v = Vector{1, 2, 3};
    TypeParam mean = 0;
    TypeParam norm = 0;
    SubtractMeanAndNormalize(&v, &mean, &norm);
    EXPECT_TRUE(mean == 2 && norm == static_cast<TypeParam>(std::sqrt(2)));
    const double tolerance = epsilonOf<TypeParam>;
    EXPECT_THAT(valuesOf(v),
                Pointwise(DoubleNear(tolerance), {-1 / std::sqrt(2), 0.0, 1 / std::sqrt(2)}));
}

TYPED_TEST(RealVectors, SortingGivesThePermutationThatReorders) {
    using Vector = VectorOf<TypeParam>;
    std::mt19937 random(1);
    Ints order;
    for (int n = 0; n < 40; ++n) {
        Vector original(n);
        for (TypeParam& x : original.elements()) x = static_cast<TypeParam>(random() % 10);
        Vector sorted = original;
        Sort(&sorted, &order);
        EXPECT_EQ(sorted.CheckSorting(), 1);
        InversePermutation(&order);
        Reorder(&sorted, order);
        EXPECT_EQ(sorted, original);
    }
    Ints ties{2, 1, 2, 1};
    Sort(&ties, &order);
    EXPECT_THAT(valuesOf(order), ElementsAre(4, 2, 1, 3));
}

TYPED_TEST(RealVectors, FractionStepsStopAtTheBounds) {
    using Vector = VectorOf<TypeParam>;
    const double tolerance = 5 * epsilonOf<TypeParam>;
    Vector x;
    Vector dx{0.6, -0.6};
    EXPECT_NEAR(SumAsFractions(Vector{0.5, 0.5}, &dx, &x, 0, 0), 0.5 / 0.6, tolerance);
    EXPECT_THAT(valuesOf(x && dx), Pointwise(DoubleNear(tolerance), {1.0, 0.0, 0.5, -0.5}));

    dx = Vector{-0.1, 0.1};
    EXPECT_EQ(SumAsFractions(Vector{0, 1}, &dx, &x, 0, 0), 0);
    EXPECT_THAT(valuesOf(x && dx), Pointwise(DoubleNear(tolerance), {1.0, 0.0, -0.1, 0.1}));

    x = Vector{1, 1};
    dx = Vector{0.2, 0};
    EXPECT_EQ(SumAsFractionsWithControl(&x, &dx, &x), 1);
    EXPECT_THAT(valuesOf(x), Pointwise(DoubleNear(tolerance), {0.6, 0.4}));

    x = -1.0;
    EXPECT_EQ(fatalText([&] { SumAsFractionsWithControl(&x, &dx, &x); }),
              "x0 = 0. in SumAsFractionsWithControl function");

    // Fractions whose sum has no reciprocal in the range are divided by it; above that the
    // reciprocal scales them, as ever.
    const TypeParam tiny = std::same_as<TypeParam, float> ? 0x1p-130f : 0x1p-1026;
    const TrappedFaults trapped;
    for (const TypeParam smallest : {tiny, TypeParam{16 * tiny}}) {
        x = Vector{smallest, 0, 3 * smallest};
        dx = Vector{0, 0, 0};
        EXPECT_EQ(SumAsFractionsWithControl(&x, &dx, &x), 1);
        EXPECT_THAT(valuesOf(x), ElementsAre(0.25, 0, 0.75)) << smallest;
    }
}

/// The double twin also stops where the iterates no longer change, and writes the iterates of a
/// vanishing denominator.
TYPED_TEST(RealVectors, AitkenExtrapolationFindsTheLimit) {
    using Vector = VectorOf<TypeParam>;
    Vector last{1.25, 3, 2};
    EXPECT_EQ(printedBy([&] {
                  AitkenAccelerator(Vector{2, 1, 1}, Vector{1.5, 2, 2}, last, &last);
              }),
              std::string("\nWarning!!\nDenominator == 0 in AitkenAccelerator function") +
                  (std::same_as<TypeParam, float>
                       ? ""
                       : "\ni 2 x3 3.000000e+00 x2 2.000000e+00 x1 1.000000e+00"));
    EXPECT_THAT(valuesOf(last), ElementsAre(1, 3, 2));

    std::vector<Vector> sums{Vector{1}};  // of 1 - 1/2 + 1/3 - ...
    for (int k = 2; k <= 7; ++k)
        sums.push_back(sums.back() + Vector{(k % 2 == 0 ? -1.0 : 1.0) / k});
    AitkenAccelerator(sums[0], sums[1], sums[2], sums[3], sums[4], sums[5], sums[6], &last);
    EXPECT_NEAR(last(1), std::log(2), 2e-6 + 40 * epsilonOf<TypeParam>);
}

TEST(Vector, Editing) {
    const std::vector<std::pair<std::function<void(Ints&)>, Ints>> cases = {
        {[](Ints& v) { v.Insert(0, 9); }, {9, 1, 3, 5, 7}},
        {[](Ints& v) { v.Insert(7, 9); }, {1, 3, 5, 7, 0, 0, 9}},
        {[](Ints& v) {
             v.Insert(9, Ints{8, 9});
         },
         {1, 3, 5, 7, 8, 9}},
        {[](Ints& v) { v.Insert(2, v); }, {1, 1, 3, 5, 7, 3, 5, 7}},
        {[](Ints& v) { v.AppendIfNew(3), v.AppendIfNew(2); }, {1, 3, 5, 7, 2}},
        {[](Ints& v) {
             v.DeleteElements(Ints{1, 9, 3});
         },
         {3, 7}},
        {[](Ints& v) { v.DeleteFirstElements(1), v.DeleteLastElements(-1); }, {3, 5, 7}},
        {[](Ints& v) { v.DeleteFirstAndLastElements(1); }, {3, 5}},
        {[](Ints& v) { v.DeleteFirstAndLastElements(3); }, {}},
        {[](Ints& v) { v.DeleteEveryKthElement(2); }, {1, 5}},
        {[](Ints& v) { v.ShiftRightAndSetFirst(9); }, {9, 1, 3, 5}},
        {[](Ints& v) { v.ShiftLeftAndSetLast(9); }, {3, 5, 7, 9}},
        {[](Ints& v) { v.MoveElementFromkToj(1, 3); }, {3, 5, 1, 7}},
        {[](Ints& v) { v.MoveElementFromkToj(4, 2); }, {1, 7, 3, 5}},
        {[](Ints& v) { v.SwapElements(1, 4), v.SwapElements(1, 5); }, {7, 3, 5, 1}},
        {[](Ints& v) {
             v = v.GetElementsByIndex(Ints{4, 1});
         },
         {7, 1}},
        {[](Ints& v) {
             v.Merge(Ints{3, 4});
         },
         {1, 3, 3, 4, 5, 7}},
        {[](Ints& v) {
             v.MergeUnique(Ints{3, 4});
         },
         {1, 3, 4, 5, 7}},
        {[](Ints& v) { v.InsertInSortedIfNew(3), v.InsertInSortedIfNew(8); }, {1, 3, 5, 7, 8}},
        {[](Ints& v) { v.DeleteValueInSorted(4), v.DeleteValueInSorted(5); }, {1, 3, 7}},
        {[](Ints& v) { v.InsertInSorted(3, 2); }, {1, 2, 3, 5}},
        {[](Ints& v) { v.InsertInSorted(4, 6); }, {1, 3, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {[](Ints& v) {
             GetCommonElements(v, Ints{1, 2, 5, 7}, &v, 6);
         },
         {1, 5}},
    };
    for (const auto& [edit, expected] : cases) {
        Ints v{1, 3, 5, 7};
        edit(v);
        EXPECT_EQ(valuesOf(v), valuesOf(expected));
    }
}

TEST(Vector, Searches) {
    const Ints ascending{1, 3, 5};
    int at = 0;
    const std::pair<int, int> foundAndExpected[] = {
        {ascending.BinarySearch(3), 1},
        {ascending.BinarySearch(2, 9), 2},
        {BinarySearch(OrvVectorDouble{5, 3, 1}, 2), 2},
        {Ints{2, 2}.InsertInSorted(3), 3},
        {OrvVector{2, 2}.InsertInSorted(1), 1},
        {ascending.FindInSorted(3), 2},
        {ascending.FindInSorted(4), -2},
        {ascending.LocateInSorted(2, 5), 0},
        {Ints{0, 4, 0, 2, 2, 4}.FindRepeatedNonZeroValue(), 4},
        {Ints{0, 7, 5, 5}.MinExcept(Ints{1}, &at), 5},
        {at, 3},
        {ascending.MinExcept(Ints{1, 2, 3}), std::numeric_limits<int>::max()},
        {Ints{3, 2, 2}.CheckSorting(), 2},
        {Ints{3, 3, 2}.CheckSorting(), 0},
        {Ints{1, 1}.CheckSorting(), 1},
        {HaveCommonElement(Ints{7}, Ints{7}, 5), true},
        {HaveCommonElement(ascending, Ints{2, 5}, 5), true},
        {HaveCommonElement(ascending, Ints{2, 5}, 4), false},
    };
    for (const auto& row : foundAndExpected) {
        EXPECT_EQ(row.first, row.second) << "row " << &row - foundAndExpected;
    }
}

// What only the single-precision twin does, or names otherwise.

TEST(SinglePrecisionVector, ResultsBeyondTheFloatRangeSaturate) {
    const float largest = std::numeric_limits<float>::max();
    const TrappedFaults trapped;
    EXPECT_THAT(valuesOf(OrvVector{1e39, -1e39, 2.5}), ElementsAre(largest, -largest, 2.5));
    EXPECT_THAT(valuesOf(OrvVectorDouble({1e39, -1e39})), ElementsAre(1e39, -1e39));
    const OrvVector big{3e19, 3e19};
    float dot = 0;
    TProduct(big, big, &dot);
    EXPECT_EQ(dot, largest);
    EXPECT_EQ(Dot(big, big), largest);
    EXPECT_THAT(valuesOf(ProductT(big, big)), testing::Each(largest));
    EXPECT_THAT(valuesOf(OrvMatrix(2, 2, {3e38, 0, 3e38, 0}) % OrvVector{1, 1}),
                ElementsAre(largest, 0));
    EXPECT_EQ(OrvVector({3, 4}).Norm2(), 5);
    OrvVector spread{3e38, -3e38, -3e38};
    const float mean = Center(&spread);
    EXPECT_EQ(mean, static_cast<float>(-double{3e38f} / 3));
    const float rest = static_cast<float>(-double{3e38f} - mean);
    EXPECT_THAT(valuesOf(spread), ElementsAre(largest, rest, rest));
}

TEST(SinglePrecisionVector, MembersUnderTheirOwnNames) {
    using Vector = OrvVector;
    const std::vector<std::pair<std::function<void(Vector&)>, Vector>> cases = {
        {[](Vector& v) { v.GetOrvVector(2, 2, v); }, {3, 5}},
        {[](Vector& v) { v = GetOrvVector(1, 3, v); }, {5}},
        {[](Vector& v) {
             v.SetOrvVector(2, Vector{8, 9});
         },
         {1, 8, 9, 7}},
        {[](Vector& v) {
             const float values[] = {4, 2};
             v.CopyFromArray(2, values);
         },
         {4, 2}},
        {[](Vector& v) { v = Concatenate(v, Vector{9}); }, {1, 3, 5, 7, 9}},
        {[](Vector& v) { v.SetLinearSpacing(0, 1.5); }, {0, 0.5, 1, 1.5}},
        {[](Vector& v) { v.InsertElement(0, 9); }, {9, 1, 3, 5, 7}},
        {[](Vector& v) { v.InsertElements(9, Vector{8}); }, {1, 3, 5, 7, 8}},
        {[](Vector& v) { v.InsertElementInSortedVector(3); }, {1, 3, 3, 5, 7}},
        {[](Vector& v) { v.InsertElementInSortedBuffer(3, 2); }, {1, 2, 3, 5}},
        {[](Vector& v) { v.InsertElementInSortedBuffer(2, 4); }, {1, 3, 4, 5}},
        {[](Vector& v) { v.DeleteFirstNElements(1), v.DeleteLastNElements(2); }, {3}},
        {[](Vector& v) { v.DeleteFirstAndLastNElements(1); }, {3, 5}},
        {[](Vector& v) { v.DeleteEveryNthElement(2); }, {1, 5}},
        {[](Vector& v) { v.ShiftRightInsert(9), v.ShiftLeftInsert(8); }, {1, 3, 5, 8}},
        {[](Vector& v) { EXPECT_EQ(Center(&v), 4); }, {-3, -1, 1, 3}},
        {[](Vector& v) {
             OrvVectorHeapSort(4, (v = Vector{3, 1, 7, 5}).GetHandle());
         },
         {1, 3, 5, 7}},
    };
    for (const auto& [edit, expected] : cases) {
        Vector v{1, 3, 5, 7};
        edit(v);
        EXPECT_EQ(valuesOf(v), valuesOf(expected)) << &edit - &cases.front().first;
    }
    Vector v{1, 3, 5, 7};
    float mean = 0;
    float norm = 0;
    CenterAndNormalize(&v, &mean, &norm);
    EXPECT_TRUE(mean == 4 && norm == std::sqrt(20.0f));
    EXPECT_NEAR(v(1), -3 / std::sqrt(20.0), epsilonOf<float>);
    EXPECT_NEAR(CenterAndNormalize(&v), 1, epsilonOf<float>);
}

TEST(SinglePrecisionVector, SearchesUnderTheirOwnNames) {
    OrvVectorDouble buffer{1, 3, 5, 7};
    buffer.InsertInSorted(2, 4);
    EXPECT_THAT(valuesOf(buffer), ElementsAre(1, 3, 4, 7));
    OrvVector v{1, 2, 3};
    const std::pair<int, int> foundAndExpected[] = {
        {OrvVector{1, 2, 2, 3}.Locate(2), 1},  {Locate(OrvVector{3, 2, 1}, 2.0f), 1},
        {OrvVector{1, 3, 5}.Locate(2, 9), 2},  {v.InsertElementInSortedVector(2), 2},
        {OrvVector{3, 1, 1}.CheckSorted(), 2}, {OrvVector{1, 1, 0}.CheckSorted(), 0},
        {OrvVector{4}.CheckSorted(), 1},
    };
    for (const auto& row : foundAndExpected) {
        EXPECT_EQ(row.first, row.second) << "row " << &row - foundAndExpected;
    }
    EXPECT_THAT(valuesOf(v), ElementsAre(1, 2, 2, 3));
}

TEST(SinglePrecisionVector, FractionsAndAitkenAsTheTwinHasThem) {
    OrvVector x;
    OrvVector dx{1, -1};
    EXPECT_EQ(SumAsFractions(OrvVector{0.5, 0.5}, dx, &x, 0, 0), 0.5f);
    EXPECT_THAT(valuesOf(x), ElementsAre(1, 0));
    dx = OrvVector{-1, 1};
    EXPECT_EQ(SumAsFractions(OrvVector{0, 1}, dx, &x, 0, 0), 0);
    EXPECT_THAT(valuesOf(x && dx), ElementsAre(1, 0, -1, 1));

    // No test of convergence: iterates that stand still have a vanishing denominator.
    OrvVector r;
    EXPECT_EQ(printedBy([&] {
                  AitkenAccelerator(OrvVector{1, 0}, OrvVector{2, 0.5}, OrvVector{3, 0.75}, &r);
              }),
              "\nWarning!!\nDenominator == 0 in AitkenAccelerator function");
    EXPECT_THAT(valuesOf(r), ElementsAre(3, 1));
    const OrvVector same{2};
    EXPECT_EQ(printedBy([&] { AitkenAccelerator(same, same, same, &r); }),
              "\nWarning!!\nDenominator == 0 in AitkenAccelerator function");
    const OrvVectorDouble still{2};
    OrvVectorDouble s;
    EXPECT_EQ(printedBy([&] { AitkenAccelerator(still, still, still, &s); }), "");
}

}  // namespace
}  // namespace numlib
