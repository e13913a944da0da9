// The equation of a reaction in the interchange syntax: "H+O2(+M)<=>HO2(+M)".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "preprocessor/scheme/reaction.h"

namespace preprocessor {

/// A reaction line cut into its parts.
struct InterchangeLine {
    std::string_view reactants;
    std::string_view arrow;
    std::string_view products;
    std::string_view parameters;

    std::string equation() const;
};

/// True if a line, cut at its comment, holds an arrow.
bool isReactionLine(std::string_view line);

/// Cuts a reaction line without comment at its arrow and at the end of its products.
InterchangeLine splitReactionLine(std::string_view line);

/// The entries, the direction and the third body of a reaction; its rate is left unset.
REACVEC parseEquation(const InterchangeLine& line, SPECTAB& species);

}  // namespace preprocessor
