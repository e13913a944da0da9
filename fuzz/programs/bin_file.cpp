// The binary kinetic (.BIN) file, as the solver loads it.
#include "kinetics/kindata.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const bool trapping = (fuzz::trapFloatingPointFaults(), true);
    (void)trapping;
    const auto path = fuzz::writeFile("scheme.BIN", fuzz::asText(input));
    kinetics::LEGGI(path.string());
}
