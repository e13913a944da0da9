// Pseudo-time steps bring the tank near its steady state; the nonlinear solver finishes the job.
#include "reactors/steady_state.h"

#include "reactors/march.h"
#include "reactors/reports.h"
#include "reactors/sensitivity.h"

namespace reactors {

namespace {

using run::ZLKR_WARNING;

bool attemptSolution(Model& tank, Integration& integration) {
    ZLKR_WARNING("");
    ZLKR_WARNING("Time stepping procedure in progress...");
    integration.advance();
    ZLKR_WARNING("Done !");

    ZLKR_WARNING("");
    ZLKR_WARNING("Non linear solver in progress.");
    const bool converged = NLS_SOLVE(tank);
    ZLKR_WARNING(converged ? "Convergence reached." : "Convergence NOT reached.");
    ZLKR_WARNING("Done !");
    return converged;
}

void reportSolution(Model& tank, const IntegratorCounts& counts) {
    Unit& unit = tank.unit;
    tank.refresh(0, tank.state.Y);
    if (!unit.prints()) return;

    ProfilePoint point = tank.point(0, tank.state.Y);
    point.TIMEP = unit.specificResidenceTime(unit.parameters.VOLU) * point.RHO;
    Selectivities yields(unit.run.scheme);
    FASELE(unit, point.Y, yields);
    ZLKROUT(tank, point, yields, counts);
    writeProfileRecords(unit.run, point, yields);
    tank.soot->PSOOT(point, yields.percentConverted());
    if (unit.run.options.wantsSensitivities()) {
        Sensitivities(tank).CSTRSENS(tank.state.temperature ? point.T : point.TIMEP);
    }
}

}  // namespace

void solveSteadyState(Model& tank) {
    writeStartReport(tank.unit, tank.unit.inlet);
    StepOutput stepOutput(tank);
    Integration integration(tank, stepOutput);
    while (!attemptSolution(tank, integration)) {
        if (integration.TIME0() >= tank.TEND) {
            ZLKR_WARNING("Convergence FAILED!");
            run::fail("Try with greater TSTEP and smaller NPAS.");
        }
    }
    reportSolution(tank, integration.counts());
}

}  // namespace reactors
