// The flux analyses of one unit, in the .RIS and .FLU files.
#pragma once

#include "run/run.h"

namespace run {

class FluxOutput {
public:
    FluxOutput(Run& run, ReactorType type) : run_(run), type_(type) {}

    /// Analyses the run's reacting state, whose rates must be current, for the recorded species.
    /// The report goes to the .RIS file and, with SENS 2, every term to the .FLU file, labelled
    /// with the time or position `FLUXX`.
    void write(double FLUXX);

private:
    Run& run_;
    ReactorType type_;
    bool headerWritten_ = false;
};

}  // namespace run
