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

/// The same for the tolerances alone, which every call reads.
[[nodiscard]] bool checkTolerances(const Inputs& inputs, int NEQ, const Messages& messages);

/// Puts checked tolerances into force, one of each kind for every equation.
void takeTolerances(const Inputs& inputs, Workspace& work);

/// LENRW and LENIW: the lengths of a real and an integer array that would hold the problem. The
/// reals are 20 reserved, the history, the iteration matrix with its saved Jacobian and 3 vectors;
/// the integers are `reservedIntegers` and, if there are any, the matrix's pivots.
struct WorkLengths {
    int LENRW = 0;
    int LENIW = 0;
};
WorkLengths workLengths(const SharedState& state, const Workspace& work, int reservedIntegers);

/// Fills in the defaults and sizes the arrays for legal inputs. The history is kept; a saved
/// Jacobian only if the equations, the method and its highest order all stay the same.
void applyInputs(const Inputs& inputs, const InputContext& context, bool savesJacobian,
                 SharedState& state, Workspace& work);

}  // namespace ode
