// The largest block that the tests of the numerical library have allocated, for the checks that
// damaged files never make a reader allocate what their headers claim.
#pragma once

#include <cstddef>

namespace numlib {

/// The largest single allocation since the last reset, in bytes; `reset` starts a new watch.
std::size_t largestAllocationSince(bool reset);

}  // namespace numlib
