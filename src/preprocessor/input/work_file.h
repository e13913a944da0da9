// The work file, which names everything that one run reads and writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "preprocessor/console.h"

namespace preprocessor {

struct WorkFile {
    std::string title;
    double TREF = 0;         ///< Temperature of the report's reverse rate parameters, K.
    double extraOutput = 0;  ///< Anything but 0 asks for the exports and keeps the doubles files.
    std::string thermoFile;
    std::vector<std::string> kineticFiles;

    bool wantsExtraOutput() const { return extraOutput != 0; }

    /// The title up to its first blank, followed by `ending`.
    std::string outputName(std::string_view ending) const {
        return title.substr(0, title.find(' ')).append(ending);
    }
};

WorkFile RDWORK(const std::string& path, Console& console);

}  // namespace preprocessor
