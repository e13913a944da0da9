// Error weights and the weighted norm.
#include "numlib/solving/tolerances.h"

#include <algorithm>
#include <cmath>

#include "lu/kernels.h"
#include "records/floating_point.h"

namespace numlib {

CLONED_PER_INSTRUCTION_SET bool Tolerances::errorWeights(std::span<const double> x,
                                                         std::span<double> weights) const {
    long zeros = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        weights[i] = relative[i] * x[i] + absolute[i];
        zeros += weights[i] == 0;
    }
    if (zeros > 0) return false;
    for (double& weight : weights) weight = 1 / weight;
    return true;
}

CLONED_PER_INSTRUCTION_SET double weightedNorm(std::span<const double> weights,
                                               std::span<const double> errors) {
    constexpr double largestTerm = 1e150;
    const double sum = records::sumOf(static_cast<int>(weights.size()), [&](int i) {
        const double term = std::min(std::abs(weights[i] * errors[i]), largestTerm);
        return term * term;
    });
    return std::sqrt(sum / static_cast<double>(weights.size()));
}

}  // namespace numlib
