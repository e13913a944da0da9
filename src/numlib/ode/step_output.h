// Where the solution goes after every accepted step: nowhere, to a function or to a text file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "numlib/containers/real_vector.h"
#include "records/output_file.h"

namespace numlib {

/// Gets the new solution, which it may adjust, and its time.
using StepCallback = std::function<void(OrvVectorDouble& y, double t)>;

/// A new destination replaces the previous one.
class StepOutput {
public:
    void toCallback(StepCallback callback);
    /// Writes the title and the column heads for `components`, which count from 1.
    void toFile(const std::string& fileName, std::vector<int> components, const std::string& title);
    void close();

    void write(OrvVectorDouble& y, double t);
    /// Lets the file be read while the integration pauses.
    void flush();

private:
    StepCallback callback_;
    std::optional<records::TextFile> file_;
    std::vector<int> components_;
};

}  // namespace numlib
