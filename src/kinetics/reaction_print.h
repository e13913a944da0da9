// A diagnostic print of single reactions, for inspecting a loaded scheme.
#pragma once

#include "kinetics/kindata.h"
#include "records/output_file.h"

namespace kinetics {

/// One file per printed quantity, each created in the working directory when first written.
struct ReactionPrintFiles {
    records::TextFile factors{"fort.80", records::OpenMode::onFirstWrite};
    records::TextFile exponents{"fort.81", records::OpenMode::onFirstWrite};
    records::TextFile energies{"fort.82", records::OpenMode::onFirstWrite};
    records::TextFile templates{"fort.83", records::OpenMode::onFirstWrite};
    records::TextFile equations{"fort.84", records::OpenMode::onFirstWrite};
};

/// Prints the rate parameters and a compact equation of reaction `IR`, counted from 1.
void STAMPAR(const KINDATA& scheme, int IR, records::TextFile& console, ReactionPrintFiles& files);

}  // namespace kinetics
