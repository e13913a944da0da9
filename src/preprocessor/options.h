// The command line of the pre-processor.
#pragma once

#include <span>
#include <string>

namespace preprocessor {

struct Options {
    std::string workFile;
    bool fromDump = false;            ///< "1": apply the edited doubles list to the last run.
    bool searchRepeats = true;        ///< Off with "n".
    bool interchangeFormats = false;  ///< "k"
};

/// "[-OPTIONS] TEXTFILE", without the program's name.
Options parseCommandLine(std::span<const std::string> arguments);

}  // namespace preprocessor
