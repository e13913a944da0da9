// The reports and exports that go with the binary kinetic file.
#pragma once

#include "preprocessor/compile/compilation.h"
#include "preprocessor/console.h"

namespace preprocessor {

/// Refuses data that give a value that is no number: properties of a species at 298, 1000 or
/// 5000 K, or a reverse rate at the report's temperature.
void refuseUnreportableValues(const Compilation& result);

/// .OUT: species, reactions with their reverse rates, abstraction data and a summary. It stops
/// the run, at the summary, if there are too many fall-off reactions.
void writeSchemeReport(const Compilation& result);

/// .EST: the estimated rate of every generated abstraction.
void WREST(const Compilation& result);

/// .CKI: the reactions, generated ones included, in the interchange format and cm3 units.
void writeInterchangeMechanism(const Compilation& result, Console& console);

/// .NAM, .CKT, .DST and .TRC: names, thermodynamic data in both formats, and transport data.
void writeSpeciesFiles(const Compilation& result, Console& console);

/// The six .orv tables.
void writeTables(const Compilation& result);

}  // namespace preprocessor
