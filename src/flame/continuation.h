// Carries the solution of one flame problem over to the next.
#pragma once

#include "flame/options.h"
#include "flame/solution.h"
#include "records/output_file.h"

namespace flame {

/// Widens the grid to a larger domain and imposes the flow rate. The options in turn adopt a
/// free flame's flow rate and anchor temperature and, without USTG, the temperature profile.
void RESTRT(Solution& solution, FLAMEOPTS& options);

/// Moves the solution to a grid of `JJRG` points, one more if a free flame's anchor falls
/// between them. Its temperatures become the given profile.
void PRREGD(Solution& solution, FLAMEOPTS& options, int ITHIRD, records::TextFile& output);

/// The solution on `points` points that share a weight equally. The share `PCAD` of that weight
/// is the variation of the temperature and of its slope, in the ratio `RGTC`; the rest is length.
Solution REGRID(const Solution& solution, int points, double PCAD, double RGTC);

/// The solution, interpolated linearly on another grid with the same ends.
Solution INTPL8(const Solution& solution, const std::vector<double>& grid);

}  // namespace flame
