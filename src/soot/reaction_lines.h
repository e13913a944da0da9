// The section "reazioni" of a SOOT file.
#pragma once

#include <vector>

#include "soot/sectional_model.h"
#include "soot/soot_file.h"

namespace soot {

/// Reads `NRSOOT` reactions from the next line on, and returns them in the order of their numbers.
std::vector<SootReaction> REAZIONI(SootFile& file, int NRSOOT, const kinetics::KINDATA& scheme);

/// Mantissa, decimal exponent, temperature exponent and activation energy.
Arrhenius readRate(SootFile& file);

}  // namespace soot
