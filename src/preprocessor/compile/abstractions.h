// Expands each hydrogen-abstraction template R + XH > RH + X over the abstracting species.
#pragma once

#include <vector>

#include "preprocessor/scheme/scheme.h"
#include "scheme_file/compiled_scheme.h"

namespace preprocessor {

/// One template applied to one abstracting species.
struct GeneratedReaction {
    int abstractor = 0;  ///< Solver index of R.
    Arrhenius estimate;  ///< With n = 0.
    Arrhenius rate;      ///< With n = 2, and the value and slope of `estimate` at 1000 K.
    int OVR = 0;         ///< Number of the explicit reaction that takes its place; 0 if none does.
};

struct ExpandedTemplate {
    int reaction = 0;  ///< Position of the template among the reactions.
    std::vector<GeneratedReaction> generated;
};

/// Estimates the generated reactions and enters their rates in the templates of `compiled`.
std::vector<ExpandedTemplate> expandTemplates(const Scheme& scheme,
                                              scheme_file::CompiledScheme& compiled);

}  // namespace preprocessor
