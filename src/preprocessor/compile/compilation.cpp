// Everything that the output files tell of a compiled scheme.
#include "preprocessor/compile/compilation.h"

#include "preprocessor/compile/solver_vectors.h"
#include "preprocessor/compile/species_order.h"

namespace preprocessor {

Compilation::Compilation(WorkFile workFile, Scheme scheme)
    : work(std::move(workFile)),
      source(std::move(scheme)),
      compiled(buildSolverVectors(source)),
      species(source.species.inSolverOrder()),
      PERM(ORDSPEC(compiled)),
      templates(expandTemplates(source, compiled)) {
    compiled.title = work.title;
    compiled.extraOutput = work.extraOutput;
}

int Compilation::NOVR() const {
    int count = 0;
    for (const ExpandedTemplate& expanded : templates) {
        for (const GeneratedReaction& reaction : expanded.generated) {
            if (reaction.OVR != 0) ++count;
        }
    }
    return count;
}

}  // namespace preprocessor
