// Control over floating-point faults, exact overflow tests, and the attribute for hot loops.
#pragma once

#include <algorithm>
#include <bit>
#include <cfenv>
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

/// Whether K f rounds beyond the largest double, for K >= 0 and f >= 0, without overflowing
/// itself. Where K / 2 exceeds largest / f, even as rounded, K f exceeds 2 (1 - 2^-53) largest.
/// Elsewhere a quarter of K f is computed without overflow, and rounds as K f does, four times
/// smaller: it exceeds a quarter of the largest double exactly where K f overflows. Without
/// branches, for the vector units.
inline bool productOverflows(double K, double f) {
    constexpr double largest = std::numeric_limits<double>::max();
    const double atLeast1 = std::max(f, 1.0);
    const double bound = largest / atLeast1;
    const double quarter = std::min(K * 0.25, bound * 0.5) * atLeast1;
    return (f > 1) & ((K * 0.5 > bound) | (quarter > largest * 0.25));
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
