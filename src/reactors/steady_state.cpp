// Pseudo-time steps bring the tank near its steady state; the nonlinear solver finishes the job.
#include "reactors/steady_state.h"

#include <cmath>
#include <vector>

#include "reactors/march.h"
#include "reactors/reports.h"
#include "reactors/sensitivity.h"

namespace reactors {

namespace {

using run::ZLKR_WARNING;

/// Whether the atoms and the enthalpy that leave the tank are those that enter. Only the flow
/// restores them, so beside chemistry that is 1e15 times faster the solver overlooks their errors.
bool closesBalances(Model& tank) {
    constexpr double atomTolerance = 1e-3;        // Per molecule.
    constexpr double temperatureTolerance = 0.5;  // K
    const kinetics::KINDATA& scheme = tank.unit.run.scheme;
    const kinetics::REACSTATE& gas = tank.unit.run.state;
    StateVector& state = tank.state;

    std::vector<double> drift(state.NEQ());  // Per residence time.
    SISDI(tank, 0, state.Y, drift);
    for (double& value : drift) value *= tank.unit.specificResidenceTime(tank.unit.parameters.VOLU);

    for (std::size_t element = 0; element < scheme_file::Composition().size(); ++element) {
        double atoms = 0;
        for (int k = 0; k < scheme.NSP(); ++k) {
            atoms += drift[k] * scheme.inverseWT[k] * scheme.species[k].EL[element];
        }
        if (std::abs(atoms) * tank.unit.inlet.PMMIN > atomTolerance) return false;
    }
    if (!state.temperature) return true;
    const double latent =
        kinetics::CPMIX(scheme, drift, gas.H) / kinetics::CPMIX(scheme, state.Y, gas.CP);
    return std::abs(drift[*state.temperature] + latent) <= temperatureTolerance;
}

bool attemptSolution(Model& tank, Integration& integration) {
    ZLKR_WARNING("");
    ZLKR_WARNING("Time stepping procedure in progress...");
    integration.advance();
    ZLKR_WARNING("Done !");

    ZLKR_WARNING("");
    ZLKR_WARNING("Non linear solver in progress.");
    const bool converged = NLS_SOLVE(tank) && closesBalances(tank);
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
