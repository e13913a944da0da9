// Reactions, abstractors and corrections as the scheme dump holds them: rows of reals.
#pragma once

#include <array>

#include "preprocessor/scheme/scheme.h"

namespace preprocessor {

using ReactionRow = std::array<double, 160>;
using AbstractorRow = std::array<double, 7>;
using CorrectionRow = std::array<double, 5>;

/// Without the texts and the DUPLICATE flag, which have records of their own.
ReactionRow toRow(const REACVEC& reaction);
AbstractorRow toRow(const Abstractor& abstractor);
CorrectionRow toRow(const Correction& correction);

/// These refuse counts and numbers that are out of range.
void fromRow(const ReactionRow& row, REACVEC& reaction);
void fromRow(const AbstractorRow& row, Abstractor& abstractor);
void fromRow(const CorrectionRow& row, Correction& correction);

/// Stops the run unless `sound`.
void requireSoundDump(bool sound);

}  // namespace preprocessor
