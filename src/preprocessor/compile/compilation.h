// Everything that the output files tell of a compiled scheme.
#pragma once

#include <vector>

#include "preprocessor/compile/abstractions.h"
#include "preprocessor/input/work_file.h"
#include "preprocessor/scheme/scheme.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

/// Species are given by solver index, except inside `source`. The reactions of `source` and
/// `compiled` correspond one to one.
struct Compilation {
    Compilation(WorkFile workFile, Scheme scheme);

    WorkFile work;
    Scheme source;
    scheme_file::CompiledScheme compiled;
    std::vector<Species> species;
    std::vector<int> PERM;  ///< The species in presentation order.
    std::vector<ExpandedTemplate> templates;

    std::span<const int> molecules() const { return std::span(PERM).first(compiled.ITHIRD); }
    std::span<const int> radicals() const { return std::span(PERM).subspan(compiled.IRAD1()); }

    /// Generated reactions that an explicit one overwrites.
    int NOVR() const;
    /// Reactions that are no templates.
    int TOTAL1() const { return compiled.NR() - static_cast<int>(templates.size()); }
    /// Generated reactions that take effect.
    int TOTAL2() const { return compiled.NABS * static_cast<int>(templates.size()) - NOVR(); }
};

}  // namespace preprocessor
