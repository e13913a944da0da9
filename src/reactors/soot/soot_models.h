// The two kinds of soot that a reactor can carry, each set up from the text of its SOOT file.
#pragma once

#include <memory>
#include <string_view>

#include "reactors/soot/carried_soot.h"

namespace reactors {

std::unique_ptr<CarriedSoot> makeTwoEquationSoot(const Unit& unit, std::string_view text);
std::unique_ptr<CarriedSoot> makeSectionalSoot(const Unit& unit, std::string_view text);

}  // namespace reactors
