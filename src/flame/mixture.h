// The reacting gas as the flame sees it: kinetics, thermodynamics and transport of one scheme.
#pragma once

#include <vector>

#include "gas/work_arrays.h"
#include "kinetics/kindata.h"
#include "kinetics/reacstate.h"
#include "records/output_file.h"
#include "transport/work_arrays.h"

namespace flame {

struct FLAMERATE {
    double DIFFAC = 1;         ///< Factor on every diffusive flux.
    std::vector<double> FACT;  ///< Per reaction, the factor on its normalised sensitivities.
};

/// For I > 0, RD becomes the factor of reaction I; for I < 0, the factor of reaction -I becomes
/// RD. A reaction that FACT does not hold ends the run.
void CKRDEX2(int I, FLAMERATE& rates, double& RD);

struct Mixture {
    /// Fills the gas-phase work arrays from the scheme, and fits transport from "tran.dat".
    /// THIRD keeps its slot but gets no mass, which keeps it out of every sum.
    Mixture(const kinetics::KINDATA& kineticScheme, kinetics::REACSTATE& reactingState);

    const kinetics::KINDATA& scheme;
    kinetics::REACSTATE& state;  ///< Overwritten by every evaluation of rates.
    gas::WorkArrays gas;
    transport::WorkArrays transport;
    FLAMERATE factors;
};

/// Writes the save records of the gas-phase library, then those of the transport library.
void PRSAVE(const Mixture& mixture, records::ByteFile& file);

}  // namespace flame
