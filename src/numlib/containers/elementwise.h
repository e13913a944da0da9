// Element-by-element arithmetic, written once for real containers of every shape.
// The result comes last or is the operand given by pointer; it may be one of the operands.
#pragma once

#include <concepts>

#include "numlib/containers/storage.h"
#include "numlib/core/array_kernels.h"
#include "numlib/core/errors.h"

namespace numlib {

/// A container whose floating-point elements form one block. `takeShapeOf` may leave them unset.
template <class C>
concept RealContainer = std::floating_point<typename C::Element> && requires(C c, const C other) {
    { other.elements() } -> std::same_as<std::span<const typename C::Element>>;
    { other.hasShapeOf(other) } -> std::same_as<bool>;
    c.takeShapeOf(other);
    c = 0.0;
    C::Traits::classText;
};

namespace elementwise {

/// An operand that is the result itself can be read in place; one that only overlaps it cannot.
template <RealContainer C>
Operand<typename C::Element> operand(const C& a, const C& result) {
    const auto target = result.elements();
    const bool same = a.elements().data() == target.data() && a.elements().size() == target.size();
    return {a.elements(), same ? target.first(0) : target};
}

/// Shapes `result` like `a` and runs kernel(n, a, result) on the element blocks.
template <RealContainer C, class Kernel>
void transform(const C& a, C* result, Kernel kernel) {
    const auto input = operand(a, *result);
    result->takeShapeOf(a);
    kernel(static_cast<int>(result->elements().size()), input.data(), result->elements().data());
}

/// The same with kernel(n, a, b, result). Unequal shapes are the dimension error of `label`.
template <RealContainer C, class Kernel>
void combine(const C& a, const C& b, C* result, const char* where, const char* label,
             Kernel kernel) {
    if (!a.hasShapeOf(b)) fail(C::Traits::classText, reason::dimensionCheck, where, label);
    const auto second = operand(b, *result);
    transform(a, result,
              [&](int n, auto* first, auto* out) { kernel(n, first, second.data(), out); });
}

template <RealContainer C>
void add(const C& a, const C& b, C* result, const char* where, const char* label) {
    combine(a, b, result, where, label, [](auto... arrays) { OrvArraySum(arrays...); });
}

template <RealContainer C>
void subtract(const C& a, const C& b, C* result, const char* where, const char* label) {
    if (&a == result && &b == result) {
        *result = 0.0;  // whatever the elements held
    } else {
        combine(a, b, result, where, label, [](auto... arrays) { OrvArrayDifference(arrays...); });
    }
}

}  // namespace elementwise

/// A new container that `compute` fills through a pointer.
template <class C, class Compute>
C computed(Compute compute) {
    C result;
    compute(&result);
    return result;
}

// a + b

template <RealContainer C>
void Sum(const C& a, const C& b, C* c) {
    elementwise::add(a, b, c, kind::function, "Sum");
}

template <RealContainer C>
void Sum(C* a, const C& b) {
    elementwise::add(*a, b, a, kind::op, "+=");
}

template <RealContainer C>
void Sum(const C& a, C* b) {
    Sum(b, a);
}

/// Doubles `a`.
template <RealContainer C>
void Sum(C* a) {
    Sum(a, *a);
}

template <RealContainer C>
C& operator+=(C& a, const C& b) {
    Sum(&a, b);
    return a;
}

template <RealContainer C>
C operator+(const C& a, const C& b) {
    return computed<C>([&](C* c) { Sum(a, b, c); });
}

// a - b

template <RealContainer C>
void Difference(const C& a, const C& b, C* c) {
    elementwise::subtract(a, b, c, kind::function, "Difference");
}

template <RealContainer C>
void Difference(C* a, const C& b) {
    elementwise::subtract(*a, b, a, kind::op, "-=");
}

/// The single-precision vector spells this one's label "Differnece".
template <RealContainer C>
void Difference(const C& a, C* b) {
    if constexpr (requires { C::Traits::differenceIntoSecondLabel; }) {
        elementwise::subtract(a, *b, b, kind::function, C::Traits::differenceIntoSecondLabel);
    } else {
        Difference(a, *b, b);
    }
}

/// Clears `a`.
template <RealContainer C>
void Difference(C* a) {
    Difference(a, *a);
}

template <RealContainer C>
C& operator-=(C& a, const C& b) {
    Difference(&a, b);
    return a;
}

template <RealContainer C>
C operator-(const C& a, const C& b) {
    return computed<C>([&](C* c) { Difference(a, b, c); });
}

// s a

template <RealContainer C>
void Product(double s, const C& a, C* b) {
    elementwise::transform(a, b,
                           [s](int n, auto* in, auto* out) { OrvArrayProduct(n, s, in, out); });
}

template <RealContainer C>
void Product(double s, C* a) {
    Product(s, *a, a);
}

template <RealContainer C>
C& operator*=(C& a, double s) {
    Product(s, &a);
    return a;
}

template <RealContainer C>
C operator*(double s, const C& a) {
    return computed<C>([&](C* b) { Product(s, a, b); });
}

// -a

template <RealContainer C>
void Minus(const C& a, C* b) {
    Product(-1.0, a, b);
}

template <RealContainer C>
void Minus(C* a) {
    Minus(*a, a);
}

template <RealContainer C>
C operator-(const C& a) {
    return -1.0 * a;
}

// a / s; s = 0 is fatal

template <RealContainer C>
void Division(const C& a, double s, C* b) {
    elementwise::transform(a, b,
                           [s](int n, auto* in, auto* out) { OrvArrayDivision(n, in, s, out); });
}

template <RealContainer C>
void Division(C* a, double s) {
    Division(*a, s, a);
}

template <RealContainer C>
C& operator/=(C& a, double s) {
    Division(&a, s);
    return a;
}

template <RealContainer C>
C operator/(const C& a, double s) {
    return computed<C>([&](C* b) { Division(a, s, b); });
}

/// Each element of `c` is the product of those of `a` and `b`.
template <RealContainer C>
void ElementByElementProduct(const C& a, const C& b, C* c) {
    elementwise::combine(a, b, c, kind::function, "ElementByElementProduct",
                         [](int n, auto* x, auto* y, auto* z) {
                             for (int i = 0; i < n; ++i) z[i] = x[i] * y[i];
                         });
}

}  // namespace numlib
