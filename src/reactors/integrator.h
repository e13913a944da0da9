// The solvers as the reactors see them.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "reactors/model.h"

namespace reactors {

/// The work done since the start of an integration.
struct IntegratorCounts {
    int steps = 0;
    int evaluations = 0;
    int jacobians = 0;
    int factorizations = 0;
};

/// Called after every step with the last accepted state, which may lie beyond the output time.
using StepHook = std::function<void(double t, std::span<double> y)>;

/// One integration of SISDI; it ends with the object.
class Integrator {
public:
    virtual ~Integrator() = default;

    /// Integrates on to `TOUT` and stores the solution there in `y`. A failure ends the run.
    virtual void ODE_RUN_TO(double TOUT, std::span<double> y) = 0;

    virtual IntegratorCounts ODE_STATISTICS() const = 0;
};

/// Starts the run's integrator from the model's state at `TIME0`.
std::unique_ptr<Integrator> ODE_START(Model& model, double TIME0, StepHook hook);

/// Seeks a state at which every derivative vanishes, starting from the model's. On success it
/// becomes the model's state, which is otherwise left alone.
bool NLS_SOLVE(Model& model);

}  // namespace reactors
