// How the flame ends a run that it cannot continue.
#pragma once

#include "records/fatal_error.h"

namespace flame {

/// A fatal condition. The driver writes its message to "premix.out" on its way to the console.
class Stop : public records::FatalError {
public:
    using records::FatalError::FatalError;
};

}  // namespace flame
