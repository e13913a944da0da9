// The element loops under every container, on 0-based arrays of n floats or doubles.
// Arithmetic is in double. An output array may be the same array as an input.
#pragma once

#include <concepts>

namespace numlib {

/// c = a + b
template <std::floating_point T>
void OrvArraySum(int n, const T* a, const T* b, T* c);

/// a = a + b
template <std::floating_point T>
void OrvArraySum(int n, T* a, const T* b) {
    OrvArraySum(n, a, b, a);
}

/// a = a + a
template <std::floating_point T>
void OrvArraySum(int n, T* a) {
    OrvArraySum(n, a, a, a);
}

/// c = a - b
template <std::floating_point T>
void OrvArrayDifference(int n, const T* a, const T* b, T* c);

/// a = a - b
template <std::floating_point T>
void OrvArrayDifference(int n, T* a, const T* b) {
    OrvArrayDifference(n, a, b, a);
}

/// b = a - b
template <std::floating_point T>
void OrvArrayDifference(int n, const T* a, T* b) {
    OrvArrayDifference(n, a, b, b);
}

/// b = s a
template <std::floating_point T>
void OrvArrayProduct(int n, double s, const T* a, T* b);

/// a = s a
template <std::floating_point T>
void OrvArrayProduct(int n, double s, T* a) {
    OrvArrayProduct(n, s, a, a);
}

/// b = a / s; s = 0 is fatal.
template <std::floating_point T>
void OrvArrayDivision(int n, const T* a, double s, T* b);

/// a = a / s; s = 0 is fatal.
template <std::floating_point T>
void OrvArrayDivision(int n, T* a, double s) {
    OrvArrayDivision(n, a, s, a);
}

/// The sum of a[i] b[i] in increasing i, limited to the range of T.
template <std::floating_point T>
double OrvArrayDot(int n, const T* a, const T* b);

/// The Euclidean norm, limited to the range of T; n < 1 is fatal. The squares neither overflow nor
/// underflow, and a NaN element gives NaN.
template <std::floating_point T>
double SqrtSumSqr(int n, const T* x);

}  // namespace numlib
