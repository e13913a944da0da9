// The save records of the transport library.
#pragma once

#include "records/output_file.h"
#include "transport/work_arrays.h"

namespace transport {

/// Writes the fits as two unformatted records, with all indices counted from 1.
///
/// IMCWRK: the numbers of species, gases and light gases; each gas's species index and geometry;
/// each light gas's index among the gases.
///
/// RMCWRK: the span of the fits; each gas's molar mass, five molecular parameters, and cubics of
/// conductivity and viscosity; the diffusion cubics; each light gas's thermal-diffusion cubics.
void MCSAVE(const WorkArrays& work, records::ByteFile& file);

}  // namespace transport
