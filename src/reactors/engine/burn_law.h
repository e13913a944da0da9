// How fast the charge of a spark-ignited engine burns.
#pragma once

#include <memory>

#include "reactors/engine/cylinder.h"
#include "reactors/unit.h"

namespace reactors {

/// What the flame has before it.
struct FlameConditions {
    double burnedFraction = 0;  ///< Of the charge's mass.
    double area = 0;            ///< Of the flame, m2.
    double T = 0;               ///< Of the unburned gas, K.
    double P = 0;               ///< atm
    double density = 0;         ///< Of the unburned gas, kg/m3.
};

class BurnLaw {
public:
    virtual ~BurnLaw() = default;

    /// The burned mass, kg, at time t; `integrated` is the state variable of that name.
    virtual double burnedMass(double t, double integrated) const = 0;

    /// Its rate of growth, kg/s.
    virtual double rate(double t, const FlameConditions& flame) const = 0;
};

/// The flame front when the unit has a kernel radius `SPDI`, else the Wiebe law, for a charge of
/// `mass` kg with the composition of the unit's inlet.
std::unique_ptr<BurnLaw> makeBurnLaw(const Unit& unit, const Cylinder& cylinder, double mass);

}  // namespace reactors
