// The kinetic files of the pre-processor in the interchange syntax, as it reads them with -k.
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

// The first byte chooses the options (see fuzz::readReactions); the species are the hydrogen
// example's.
FUZZ_HARNESS(input) {
    fuzz::readReactions(input, fuzz::hydrogenSpecies(), true);
}
