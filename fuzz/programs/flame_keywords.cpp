// The flame's keyword file "premix.inp", every problem of it, continuations included.
#include "flame/keywords.h"
#include "programs/solver_scheme.h"
#include "support/harness.h"

FUZZ_HARNESS(input) {
    static const kinetics::KINDATA& scheme = fuzz::solverScheme("hydrogen");
    records::TextFile output;
    flame::KeywordReader reader(records::LineReader(fuzz::asText(input)), scheme.NAMES,
                                scheme.ITHIRD, output);
    flame::FLAMEOPTS options;
    reader.RDKEY(options);
    while (options.CNTNON) reader.RDKEY(options);
}
