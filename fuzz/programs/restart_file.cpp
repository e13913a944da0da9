// The flame's restart file "RESTART.BIN".
#include "flame/restart_file.h"
#include "programs/solver_scheme.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("hydrogen");
    fuzz::writeFile("RESTART.BIN", fuzz::asText(input));
    flame::RESTART::read(scheme.NS());
}
