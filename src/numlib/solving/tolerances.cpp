// Error weights and the weighted norm.
#include "numlib/solving/tolerances.h"

#include <algorithm>
#include <cmath>

#include "records/floating_point.h"
#include "records/quad_sums.h"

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

/// The terms go in eight lanes and then the rest one by one, and add up as in records::sumOf.
/// The lanes are spelt out in vectors: the cut at the largest term kept the compiler from it.
CLONED_PER_INSTRUCTION_SET double weightedNorm(std::span<const double> weights,
                                               std::span<const double> errors) {
    using records::Quad;
    using records::quadAt;
    constexpr double largestTerm = 1e150;
    const int n = static_cast<int>(weights.size());
    // min(|w e|, largestTerm), which stays NaN for NaN as std::min does.
    const auto cut = [](Quad product, Quad& term) {
        const Quad magnitude = product < 0 ? -product : product;
        term = largestTerm < magnitude ? Quad{} + largestTerm : magnitude;
    };
    Quad low = {};
    Quad high = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Quad term;
        cut(quadAt(&weights[i]) * quadAt(&errors[i]), term);
        low += term * term;
        cut(quadAt(&weights[i + 4]) * quadAt(&errors[i + 4]), term);
        high += term * term;
    }
    // The rest adds rounded squares: the norm has always been summed so here, and a fused
    // multiply-add would change its last bits.
    double rest = 0;
    for (; i < n; ++i) {
        const double term = std::min(std::abs(weights[i] * errors[i]), largestTerm);
        const volatile double square = term * term;
        rest += square;
    }
    const Quad lanes = low + high;  // (s0 + s4, s1 + s5, s2 + s6, s3 + s7)
    const double sum = rest + ((lanes[0] + lanes[2]) + (lanes[1] + lanes[3]));
    return std::sqrt(sum / static_cast<double>(n));
}

}  // namespace numlib
