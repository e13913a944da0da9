// The readers of the DAT file's longer sections. See DatInput for where each starts and ends.
#pragma once

#include "flowsheet/dat/dat_input.h"
#include "run/run.h"

namespace flowsheet {

/// SEQUE: appends to the unit sequence.
void readSequence(DatInput& input, run::Run& run);

/// CONVE: the pass limit and tolerance of the recycle loops.
void readConvergence(DatInput& input, run::Run& run);

/// STREA: appends one input stream, as mass fractions whatever basis it is given in.
void readStream(DatInput& input, run::Run& run);

/// EQUIP: defines one unit.
void readEquipment(DatInput& input, run::Run& run);

/// OMOUT: the start states of tanks and engines, in fixed columns to the end of the file.
void readStartStates(DatInput& input, run::Run& run);

/// The kind of unit that the current word names, if any.
std::optional<run::EntryKind> unitKind(const DatInput& input);

}  // namespace flowsheet
