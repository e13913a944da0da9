// The gas behind an incident or a reflected shock, from the jump relations at frozen composition.
#pragma once

#include <optional>

#include "reactors/unit.h"

namespace reactors {

/// The gas on one side of a shock.
struct ShockSide {
    double T = 0;         ///< K
    double P = 0;         ///< atm
    double RHO = 0;       ///< kg/m3
    double velocity = 0;  ///< Relative to the shock, m/s.
};

struct Shock {
    ShockSide ahead{};   ///< Of the incident shock; zero when the reflected state was given.
    ShockSide behind{};  ///< Of the last shock.
    bool reflected = false;
    /// With the boundary-layer correction: the distance, m, that the gas behind the incident
    /// shock falls back from it in the limit.
    std::optional<double> SHLM{};
};

/// Solves the shock that the unit's `SHTY` describes and shows it on the console. Ends the run if
/// there is no such shock.
Shock SCKIN(const Unit& unit);

}  // namespace reactors
