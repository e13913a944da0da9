// Everything that one run of the solver consists of.
#pragma once

#include <string_view>

#include "kinetics/kindata.h"
#include "kinetics/reacstate.h"
#include "run/console.h"
#include "run/files.h"
#include "run/options.h"
#include "run/streams.h"
#include "run/units.h"

namespace run {

struct Run {
    /// A run on `kineticScheme` with the default options and an empty flowsheet.
    explicit Run(kinetics::KINDATA kineticScheme, RUNFILES runFiles = {});
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    /// The slot of stream `number` in `streams.W`. A new number is appended as an empty stream.
    int INDEXSTREAM(int number);
    Stream& stream(int number) { return streams.W[INDEXSTREAM(number)]; }

    /// Writes `message` to the log file and the console, and ends the run as a failure.
    [[noreturn]] void failWithLog(std::string_view message);

    const kinetics::KINDATA scheme;
    kinetics::REACSTATE state;
    STREAMTAB streams;
    UNITPAR units;
    FLOWSEQ sequence;
    INPUTOPTS options;
    RUNFLAGS flags;
    SOOTOPT soot;
    EQMODE equilibriumMode;
    RUNHEADER header;
    RUNFILES files;
};

}  // namespace run
