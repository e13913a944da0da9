// The DAT file, the description of a solver run, OMOUT sections included.
#include "flowsheet/dat/dat_reader.h"
#include "programs/solver_scheme.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("hydrogen");
    run::Run run(scheme);
    flowsheet::RARE(fuzz::asText(input), run);
}
