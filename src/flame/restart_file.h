// "RESTART.BIN": the last solution of a run, from which a later run can start.
#pragma once

#include "flame/solution.h"

namespace flame {

/// Three unformatted records: the numbers of points and species with the pressure, the grid,
/// and the unknowns point by point.
struct RESTART {
    Solution solution;
    double PRES = 0;  ///< dyn/cm2

    /// Stops unless the file holds a usable solution for `KK` species.
    static RESTART read(int KK);

    /// Replaces the old file only once the new one is whole.
    void write() const;
};

}  // namespace flame
