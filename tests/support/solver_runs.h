// Whole runs of the solver in the working directory, and the streams that they leave behind.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "support/programs.h"

namespace support {

struct StreamResult {
    double massFlow = 0;     ///< kg/s
    double temperature = 0;  ///< K; like the pressure, 0 for a stream without flow.
    double pressure = 0;     ///< atm
    std::map<std::string, double> massFractions;
    std::map<std::string, double> moleFractions;
};

struct SolverRun : ProgramRun {
    /// By stream number, read from case.SDM and case.STR; empty if the sequence did not finish.
    std::map<int, StreamResult> streams;
};

/// Writes `dat` to "case.dat" and runs zelkor on it; the output files are named "case.*".
SolverRun runSolver(const std::string& schemeFile, std::string_view dat,
                    std::string_view moreArguments = {});

/// The text of a run description of the shared data, such as "recycle.dat".
std::string sharedCase(std::string_view name);

}  // namespace support
