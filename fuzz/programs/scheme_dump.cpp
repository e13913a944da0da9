// The scheme dump (.OBJ) of the pre-processor, which the option 1 reads back.
#include "preprocessor/doubles/scheme_dump.h"
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    const auto path = fuzz::writeFile("scheme.OBJ", fuzz::asText(input));
    fuzz::requireFiniteNumbers(preprocessor::readDump(path.string()));
}
