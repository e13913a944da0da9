// The thermodynamic file of the pre-processor in the own format.
#include "preprocessor/input/thermo_file.h"
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    fuzz::readThermoFile(input, preprocessor::RDTHERMO);
}
