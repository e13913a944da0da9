// First-order sensitivities of a converged flame. Both kinds linearise the equations with one
// species closing the sum of the mass fractions, and overwrite `ABAND` with that Jacobian.
#pragma once

#include <span>

#include "flame/mixture.h"
#include "flame/options.h"
#include "flame/solution.h"
#include "lu/band.h"
#include "records/output_file.h"

namespace flame {

/// The logarithmic derivatives of the solution by every rate constant. Those of the `recorded`
/// species, the temperature and the flow rate are appended to `file`; those of the species of
/// the keyword SENS are printed on `tables`.
void REASEN(Mixture& mixture, const FLAMEOPTS& options, const Solution& solution,
            lu::BandMatrix& ABAND, std::span<const int> recorded, records::ByteFile& file,
            records::TextFile& tables);

/// Prints the logarithmic derivatives of the temperature, the flow rate and the species of the
/// keyword SENS by the enthalpy constant a6 of every species. Only the energy equation sees
/// that constant; the rates take their equilibrium constants from the scheme.
void REHSEN(Mixture& mixture, const FLAMEOPTS& options, const Solution& solution,
            lu::BandMatrix& ABAND, records::TextFile& tables);

}  // namespace flame
