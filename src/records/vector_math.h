// Elementary functions of several values at a time, accurate to 4 units in the last place.
#pragma once

#include <cmath>
#include <span>

// glibc has vector forms of these in libmvec, but announces them only under -ffast-math. With
// this header, `omp simd` loops may call them.
#if defined(__x86_64__) && !defined(__clang__)
extern "C" {
__attribute__((simd("notinbranch"))) double exp(double) noexcept;
__attribute__((simd("notinbranch"))) double log(double) noexcept;
}
#endif

namespace records {

/// Replaces every value by its exponential.
void exponentiate(std::span<double> values);

/// Replaces every value, which must be positive, by its natural logarithm.
void takeLogarithms(std::span<double> values);

}  // namespace records
