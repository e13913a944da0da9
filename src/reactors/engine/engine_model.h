// The contents of an engine's cylinder: one zone, or after a spark an unburned and a burned one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "reactors/engine/burn_law.h"
#include "reactors/engine/cylinder.h"
#include "reactors/model.h"

namespace reactors {

/// The independent variable is the time since the start angle. The species and the temperature are
/// those of the whole charge, then of the unburned zone; the spark adds the burned mass and the
/// burned zone's temperature.
class EngineModel : public Model {
public:
    EngineModel(Unit& reactorUnit, const Cylinder& cylinder);

    /// Starts a cycle: one zone, filled with the unit's inlet.
    void fill();

    /// Starts the burned zone at time t, as the equilibrium of the charge at constant enthalpy and
    /// pressure. Its composition then stays.
    void ignite(double t);

    void balance(double t, Values y, std::span<double> f) const override;
    void enforceLimits(double t, std::span<double> y) override;
    void writeSummary(const ProfilePoint& point, double conversion,
                      records::TextFile& CON) const override;

private:
    struct Zone {
        double mass = 0;    ///< kg
        double T = 0;       ///< K
        double volume = 0;  ///< m3
    };

    struct Flame {
        std::unique_ptr<BurnLaw> law;
        std::vector<double> Y;  ///< Mass fractions of the burned gas.
        double PMM = 0;         ///< Its molar mass, g/mol.
        int mass = 0;           ///< The index of the burned mass,
        int temperature = 0;    ///< and of the burned zone's temperature.
    };

    void setConditions(double t, std::span<double> y) override;
    double reportedPosition(double t, Values y) const override;

    void balanceOneZone(double t, std::span<double> f) const;
    void balanceTwoZones(double t, std::span<double> f) const;

    /// The heat, kcal/s, that enters gas of temperature T through `area` m2 of wall.
    double wallHeat(double area, double T) const;

    const Cylinder cylinder_;
    StateVector oneZoneState_;
    double chargeMass_ = 0;  ///< kg
    std::optional<Flame> flame_;

    // Of the state last refreshed.
    Zone unburned_;
    Zone burned_;
    kinetics::REACSTATE burnedSpecies_;  ///< Species properties at the burned zone's temperature.
};

}  // namespace reactors
