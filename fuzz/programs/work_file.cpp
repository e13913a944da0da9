// The work file of the pre-processor.
#include "preprocessor/input/work_file.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    const auto path = fuzz::writeFile("scheme.wrk", fuzz::asText(input));
    records::TextFile messages;
    preprocessor::Console console(messages);
    preprocessor::RDWORK(path.string(), console);
}
