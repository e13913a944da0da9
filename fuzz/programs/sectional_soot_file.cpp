// The SOOT file of the sectional model, in its keyword form.
#include "programs/solver_scheme.h"
#include "soot/sectional_file.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("acetylene");
    soot::readSectionalModel(fuzz::asText(input), scheme);
}
