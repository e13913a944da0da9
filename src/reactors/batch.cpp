// The equations of the batch reactors, types 6 and 7.
#include "reactors/batch.h"

#include "reactors/correlations.h"
#include "reactors/reports.h"

namespace reactors {

namespace {

class Batch : public Model {
public:
    explicit Batch(Unit& reactorUnit)
        : Model(reactorUnit), wall_(sphericalWall(unit, unit.parameters.DIAM)) {
        const bool isothermal = unit.parameters.TYPE == ReactorType::isothermalBatch;
        writeTitle(unit, isothermal ? "ISOTHERMAL BATCH" : "ADIABATIC BATCH");
        TEND = unit.parameters.LENG;
        appendTime();
        if (!isothermal) appendTemperature(unit.inlet.T);
        appendSoot();
    }

    void balance(double /*t*/, Values /*y*/, std::span<double> f) const override {
        setChemicalSources(f, 1 / gas_.RHO);
        f[*time_] = 1;
        if (state.temperature) {
            const double heat = heatReleaseAtConstantVolume() + wall_.heatInflow(gas_.T);
            f[*state.temperature] = heat / (cv() * gas_.RHO);
        }
    }

private:
    void setConditions(double /*t*/, std::span<double> y) override {
        setAtDensity(temperatureOf(y), unit.inlet.RHOIN);
    }

    Wall wall_;
};

}  // namespace

std::unique_ptr<Model> makeBatch(Unit& unit) {
    return std::make_unique<Batch>(unit);
}

}  // namespace reactors
