// Writes the sides of an equation anew from its entries, for the exports.
#pragma once

#include <span>
#include <string>

#include "preprocessor/scheme/reaction.h"

namespace preprocessor {

/// One side of `reaction` as "2OH+M", with the species called by their `name` or their `alias`.
/// Unit entries are joined under one coefficient again, unless the scheme wrote them one by one.
std::string RNORM(std::span<const Entry> side, const REACVEC& reaction, const SPECTAB& species,
                  std::string Species::*naming);

/// A template applied to one abstracting species, with `arrow` between its sides.
std::string generatedEquation(const REACVEC& abstraction, const Species& radical,
                              const Species& molecule, std::string_view arrow,
                              const SPECTAB& species, std::string Species::*naming);

}  // namespace preprocessor
