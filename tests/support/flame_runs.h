// Whole flame runs of the solver in the working directory.
#pragma once

#include <string_view>

namespace support {

/// Writes "premix.inp" with these keywords, and "tran.dat" and "case.dat" from the shared data.
void prepareFlame(std::string_view keywords);

/// The last solution that "premix.out" shows.
struct PrintedFlame {
    int points = 0;
    double speed = 0;  ///< At the inlet, cm/s.
    double outletTemperature = 0;
};

PrintedFlame readPrintedFlame();

}  // namespace support
