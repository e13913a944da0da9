// From the equilibrium keywords and a feed to a checked problem.
#pragma once

#include <string_view>
#include <vector>

#include "equilibrium/elempot/operation.h"
#include "records/output_file.h"
#include "run/options.h"

namespace equilibrium {

/// Sets the flag of "CONH", "CONP", "CONT", "CONV", "CONU", "CONS" or "CHAP" and clears those that
/// conflict with it. Any other text changes nothing.
void LOGEQ(run::EQMODE& mode, std::string_view keyword);

/// What a caller asks for. The fixed properties keep the values of the unreacted feed.
struct Request {
    run::EQMODE mode;
    std::vector<double> YFEED;  ///< Mass fractions of the scheme's species; need not sum to 1.
    double TFEED = 0;           ///< K
    double PFEED = 0;           ///< atm
    double TESTIM = 0;          ///< First guess of a free temperature, K; `TFEED` unless positive.
    double PESTIM = 0;          ///< First guess of a free pressure, atm; `PFEED` unless positive.
};

/// Writes the banner and the title of the problem on `LOUT` and returns its type. Errors in the
/// request are written there and on the console, and end the run.
ProblemType EQSTRT(const Request& request, records::TextFile& LOUT);

}  // namespace equilibrium
