// Integrating a reactor from output point to output point, and handing on its outlet.
#pragma once

#include <memory>

#include "reactors/integrator.h"
#include "reactors/model.h"
#include "reactors/selectivity.h"
#include "reactors/step_output.h"

namespace reactors {

/// One integration of a model, from its current state at `start` to its `TEND` in `NPAS` equal
/// output steps.
class Integration {
public:
    Integration(Model& model, StepOutput& stepOutput, double start = 0);

    bool finished() const { return stepsTaken_ == model_.unit.parameters.NPAS; }

    /// Brings the model's state, and the run's reacting state, to the next output point.
    void advance();

    /// Reports the output point reached.
    void report();

    double TIME0() const { return TIME0_; }
    IntegratorCounts counts() const { return integrator_->ODE_STATISTICS(); }

private:
    Model& model_;
    StepOutput& stepOutput_;
    const double start_;
    double TIME0_;  ///< The independent variable at the output point reached.
    int stepsTaken_ = 0;
    Selectivities yields_;
    std::unique_ptr<Integrator> integrator_;
};

/// Reports the start, integrates to the end and reports every output point.
void march(Model& model);

/// Stores the model's state, which must be the one last refreshed, in the unit's outlet stream,
/// and writes the unit's OMOUT block if it has one.
void deliverOutlet(const Model& model);

}  // namespace reactors
