// Checking the caller's inputs and putting them into force.
#pragma once

#include "ode/messages.h"
#include "ode/workspace.h"

namespace ode {

/// What the inputs are checked against.
struct InputContext {
    int NEQ = 0;
    int MF = 0;  ///< The method flag without a sign that the integrator understands.
    bool hasJACFUNC = false;
    bool starting = false;  ///< Only then do the next two count.
    double T = 0;
    double TOUT = 0;
};

/// Reports the first illegal input, if there is one.
[[nodiscard]] bool checkInputs(const Inputs& inputs, const InputContext& context,
                               const Messages& messages);

/// Fills in the defaults and sizes the arrays for legal inputs. The history is kept; a saved
/// Jacobian only if the equations, the method and its highest order all stay the same.
void applyInputs(const Inputs& inputs, const InputContext& context, bool savesJacobian,
                 SharedState& state, Workspace& work);

}  // namespace ode
