// A gas sample behind a shock wave.
#pragma once

#include <memory>

#include "reactors/model.h"

namespace reactors {

/// The independent variable is the time since the sample crossed the shock, s.
std::unique_ptr<Model> makeShockTube(Unit& unit);

}  // namespace reactors
