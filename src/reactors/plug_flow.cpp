// The equations of the plug-flow reactors, types 1 to 3.
#include "reactors/plug_flow.h"

#include <algorithm>

#include "reactors/correlations.h"
#include "reactors/reports.h"

namespace reactors {

namespace {

/// Species and residence time, which all plug flows have.
class Tube : public Model {
public:
    void balance(double /*t*/, Values /*y*/, std::span<double> f) const override {
        setChemicalSources(f, 1);
        f[*time_] = gas_.RHO;
    }

protected:
    Tube(Unit& reactorUnit, std::string_view title) : Model(reactorUnit) {
        const run::ReactorParameters& p = unit.parameters;
        writeTitle(unit, title);
        const double volume = p.VOLU > 0 ? p.VOLU : pi * p.DIAM * p.DIAM / 4 * p.LENG;
        if (volume < 0) unit.fail("The length of the tube is negative");
        TEND = unit.specificResidenceTime(volume);
        appendTime();
    }
};

/// Temperature and pressure change linearly from the inlet's to the assigned outlet values.
class AssignedProfile : public Tube {
public:
    explicit AssignedProfile(Unit& reactorUnit)
        : Tube(reactorUnit, "ASSIGNED TEMPERATURE PROFILE PLUG FLOW REACTOR") {
        if (TEND == 0) unit.fail("A temperature profile needs a tube: give VOLU, or DIAM and LENG");
        const run::ReactorParameters& outlet = unit.run.units.RP.at(unit.number);
        if (outlet.TEMP > 0) DTDX_ = (outlet.TEMP - unit.inlet.T) / TEND;
        if (outlet.PRES > 0) DPDX_ = (outlet.PRES - unit.inlet.P) / TEND;
        appendTemperature(unit.inlet.T);
        pressure_ = state.append("PRESSURE", unit.inlet.P, unit.parameters.TOLM);
        appendSoot();
    }

    void balance(double t, Values y, std::span<double> f) const override {
        Tube::balance(t, y, f);
        f[*state.temperature] = DTDX_;
        f[pressure_] = DPDX_;
    }

private:
    void setConditions(double /*t*/, std::span<double> y) override {
        setAtPressure(temperatureOf(y), y[pressure_]);
    }

    int pressure_ = 0;
    double DTDX_ = 0;
    double DPDX_ = 0;
};

/// Isothermal or with an energy balance; at constant pressure or with a momentum balance.
class PlugFlow : public Tube {
public:
    PlugFlow(Unit& reactorUnit, bool isothermal)
        : Tube(reactorUnit, isothermal ? "ISOTHERMAL PLUG FLOW REACTOR" : "ADIABATIC PLUG FLOW") {
        if (!isothermal) {
            wall_ = FAHEXT(unit);
            appendTemperature(unit.inlet.T);
        }
        if (unit.parameters.DROP > 0) {
            const auto [FRIC, ZETA0] = FADROP(unit);
            FRIC_ = FRIC;
            momentum_ = state.append("ZETA", ZETA0, unit.parameters.TOLM, unbounded);
        }
        appendSoot();
    }

    void balance(double t, Values y, std::span<double> f) const override {
        Tube::balance(t, y, f);
        if (state.temperature) {
            f[*state.temperature] = (heatRelease() + wall_.heatInflow(gas_.T)) / cp();
        }
        if (momentum_) {
            const double G = unit.GFLUX;
            f[*momentum_] = -2 * FRIC_ * G * G * G / (gas_.RHO * unit.parameters.DIAM);
        }
    }

    /// TROVAP carries a flow somewhat beyond choking; soon after, its pressure falls to nothing.
    void enforceLimits(double t, std::span<double> y) override {
        constexpr double highestMachSquared = 100;
        if (!momentum_) return;
        refresh(t, y);
        if (unit.GFLUX * unit.GFLUX / gas_.RHO > highestMachSquared * gas_.P * pascalsPerAtm) {
            unit.fail("The flow is too fast for the tube: friction uses up its pressure");
        }
    }

private:
    void setConditions(double /*t*/, std::span<double> y) override {
        const double T = temperatureOf(y);
        setAtPressure(T, momentum_ ? pressureFrom(y[*momentum_], T) : unit.inlet.P);
    }

    /// Positive even for a trial state without momentum, because the friction divides by it.
    double pressureFrom(double momentumFlux, double T) const {
        return std::max(TROVAP(momentumFlux, unit.GFLUX, T, PMM_), 1e-20);
    }

    Wall wall_;
    double FRIC_ = 0;
    std::optional<int> momentum_;
};

}  // namespace

std::unique_ptr<Model> makePlugFlow(Unit& unit) {
    const ReactorType type = unit.parameters.TYPE;
    if (type == ReactorType::profilePlugFlow) return std::make_unique<AssignedProfile>(unit);
    return std::make_unique<PlugFlow>(unit, type == ReactorType::isothermalPlugFlow);
}

}  // namespace reactors
