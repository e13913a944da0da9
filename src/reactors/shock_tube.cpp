// The equations of the shock tube, type 9: steady reacting flow in the frame of the shock.
#include "reactors/shock_tube.h"

#include <algorithm>
#include <cmath>

#include "kinetics/thermodynamics.h"
#include "reactors/shock_relations.h"

namespace reactors {

namespace {

class ShockTube : public Model {
public:
    explicit ShockTube(Unit& reactorUnit) : Model(reactorUnit), shock_(SCKIN(unit)) {
        const run::ReactorParameters& p = unit.parameters;
        TEND = p.VOLU;
        density_ = state.append("DENSITY", shock_.behind.RHO, p.TOLM);
        appendTemperature(shock_.behind.T);
        // Behind a reflected shock the gas is at rest, and reacts at constant pressure.
        velocity_ = state.append("VELOCITY", shock_.reflected ? 0 : shock_.behind.velocity, p.TOLT);
        labTime_ = state.append("LAB. TIME", 0, p.TOLM, unbounded);
        distance_ = state.append("DISTANCE", 0, p.TOLM, unbounded);
        appendSoot();
    }

    void balance(double /*t*/, Values y, std::span<double> f) const override {
        const double rho = gas_.RHO;
        const double P = gas_.P * pascalsPerAtm;
        const double u = std::max(y[velocity_], 0.0);  // Gas that has come to rest stays there.
        const double heatCapacity = joulesPerKcal * cp();
        const double cpT = heatCapacity * gas_.T;
        const double heat = joulesPerKcal * heatRelease();  // W/m3
        const double expansion = heat + PMM_ * cpT * moleProduction();
        const auto [areaRatio, widening] = streamTube(y[distance_], u);

        const double densityRate =
            ((rho - P / cpT) * rho * u * u * u * widening - P / cpT * expansion) / sonicMargin(u);

        setChemicalSources(f, 1 / rho);
        f[density_] = densityRate;
        f[*state.temperature] =
            ((u * u * densityRate + heat) / rho + u * u * u * widening) / heatCapacity;
        f[velocity_] = -u * (densityRate / rho + u * widening);
        f[labTime_] = shock_.reflected ? 1 : shock_.ahead.RHO / (areaRatio * rho);
        f[distance_] = u;
    }

    void enforceLimits(double t, std::span<double> y) override {
        if (y[velocity_] == 0) return;
        refresh(t, y);
        kinetics::CALC(scheme_, gas_);
        if (sonicMargin(y[velocity_]) <= 0) unit.fail("The flow behind the shock is choked");
    }

    void writeDetails(Values y, records::TextFile& RIS) const override {
        RIS.write<"(/,20X,'VELOCITY [m/s]',10X,'LAB. TIME [s]',/,20X,F9.2,15X,E10.3)">(y[velocity_],
                                                                                       y[labTime_]);
    }

private:
    /// The boundary layer drains the core flow as if its cross-section A grew.
    struct StreamTube {
        double areaRatio = 1;  ///< A over the tube's cross-section.
        double widening = 0;   ///< d ln A / dx, 1/m.
    };

    /// P (1 - Mach^2), in Pa: the equations are singular where it vanishes.
    double sonicMargin(double u) const {
        const double P = gas_.P * pascalsPerAtm;
        return P * u * u / (joulesPerKcal * cp() * gas_.T) + P - gas_.RHO * u * u;
    }

    StreamTube streamTube(double x, double u) const {
        if (!shock_.SHLM) return {};
        // The gas never reaches the limiting separation, but a trial state may.
        const double fallenBack = x > 1e-25F ? x : std::max(u, 1.0) * 1e-25;
        const double drained = std::min(std::sqrt(fallenBack / *shock_.SHLM), 1 - 1e-12);
        const double areaRatio = 1 / (1 - drained);
        return {areaRatio, areaRatio / (2 * *shock_.SHLM * drained)};
    }

    void setConditions(double /*t*/, std::span<double> y) override {
        setAtDensity(y[*state.temperature], y[density_]);
    }

    double reportedTime(double t, Values /*y*/) const override { return t; }
    double reportedPosition(double /*t*/, Values y) const override { return y[distance_]; }

    const Shock shock_;
    int density_ = 0;
    int velocity_ = 0;
    int labTime_ = 0;
    int distance_ = 0;
};

}  // namespace

std::unique_ptr<Model> makeShockTube(Unit& unit) {
    return std::make_unique<ShockTube>(unit);
}

}  // namespace reactors
