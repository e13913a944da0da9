// The equations of the stirred tanks, types 4, 5 and 8.
#include "reactors/stirred_tank.h"

#include <algorithm>
#include <cmath>

#include "kinetics/constants.h"
#include "reactors/correlations.h"
#include "reactors/reports.h"

namespace reactors {

namespace {

/// A fed sphere that starts from its OMOUT block, or from the inlet when it has none.
class Tank : public Model {
protected:
    Tank(Unit& reactorUnit, std::string_view title) : Model(reactorUnit) {
        run::ReactorParameters& p = unit.parameters;
        writeTitle(unit, title);
        if (p.VOLU <= 0) p.VOLU = pi * p.DIAM * p.DIAM * p.DIAM / 6;
        if (p.VOLU <= 0) unit.fail("The tank has no volume: give VOLU or DIAM");
        TAUV_ = unit.specificResidenceTime(p.VOLU);
        wall_ = sphericalWall(unit, p.DIAM > 0 ? p.DIAM : std::pow(6 * p.VOLU / pi, 1.0F / 3));

        if (const run::StartState* block = unit.takeStartState()) start_ = *block;
        if (start_.massFractions.empty()) start_.massFractions = unit.inlet.YIN;
        if (start_.temperature <= 0) start_.temperature = unit.inlet.T;
        state.Y = start_.massFractions;
    }

    /// Sets the species derivatives to the sum of reaction and exchange, kg/(m3 s), times `factor`.
    void setSpeciesSources(std::span<double> f, double factor) const {
        setChemicalSources(f, factor);
        const double exchange = factor / TAUV_;
        for (std::size_t k = 0; k < massFractions_.size(); ++k) {
            f[k] += (unit.inlet.YIN[k] - massFractions_[k]) * exchange;
        }
        soot->addExchange(f, exchange);
    }

    /// Heat from the wall and from bringing the feed to the tank's temperature, cal/(l s).
    double heatInflow() const {
        const double heatedFeed = kinetics::CPMIX(scheme_, unit.inlet.YIN, gas_.H);
        const double sootHeating = soot->feedEnthalpy(gas_.T) - soot->feedEnthalpy(unit.inlet.T);
        return (unit.inlet.HIN - heatedFeed - sootHeating) / TAUV_ + wall_.heatInflow(gas_.T);
    }

    double TAUV_ = 0;  ///< Volume over feed flow, m3 s/kg.
    run::StartState start_;

private:
    Wall wall_;
};

class SteadyTank : public Tank {
public:
    SteadyTank(Unit& reactorUnit, bool isothermal)
        : Tank(reactorUnit, isothermal ? "ISOTHERMAL C.S.T.R." : "ADIABATIC C.S.T.R.") {
        // Backward in pseudo-time, the tank runs away from its steady state.
        if (unit.parameters.TSTE < 0) unit.fail("TSTE is negative: the pseudo-time would run back");
        TEND = unit.parameters.TSTE * TAUV_;
        if (!isothermal) appendTemperature(start_.temperature);
        appendSoot();
        startSootFrom(start_);
    }

    void balance(double /*t*/, Values /*y*/, std::span<double> f) const override {
        setSpeciesSources(f, 1);
        if (state.temperature) f[*state.temperature] = (heatRelease() + heatInflow()) / cp();
    }

private:
    void setConditions(double /*t*/, std::span<double> y) override {
        setAtPressure(temperatureOf(y), unit.inlet.P);
    }
};

class TransientTank : public Tank {
public:
    explicit TransientTank(Unit& reactorUnit) : Tank(reactorUnit, "NEW C.S.T.R. TRANSIENT") {
        const run::ReactorParameters& p = unit.parameters;
        const Inlet& inlet = unit.inlet;
        TEND = std::abs(p.LENG) > 1e-10 ? p.LENG : 40 * TAUV_ * inlet.RHOIN;

        // The valve passes the feed flow when the tank holds the inlet gas.
        const double pressureDrop = p.DROP < 1e-10 ? 0.01 : p.DROP;
        KVALVE_ = unit.feed.massFlow / inlet.RHOIN / std::sqrt(pressureDrop);
        PDOWN_ = inlet.P - pressureDrop;

        appendTime();
        appendTemperature(start_.temperature);
        density_ = state.append("DENSITY", startDensity(), p.TOLM);
        appendSoot();
        startSootFrom(start_);
    }

    void balance(double /*t*/, Values /*y*/, std::span<double> f) const override {
        const double inflow = 1 / TAUV_;  // Like the outflow in kg/(m3 s).
        const double outflow = FLOWOUT() / unit.parameters.VOLU;
        const double flowWork =
            (inflow / unit.inlet.PMMIN - outflow / PMM_) * kinetics::gasConstant * gas_.T;

        // What flows out has the tank's composition, and so does not change it.
        setSpeciesSources(f, 1 / gas_.RHO);
        f[*time_] = 1;
        f[*state.temperature] =
            (heatReleaseAtConstantVolume() + heatInflow() + flowWork) / (cv() * gas_.RHO);
        f[density_] = inflow - outflow;
    }

    void writeDetails(Values /*y*/, records::TextFile& RIS) const override {
        RIS.write<"(/,20X,'CONTACT TIME [s]',5X,'OUTLET FLOW [kg/s]',/,21X,E11.3,11X,E11.3)">(
            TAUV_ * gas_.RHO, FLOWOUT());
    }

private:
    void setConditions(double /*t*/, std::span<double> y) override {
        setAtDensity(temperatureOf(y), y[density_]);
    }

    /// A start without a density, as a steady tank's block is, means the inlet's pressure.
    double startDensity() const {
        if (start_.density > 0) return start_.density;
        const double PMM = kinetics::PMM_FROM_OM(scheme_, start_.massFractions);
        return PMM * unit.inlet.P / (kinetics::gasConstantLitreAtm * start_.temperature);
    }

    /// Mass flow through the valve, kg/s.
    double FLOWOUT() const {
        return KVALVE_ * std::sqrt(std::max(gas_.P - PDOWN_, 0.0)) * gas_.RHO;
    }

    int density_ = 0;
    double KVALVE_ = 0;  ///< m3/s per square root of an atm.
    double PDOWN_ = 0;   ///< Pressure behind the valve, atm.
};

}  // namespace

std::unique_ptr<Model> makeSteadyTank(Unit& unit) {
    return std::make_unique<SteadyTank>(unit, unit.parameters.TYPE == ReactorType::isothermalTank);
}

std::unique_ptr<Model> makeTransientTank(Unit& unit) {
    return std::make_unique<TransientTank>(unit);
}

}  // namespace reactors
