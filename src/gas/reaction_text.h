// The equation of a reaction as text.
#pragma once

#include <string>

#include "gas/work_arrays.h"
#include "records/output_file.h"

namespace gas {

/// Writes reaction I into RNAM, whose length it keeps, without blanks between terms: such as
/// 2H2+O2=>2H2O, H+O2(+M)<=>HO2(+M) or H2+ 5.00E-01O2=>H2O, and returns its length in LT. A
/// coefficient of 1 is not written, a real one with three figures. When the text does not fit, or
/// a real coefficient cannot be written, RNAM is blank, KERR true and a message goes to LOUT; LT
/// then holds the last length measured.
void CKSYMR(int I, records::TextFile& LOUT, const WorkArrays& work, int& LT, std::string& RNAM,
            bool& KERR);

}  // namespace gas
