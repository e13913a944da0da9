// The two steps of the rate evaluation without the check of the tables, for the library's
// routines that have checked them once already (see checkReactionTables).
#pragma once

#include <span>

#include "gas/reaction_tables.h"
#include "gas/temperatures.h"

namespace gas {

/// CKRATT on checked tables.
void temperatureStep(const ReactionTables& tables, Temperatures T, std::span<double> SMH,
                     std::span<double> RKFWD, std::span<double> RKREV, std::span<double> EQKC);

/// CKRATX on checked tables.
void concentrationStep(const ReactionTables& tables, double T, std::span<const double> C,
                       std::span<double> RKFWD, std::span<double> RKREV, std::span<double> RKF,
                       std::span<double> RKR, std::span<double> CTB);

}  // namespace gas
