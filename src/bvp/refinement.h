// Adaptive refinement of the grid.
#pragma once

#include "bvp/exchange.h"
#include "bvp/messages.h"
#include "bvp/problem.h"
#include "bvp/routine.h"

namespace bvp {

enum class Refinement {
    resolved,  ///< No interval wants a point.
    newGrid,
    noRoom,  ///< Intervals want points, but none may be added.
};

/// Halves the intervals across which an active component or its slope changes too much, the
/// worst first. Old points keep their positions bit for bit; `MARK` tells the new ones.
Routine<Refinement> REFINE(Problem& problem, Exchange& exchange, RefinementSettings settings,
                           LEVEL level, Messages messages);

}  // namespace bvp
