// Control over floating-point faults, exact overflow tests, and the attribute for hot loops.
#pragma once

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

/// Compiles a function once per x86-64 instruction-set level; the loader picks the best one.
/// Its callees are compiled into every clone: g++ would otherwise not even inline an accessor.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define CLONED_PER_INSTRUCTION_SET \
    __attribute__((flatten, target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define CLONED_PER_INSTRUCTION_SET
#endif

namespace records {

/// Whether `value` is neither infinite nor NaN, judged by its bits: even comparing a signalling
/// NaN, which a damaged binary file can hold, would raise a trapped fault.
inline bool isFiniteByBits(double value) {
    constexpr std::uint64_t exponentBits = 0x7FF0'0000'0000'0000;
    return (std::bit_cast<std::uint64_t>(value) & exponentBits) != exponentBits;
}

/// The largest K >= 0 whose product with f stays finite: K f overflows exactly where K exceeds
/// it. Infinite for f <= 1 (and NaN), where no finite K overflows; 0 for an infinite f. From
/// the rounded largest double over f, a step or two of one ulp, judged on a quarter of K f: near
/// this bound it is computed without overflow, and rounds as K f does, four times smaller.
inline double productThreshold(double f) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (!(f > 1)) return infinity;
    if (f == infinity) return 0;
    const auto overflows = [f](double K) { return K * 0.25 * f > largest * 0.25; };
    double K = largest / f;
    while (overflows(K)) K = std::nextafter(K, 0.0);
    while (!overflows(std::nextafter(K, infinity))) K = std::nextafter(K, infinity);
    return K;
}

/// Whether K f rounds beyond the largest double, for K >= 0 and f >= 0, without overflowing
/// itself. A loop over many K with few f keeps productThreshold(f) in a table instead.
inline bool productOverflows(double K, double f) {
    return K > productThreshold(f);
}

/// While it lives, invalid operations, divisions by zero and overflows give NaN or infinity
/// instead of a fault. For code that tests its results, and for calls into BLAS and LAPACK.
class MaskedFloatingPointFaults {
public:
    MaskedFloatingPointFaults();
    ~MaskedFloatingPointFaults();
    MaskedFloatingPointFaults(const MaskedFloatingPointFaults&) = delete;
    MaskedFloatingPointFaults& operator=(const MaskedFloatingPointFaults&) = delete;

private:
    std::fenv_t saved_{};
};

}  // namespace records
