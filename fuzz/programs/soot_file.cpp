// The SOOT file of the two-equation model: its two records of factors.
#include "programs/solver_scheme.h"
#include "soot/two_equation.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("acetylene");
    soot::readTwoEquationModel(fuzz::asText(input), scheme);
}
