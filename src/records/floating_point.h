// Control over floating-point faults, and the attribute for hot loops.
#pragma once

#include <cfenv>

/// Compiles a function once per x86-64 instruction-set level; the loader picks the best one.
/// Its callees are compiled into every clone: g++ would otherwise not even inline an accessor.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define CLONED_PER_INSTRUCTION_SET \
    __attribute__((flatten, target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define CLONED_PER_INSTRUCTION_SET
#endif

namespace records {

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
