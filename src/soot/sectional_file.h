// The keyword form of the SOOT file.
#pragma once

#include <string_view>

#include "kinetics/kindata.h"
#include "soot/sectional_model.h"

namespace soot {

/// Reads and checks the text of the file. Ends the run with a message if it is at fault.
SOOTMODEL readSectionalModel(std::string_view text, const kinetics::KINDATA& scheme);

}  // namespace soot
