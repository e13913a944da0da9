// Packing of the fits for evaluation.
#include "transport/work_arrays.h"

#include <algorithm>
#include <utility>

namespace transport {

std::span<const double> WorkArrays::positiveFractions(std::span<const double> X) {
    for (std::size_t i = 0; i < moleFractions.size(); ++i) {
        moleFractions[i] = std::max(X[fits.gases[i].slot], 0.0) + traceFraction;
    }
    return moleFractions;
}

WorkArrays COMPACT(Fits fits) {
    WorkArrays work;
    for (const Gas& gas : fits.gases) work.conductivity.append(gas.conductivity);
    for (const Cubic& c : fits.diffusion)
        work.inverseDiffusion.append({-c[0], -c[1], -c[2], -c[3]});
    work.moleFractions.resize(fits.gases.size());
    work.perGas.resize(fits.gases.size());
    work.perPair.resize(fits.diffusion.size());
    work.fits = std::move(fits);
    return work;
}

}  // namespace transport
