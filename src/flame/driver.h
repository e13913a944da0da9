// The laminar premixed flame: the whole calculation, from "premix.inp" to the reports.
#pragma once

#include "run/run.h"

namespace flame {

/// Solves the problems of "premix.inp" for the run's scheme, with the transport data of
/// "tran.dat". Throws records::FatalError on bad input and when a problem does not converge.
void FIAMMA(run::Run& run);

}  // namespace flame
