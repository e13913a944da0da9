// The parsers of a REACTIONS section: one for the own syntax, one for the interchange syntax.
#pragma once

#include <optional>

#include "preprocessor/console.h"
#include "preprocessor/input/input_file.h"
#include "preprocessor/scheme/reaction.h"
#include "preprocessor/scheme/units.h"

namespace preprocessor {

/// What a parser reads from, and the tables that it needs.
struct ReactionSource {
    InputFile& file;
    SPECTAB& species;
    const Units& units;
};

/// The next item of a section in the own syntax.
struct OwnStatement {
    enum class Kind { reaction, duplicateMark, endOfSection };

    Kind kind = Kind::endOfSection;
    REACVEC reaction;
};

OwnStatement PARSREAC(const ReactionSource& source);

/// A reaction in the interchange syntax, with the reaction that its REV line adds.
struct InterchangeStatement {
    REACVEC reaction;
    std::optional<REACVEC> reverse;
};

/// Reads a reaction and its auxiliary lines; nothing at the END of the section. The lines are
/// copied to `echo`, if there is one.
std::optional<InterchangeStatement> PARSCKRE(const ReactionSource& source, Console& console,
                                             records::TextFile* echo);

}  // namespace preprocessor
