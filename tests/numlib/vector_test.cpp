// Integer and double vectors: numbering, aliases, arithmetic, ordering and editing.
#include <cmath>
#include <limits>
#include <random>

#include "library_checks.h"
#include "numlib/containers.h"

namespace numlib {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Vector = OrvVectorDouble;
using Ints = OrvVectorInt;

const std::string matrixAliasText =
    "You can not change the dimensions\nwhen you are using a matrix as a vector";
const std::string subVectorAliasText =
    "You can not change the dimensions\nwhen you are using a subvector as a vector";

Vector windowOn(Vector& v, int n, int i) {
    Vector window;
    window.UseSubVectorAsVector(n, i, v);
    return window;
}

TEST(Vector, ResultsDrawOneNumberAndAssignmentKeepsIt) {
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

TEST(Vector, ConstructionResizingAndComparison) {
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

TEST(Vector, AliasesAreWrittenInPlace) {
    const OrvMatrixDouble exchange(2, 2, {0, 1, 1, 0});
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

TEST(Vector, AliasesRefuseAnotherSize) {
    Vector owner{1, 2, 3};
    Vector window = windowOn(owner, 2, 1);
    OrvMatrixDouble A(2, 2);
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

TEST(Vector, OverlappingOperandsGiveTheValuesOfSeparateOnes) {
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

TEST(Vector, ArithmeticInEveryPlacement) {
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

TEST(Vector, ErrorsNameTheClassAndTheOperation) {
    Vector v{1, 2, 3};
    Ints list{1, 2, 2};
    const std::string index = "\nIndex out of range\n";
    const std::string dimension = "\nDimension check failure\n";
    const std::string real = "OrvVectorDouble class\n";
    const std::string integer = "class OrvVectorInt\n";
    expectFatal({
        {[&] { v(0); }, real + index + "\nOperator: ()"},
        {[&] { v.SetValue(4, 1); }, real + index + "\nFunction: SetValue"},
        {[&] { list.GetValue(4); }, integer + index + "\nFunction: Value"},
        {[&] { Vector(4, v); }, real + dimension + "\nFunction: Constructor from OrvVector"},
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
        {[&] { v.DeleteEveryKthElement(0); }, real + index + "\nFunction: DeleteEveryKthElement"},
        {[&] { v.InsertInSorted(13, 9); }, real + index + "\nFunction: InsertInSorted"},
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

TEST(Vector, ReductionsReportTheFirstExtreme) {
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
    double mean = 0;
    double norm = 0;
    SubtractMeanAndNormalize(&v, &mean, &norm);
    EXPECT_TRUE(mean == 2 && norm == std::sqrt(2));
    EXPECT_THAT(valuesOf(v), ElementsAre(-1 / norm, 0, 1 / norm));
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
        {BinarySearch(Vector{5, 3, 1}, 2), 2},
        {Ints{2, 2}.InsertInSorted(3), 3},
        {Vector{2, 2}.InsertInSorted(1), 1},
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

TEST(Vector, SortingGivesThePermutationThatReorders) {
    std::mt19937 random(1);
    Ints order;
    for (int n = 0; n < 40; ++n) {
        Vector original(n);
        for (double& x : original.elements()) x = static_cast<double>(random() % 10);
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

TEST(Vector, FractionStepsStopAtTheBounds) {
    Vector x;
    Vector dx{0.6, -0.6};
    EXPECT_DOUBLE_EQ(SumAsFractions(Vector{0.5, 0.5}, &dx, &x, 0, 0), 0.5 / 0.6);
    EXPECT_THAT(valuesOf(x && dx), Pointwise(DoubleNear(1e-15), {1.0, 0.0, 0.5, -0.5}));

    dx = Vector{-0.1, 0.1};
    EXPECT_EQ(SumAsFractions(Vector{0, 1}, &dx, &x, 0, 0), 0);
    EXPECT_THAT(valuesOf(x && dx), Pointwise(DoubleNear(1e-15), {1.0, 0.0, -0.1, 0.1}));

    x = Vector{1, 1};
    dx = Vector{0.2, 0};
    EXPECT_EQ(SumAsFractionsWithControl(&x, &dx, &x), 1);
    EXPECT_THAT(valuesOf(x), Pointwise(DoubleNear(1e-15), {0.6, 0.4}));

    x = -1.0;
    EXPECT_EQ(fatalText([&] { SumAsFractionsWithControl(&x, &dx, &x); }),
              "x0 = 0. in SumAsFractionsWithControl function");
}

TEST(Vector, AitkenExtrapolationFindsTheLimit) {
    Vector last{1.25, 3, 2};
    EXPECT_EQ(printedBy([&] {
                  AitkenAccelerator(Vector{2, 1, 1}, Vector{1.5, 2, 2}, last, &last);
              }),
              "\nWarning!!\nDenominator == 0 in AitkenAccelerator function"
              "\ni 2 x3 3.000000e+00 x2 2.000000e+00 x1 1.000000e+00");
    EXPECT_THAT(valuesOf(last), ElementsAre(1, 3, 2));

    std::vector<Vector> sums{Vector{1}};  // of 1 - 1/2 + 1/3 - ...
    for (int k = 2; k <= 7; ++k)
        sums.push_back(sums.back() + Vector{(k % 2 == 0 ? -1.0 : 1.0) / k});
    AitkenAccelerator(sums[0], sums[1], sums[2], sums[3], sums[4], sums[5], sums[6], &last);
    EXPECT_NEAR(last(1), std::log(2), 2e-6);
}

}  // namespace
}  // namespace numlib
