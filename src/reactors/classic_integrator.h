// DVINT as the integrator of a reactor, which IVODE 1 and 2 select.
#pragma once

#include "reactors/integrator.h"

namespace reactors {

std::unique_ptr<Integrator> startClassicIntegrator(Model& model, double TIME0, StepHook hook);

}  // namespace reactors
