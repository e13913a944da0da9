// The two loops that every step runs several times.
#include "ode/weights.h"

#include <cmath>

#include "lu/kernels.h"
#include "records/floating_point.h"

namespace ode {

void EWSET(Values RTOL, Values ATOL, Values y, std::span<double> weights) {
    for (std::size_t i = 0; i < y.size(); ++i) weights[i] = RTOL[i] * std::abs(y[i]) + ATOL[i];
}

CLONED_PER_INSTRUCTION_SET
double VNORM(Values v, Values w) {
    const int n = static_cast<int>(v.size());
    const auto square = [v, w](int i) { return (v[i] * w[i]) * (v[i] * w[i]); };
    return std::sqrt(records::sumOf(n, square) / n);
}

}  // namespace ode
