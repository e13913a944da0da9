// A small scheme without reactions, whose mixtures can be worked out by hand.
#pragma once

#include "scheme_file/compiled_scheme.h"

namespace support {

/// The molecules CH4, O2, N2, H2O, NO and AR, then THIRD and the radical OH. Molar masses are
/// whole numbers, and Cp/R is 2.5 for AR and 3 + T / 1000 K for the others.
scheme_file::CompiledScheme inertScheme();

}  // namespace support
