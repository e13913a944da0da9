// The save records of the gas-phase library.
#pragma once

#include "gas/work_arrays.h"
#include "records/output_file.h"

namespace gas {

/// Writes four unformatted records: CKPTRS, ICKWRK, RCKWRK, and CCKWRK in texts of 16 characters.
void CKSAVE(const WorkArrays& work, records::ByteFile& file);

}  // namespace gas
