// Runs the units in the order of the sequence, repeating each recycle loop until it converges.
#pragma once

#include <span>

#include "run/run.h"

namespace flowsheet {

/// The convergence test of a recycle loop: the largest relative change 2 |a - b| / |a + b| of
/// any value of a tear stream since it was `WOLD`. Absolute changes up to 1e-10 do not count.
double UPDSTR(const run::Stream& WOLD, const run::Stream& now);

class SequenceWalk {
public:
    explicit SequenceWalk(run::Run& run) : run_(run) {}

    /// Runs every entry, unless a unit ends the run first.
    void walk();

    bool everyLoopConverged() const { return everyLoopConverged_; }

private:
    using Entries = std::span<const run::SequenceEntry>;

    void runLoop(Entries loop);
    /// Runs the entries of a loop once; returns the largest change of a tear stream.
    double runPass(Entries loop);
    void runUnit(const run::SequenceEntry& entry);

    run::Run& run_;
    int NLOOP = 0;  ///< Loops started so far.
    bool everyLoopConverged_ = true;
};

}  // namespace flowsheet
