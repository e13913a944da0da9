// The vectorised loops of an integration step.
#include "numlib/ode/vector_kernels.h"

#include "lu/kernels.h"
#include "records/floating_point.h"

namespace numlib {

CLONED_PER_INSTRUCTION_SET void combine(double a, std::span<const double> x, double b,
                                        std::span<const double> y, std::span<double> result) {
#pragma omp simd
    for (size_t i = 0; i < result.size(); ++i) result[i] = a * x[i] + b * y[i];
}

namespace {

using Quad = double __attribute__((vector_size(4 * sizeof(double))));
/// The same at any address of a double.
using LooseQuad = double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double))));

[[gnu::always_inline]] inline const LooseQuad& quadAt(const double* values) {
    return *reinterpret_cast<const LooseQuad*>(values);
}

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
    Quad t[4];  // (s0 + s4, s1 + s5, s2 + s6, s3 + s7) of each row
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) t[r] = low[r] + high[r];
    // ((s0 + s4) + (s2 + s6)) and ((s1 + s5) + (s3 + s7)) of two rows each, then their sums.
    const Quad halves01 = __builtin_shufflevector(t[0], t[1], 0, 1, 4, 5) +
                          __builtin_shufflevector(t[0], t[1], 2, 3, 6, 7);
    const Quad halves23 = __builtin_shufflevector(t[2], t[3], 0, 1, 4, 5) +
                          __builtin_shufflevector(t[2], t[3], 2, 3, 6, 7);
    const Quad sums = __builtin_shufflevector(halves01, halves23, 0, 2, 4, 6) +
                      __builtin_shufflevector(halves01, halves23, 1, 3, 5, 7);
    *reinterpret_cast<LooseQuad*>(y) += factor * (rest + sums);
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
