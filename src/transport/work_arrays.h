// The transport library's work arrays: the fits packed for evaluation, and room to work in.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "transport/cubic_fit.h"
#include "transport/fits.h"
#include "transport/multicomponent_system.h"

namespace transport {

/// Owned by the caller and passed to every MC routine, which may overwrite all but the tables.
struct WorkArrays {
    Fits fits;
    CubicTable conductivity;      ///< ln lambda of each gas.
    CubicTable inverseDiffusion;  ///< -ln D at one atmosphere of each pair.

    std::vector<double> moleFractions;  ///< Per gas.
    std::vector<double> perGas;
    std::vector<double> perPair;
    std::optional<MulticomponentSystem> multicomponent;  ///< Set up when first needed.

    /// The gases' part of `X`, at least the trace fraction: the iterates of a solver hold zero and
    /// slightly negative fractions.
    std::span<const double> positiveFractions(std::span<const double> X);
};

/// Packs the fits for the MC routines.
WorkArrays COMPACT(Fits fits);

}  // namespace transport
