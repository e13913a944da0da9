// One run of the boundary-value solver on the flame's equations.
#pragma once

#include "bvp/solver.h"
#include "flame/mixture.h"
#include "flame/options.h"
#include "flame/solution.h"
#include "lu/band.h"
#include "records/output_file.h"

namespace flame {

enum class Grid { fixed, refined };

/// What the passes of a run share.
struct Solver {
    bvp::BVSOLV bvsolv;
    lu::BandMatrix ABAND{};  ///< Most of a run's memory, and costly to obtain anew.
};

/// Solves the equations that `options` select, starting from `solution` and leaving there what
/// was reached. Solutions are printed on `output` as the print level asks.
bvp::REPORT solvePass(Solver& solver, Mixture& mixture, const FLAMEOPTS& options, Grid grid,
                      Solution& solution, records::TextFile& output);

}  // namespace flame
