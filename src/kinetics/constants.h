// The gas constant in the units of the kinetics.
#pragma once

#include "scheme_file/compiled_scheme.h"

namespace kinetics {

inline constexpr double gasConstant = scheme_file::gasConstant;  ///< cal/(mol K)
inline constexpr double gasConstantLitreAtm = 0.0820578337034;   ///< l atm/(mol K)

/// The same in five digits and single precision, as flames and shocks have it.
inline constexpr double shortGasConstantLitreAtm = 0.082057F;

}  // namespace kinetics
