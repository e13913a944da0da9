// The kinetic files of the pre-processor in the own syntax, as it reads them without -k.
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

// The first byte chooses the options (see fuzz::readReactions); the species are the pyrolysis
// example's.
FUZZ_HARNESS(input) {
    fuzz::readReactions(input, fuzz::pyrolysisSpecies(), false);
}
