// Asks the user for the table data of a species that has no polynomials.
#pragma once

#include <cstdio>
#include <string_view>

#include "equilibrium/elempot/mixture.h"
#include "records/output_file.h"

namespace equilibrium {

/// For use in a `ThermoTable`. Asks on `LUCON` until `answers` has given an enthalpy and a positive
/// entropy for T, in K; throws records::FatalError when it ends before that.
TableEntry SJTGHS(std::string_view name, double T, std::FILE* answers, records::TextFile& LUCON);

}  // namespace equilibrium
