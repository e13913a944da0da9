// One run of the element-potential solver: a problem goes in and its solution comes out.
#pragma once

#include "equilibrium/elempot/mixture.h"

namespace equilibrium {

/// The two properties that are held: temperature, pressure, volume, entropy, enthalpy (H) or
/// internal energy (U).
enum class ProblemType { unset, TP, TV, TS, PV, PH, PS, VU, VH, VS, detonation };

struct Problem {
    ProblemType IPROB = ProblemType::unset;
    /// The values to hold, and first guesses of `TSYS` and `PSYS` where those are free.
    /// For a detonation, the unburned mixture.
    State given;
    double TSTART = 0;  ///< First guess of the temperature behind a detonation, K.
};

struct Solution {
    Status ISTAT = Status::ok;
    State state;
    double ACJ = 0;  ///< Equilibrium sound speed behind a detonation, m/s.
    double DCJ = 0;  ///< Speed of a detonation, m/s.
};

/// Solves the problem and leaves the composition in `mixture`.
Solution SJROP(Mixture& mixture, const Problem& problem);

}  // namespace equilibrium
