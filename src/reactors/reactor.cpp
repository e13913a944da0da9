// Chooses the model and the method for each reactor type.
#include "reactors/reactor.h"

#include "flame/driver.h"
#include "reactors/batch.h"
#include "reactors/engine/engine.h"
#include "reactors/equilibrium_unit.h"
#include "reactors/march.h"
#include "reactors/plug_flow.h"
#include "reactors/reports.h"
#include "reactors/shock_tube.h"
#include "reactors/steady_state.h"
#include "reactors/stirred_tank.h"
#include "reactors/temperature_search.h"

namespace reactors {

namespace {

void simulate(const std::unique_ptr<Model>& model, void (&method)(Model&)) {
    method(*model);
    deliverOutlet(*model);
}

/// A flame has its own input files, takes nothing from its unit, and ends the run.
[[noreturn]] void runFlame(run::Run& run) {
    if (run.options.LPRINT) {
        writeUnderlined(run.files.RIS, "LAMINAR PREMIXED FLAMES");
        run.files.RIS.list(" ");
    }
    flame::FIAMMA(run);
    run::STOPPA(run::Outcome::success);
}

}  // namespace

void REACTOR(run::Run& run, int number) {
    using enum ReactorType;
    if (run.units.RP.at(number).TYPE == ReactorType::flame) runFlame(run);

    Unit unit(run, number);
    switch (unit.parameters.TYPE) {
        case temperatureSearch: searchTemperature(unit); [[fallthrough]];
        case isothermalPlugFlow:
        case profilePlugFlow:
        case adiabaticPlugFlow: return simulate(makePlugFlow(unit), march);
        case isothermalTank:
        case adiabaticTank: return simulate(makeSteadyTank(unit), solveSteadyState);
        case isothermalBatch:
        case adiabaticBatch: return simulate(makeBatch(unit), march);
        case transientTank: return simulate(makeTransientTank(unit), march);
        case shockTube: return simulate(makeShockTube(unit), march);
        case engine: return runEngine(unit);
        case equilibrium: runEquilibrium(unit);
        default: unit.fail("Unknown reactor type");
    }
}

}  // namespace reactors
