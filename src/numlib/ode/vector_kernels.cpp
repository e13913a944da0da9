// The vectorised loops of an integration step.
#include "numlib/ode/vector_kernels.h"

#include "lu/kernels.h"
#include "records/floating_point.h"
#include "records/quad_sums.h"

namespace numlib {

CLONED_PER_INSTRUCTION_SET void combine(double a, std::span<const double> x, double b,
                                        std::span<const double> y, std::span<double> result) {
#pragma omp simd
    for (size_t i = 0; i < result.size(); ++i) result[i] = a * x[i] + b * y[i];
}

namespace {

using records::Quad;
using records::quadAt;

/// y += factor A x for four rows of A, whose rows have n elements. Each dot product is summed as
/// lu::DDOT sums it; four rows at a time share the loads of x.
[[gnu::always_inline]] inline void addFourRows(double factor, const double* A, const double* x,
                                               int n, double* y) {
    constexpr int lanes = 8;
    Quad low[4] = {};
    Quad high[4] = {};
    int j = 0;
    for (; j + lanes <= n; j += lanes) {
        const Quad xLow = quadAt(x + j);
        const Quad xHigh = quadAt(x + j + 4);
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) {
            low[r] += quadAt(A + r * n + j) * xLow;
            high[r] += quadAt(A + r * n + j + 4) * xHigh;
        }
    }
    Quad rest = {};
    for (; j < n; ++j) {
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r) rest[r] += A[r * n + j] * x[j];
    }
    Quad sums;
    records::sumLanesOfFourRows(low, high, sums);
    quadAt(y) += factor * (rest + sums);
}

}  // namespace

CLONED_PER_INSTRUCTION_SET void addProduct(double factor, std::span<const double> A,
                                           std::span<const double> x, std::span<double> y) {
    const int n = static_cast<int>(x.size());
    int i = 0;
    for (; i + 4 <= n; i += 4) addFourRows(factor, &A[i * n], x.data(), n, &y[i]);
    for (; i < n; ++i) y[i] += factor * lu::DDOT(n, &A[i * n], x.data());
}

}  // namespace numlib
