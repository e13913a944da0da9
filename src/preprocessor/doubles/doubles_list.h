// The doubles list (.DUP), in which the user marks with "*" the statements that shall stand.
#pragma once

#include "preprocessor/console.h"
#include "preprocessor/input/work_file.h"
#include "preprocessor/scheme/scheme.h"

namespace preprocessor {

/// Writes the list, with the first statement of each group marked, and the dump that goes with it.
/// They are only kept with the extra-output switch on.
void WRDUPOBJ(const Scheme& scheme, const WorkFile& work, Console& console);

/// Reloads the scheme of an earlier run and applies the marks of the list. The first marked
/// reaction of a group replaces the stored one and further ones are added; of abstractors and of
/// corrections the last marked one stands.
Scheme UPDOUBLE(const WorkFile& work);

/// Deletes the list and the dump, unless the extra-output switch is on.
void discardDoublesFiles(const WorkFile& work);

}  // namespace preprocessor
