// Control over floating-point faults.
#include "records/floating_point.h"

namespace records {

MaskedFloatingPointFaults::MaskedFloatingPointFaults() {
    std::feholdexcept(&saved_);
}

MaskedFloatingPointFaults::~MaskedFloatingPointFaults() {
    std::fesetenv(&saved_);
}

}  // namespace records
