// The output files of a run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "records/output_file.h"
#include "run/command_line.h"

namespace run {

/// The file that takes the messages of the numerical library.
inline constexpr const char* printFileName = "OrvFile.txt";

/// Default-constructed, the files only collect their contents in memory.
struct RUNFILES {
    /// The name of the output file with this extension, such as ".TAU".
    std::string outputName(std::string_view extension) const {
        return BASENAME + std::string(extension);
    }

    /// "fort.3", which takes a few diagnostic lines and exists only once it has one.
    records::TextFile& log() { return logFile; }

    /// Writes out and closes every file; unlike the destructor, it reports a failure to do so.
    void close();

    std::string BASENAME;
    std::string SOOTFILE;   ///< The soot model's input file; empty when none is given.
    bool IRESTART = false;  ///< A flame starts from its restart file.

    records::TextFile STR;  ///< Echo of the input, and the final stream report.
    records::TextFile NEW;  ///< End states of tanks and engines, as an OMOUT section.
    records::TextFile RIS;  ///< The units' results.
    records::TextFile SEL;  ///< Selectivities.
    records::TextFile CON;  ///< Profile of every integration step, like the next four.
    records::TextFile prov;
    records::TextFile DTM;
    records::ByteFile BDT;
    records::TextFile RTM;
    records::ByteFile SDM;                 ///< The final stream table.
    std::optional<records::ByteFile> SNY;  ///< Raw sensitivities; there with SENS 1.
    std::optional<records::ByteFile> FLU;  ///< Reaction fluxes; there with any other SENS.
    /// "soot1.ris" to "soot5.ris", with a SOOT file. Without one they are "fort.75" to "fort.79",
    /// each created only if it is written to: the flame's sensitivity tables may go to the last.
    std::array<records::TextFile, 5> soot;
    records::TextFile logFile;
};

/// Creates the files that every run writes. Ends the run before touching any if one of the run's
/// output files would replace one of its input files.
RUNFILES ZLKR_OPEN_FILES(const CommandLine& command);

}  // namespace run
