// The loop over the output steps.
#include "reactors/march.h"

#include "reactors/reports.h"

namespace reactors {

Integration::Integration(Model& model, StepOutput& stepOutput, double start)
    : model_(model),
      stepOutput_(stepOutput),
      start_(start),
      TIME0_(start),
      yields_(model.unit.run.scheme),
      integrator_(ODE_START(model, start, [&stepOutput](double t, std::span<double> y) {
          stepOutput.PRINTO(t, y);
      })) {}

void Integration::advance() {
    ++stepsTaken_;
    const double DTOUT = (model_.TEND - start_) / model_.unit.parameters.NPAS;
    const double TOUT = finished() ? model_.TEND : start_ + stepsTaken_ * DTOUT;
    if (TOUT != TIME0_) integrator_->ODE_RUN_TO(TOUT, model_.state.Y);
    TIME0_ = TOUT;

    model_.enforceLimits(TIME0_, model_.state.Y);
    model_.refresh(TIME0_, model_.state.Y);
    if (finished()) stepOutput_.enforceTemperatureLimit(TIME0_);
}

void Integration::report() {
    const ProfilePoint point = model_.point(TIME0_, model_.state.Y);
    FASELE(model_.unit, point.Y, yields_);
    ZLKROUT(model_, point, yields_, counts());
}

void march(Model& model) {
    if (model.TEND < 0) model.unit.fail("The reaction time is negative");
    writeStartReport(model.unit, model.unit.inlet);
    StepOutput stepOutput(model);
    Integration integration(model, stepOutput);
    while (!integration.finished()) {
        integration.advance();
        integration.report();
    }
}

void deliverOutlet(const Model& model) {
    const Unit& unit = model.unit;
    run::Run& run = unit.run;
    run::Stream& outlet = run.stream(unit.parameters.OUTP);
    outlet.massFractions.assign(model.state.Y.begin(), model.state.Y.begin() + run.scheme.NSP());
    outlet.soot = model.soot->variables();
    outlet.temperature = run.state.T;
    outlet.pressure = run.state.P;
    outlet.massFlow = unit.feed.massFlow;
    if (unit.hasOmoutBlock) writeOmoutBlock(model);
}

}  // namespace reactors
