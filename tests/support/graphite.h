// Solid carbon, to add to a scheme.
#pragma once

#include "scheme_file/compiled_scheme.h"

namespace support {

/// `scheme` with graphite as its last species, "CSOLID" (fit of McBride, Gordon and Reno, 1993).
inline scheme_file::CompiledScheme withGraphite(scheme_file::CompiledScheme scheme) {
    scheme.species.push_back(
        {.name = "CSOLID",
         .NAMELEN = 6,
         .EL = {1},
         .WT = 12.011,
         .A = {1.45571829, 1.71702216e-3, -6.97562786e-7, 1.35277032e-10, -9.67590652e-15,
               -695.138814, -8.52583033, -0.310872072, 4.40353686e-3, 1.90394118e-6, -6.38546966e-9,
               2.98964248e-12, -108.650794, 1.11382953},
         .TMID = 1000});
    return scheme;
}

}  // namespace support
