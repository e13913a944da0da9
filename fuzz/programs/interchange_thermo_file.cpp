// The thermodynamic file of the pre-processor in the interchange format (read with -k).
#include "preprocessor/input/thermo_file.h"
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    const auto path = fuzz::writeFile("scheme.thermo", fuzz::asText(input));
    records::TextFile messages;
    records::TextFile elements;
    preprocessor::Console console(messages);
    auto table = preprocessor::CKTHERM(path.string(), elements, console);
    fuzz::requireFiniteNumbers(table);
    const preprocessor::SPECTAB species(std::move(table));
}
