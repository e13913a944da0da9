// What the flowsheet itself writes: the file headers before the run and the streams after it.
#pragma once

#include "run/run.h"

namespace flowsheet {

/// Starts the .RIS and .SEL files with title, date, version and scheme, and .BDT with the number
/// of species.
void writeHeaders(run::Run& run);

/// Writes every stream that has a flow to the .STR file, with its NOx emission if it has any.
void writeStreamReport(run::Run& run);

/// Writes the mass fractions and mass flow of every stream to the .SDM file.
void writeStreamTable(run::Run& run);

}  // namespace flowsheet
