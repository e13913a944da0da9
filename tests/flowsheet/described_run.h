// A run in memory on the inert scheme, read from the text of a DAT file.
#pragma once

#include "flowsheet/dat/dat_reader.h"
#include "support/inert_scheme.h"

/// The species of the inert scheme.
enum Species { CH4, O2, N2, H2O, NO, AR, THIRD, OH };

struct DescribedRun : run::Run {
    /// Two lines that make the flowsheet complete stand before `dat`.
    explicit DescribedRun(std::string_view dat) : Run(kinetics::KINDATA(support::inertScheme())) {
        flowsheet::RARE("STREA 99 AR 1 SEQUE MIXER 99\nEQUIP MIXER 99\n" + std::string(dat), *this);
    }
};
