// The point of fixed temperature that holds a freely propagating flame in place.
#pragma once

#include <optional>
#include <vector>

#include "flame/solution.h"

namespace flame {

/// The last interior point whose temperature is `TFIX`, within 1e-6 of it.
std::optional<int> pointAtTemperature(const Solution& solution, double TFIX);

/// The interior point whose temperature is nearest to `TFIX`. Stops if there is none.
int pointNearestTemperature(const Solution& solution, double TFIX);

/// Anchors the flame at `position` and gives that point `values`. A point is inserted unless
/// one lies a mere rounding error away. Stops if the position is not inside or the grid is full.
void anchorAt(Solution& solution, double position, const std::vector<double>& values);

[[noreturn]] void stopWithoutAnchor();

}  // namespace flame
