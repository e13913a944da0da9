// The transport database "tran.dat", as the flame reads it and fits its gases' properties.
#include "flame/mixture.h"
#include "programs/solver_scheme.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("hydrogen");
    fuzz::writeFile("tran.dat", fuzz::asText(input));
    kinetics::REACSTATE state(scheme);
    const flame::Mixture mixture(scheme, state);
}
