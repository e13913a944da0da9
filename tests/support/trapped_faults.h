// Floating-point faults trapped as the solver program traps them.
#pragma once

#include <cfenv>

namespace support {

/// While it lives, an invalid operation, a division by zero or an overflow ends the test.
struct TrappedFaults {
    TrappedFaults() { feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
    ~TrappedFaults() { fedisableexcept(FE_ALL_EXCEPT); }
};

}  // namespace support
