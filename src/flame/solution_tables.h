// A solution as tables in "premix.out".
#pragma once

#include "flame/options.h"
#include "flame/solution.h"
#include "gas/work_arrays.h"
#include "records/output_file.h"

namespace flame {

/// Temperature, velocity, density and the fractions of all species, ten columns to a table.
void PRINT(const Solution& solution, const FLAMEOPTS& options, const gas::WorkArrays& gas,
           records::TextFile& output);

}  // namespace flame
