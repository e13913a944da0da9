// Friction and wall heat transfer.
#pragma once

#include "reactors/unit.h"

namespace reactors {

/// Reynolds number from the viscosity (kg/(m s)), the mass flux (kg/(m2 s)) and the diameter (m).
double FAREY(double VISC, double G, double D);

struct Friction {
    double FRIC = 0;   ///< Fanning friction factor.
    double ZETA0 = 0;  ///< Momentum flux P + G^2 / density at the inlet, Pa.
};

/// For the tube of `unit`, in turbulent flow. Ends the run unless the flow is subsonic.
Friction FADROP(const Unit& unit);

/// The pressure, atm, of a subsonic flow with momentum flux MF (Pa), mass flux G (kg/(m2 s)),
/// temperature T (K) and mean molar mass W.
double TROVAP(double MF, double G, double T, double W);

/// Heat exchange with the surroundings.
struct Wall {
    /// The heat that enters gas of temperature T, cal/(l s).
    double heatInflow(double T) const { return UHEAT * areaPerVolume * (TEST - T); }

    double UHEAT = 0;          ///< Overall coefficient, kcal/(m2 s K).
    double areaPerVolume = 0;  ///< 1/m
    double TEST = 0;           ///< Temperature of the surroundings, K.
};

/// The wall of the tube of `unit`: its `HEAT` in series with the film on the inside.
Wall FAHEXT(const Unit& unit);

/// The wall of a sphere, with the `HEAT` of `unit` as its overall coefficient.
Wall sphericalWall(const Unit& unit, double diameter);

}  // namespace reactors
