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

CLONED_PER_INSTRUCTION_SET void addProduct(double factor, std::span<const double> A,
                                           std::span<const double> x, std::span<double> y) {
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; ++i) y[i] += factor * lu::DDOT(n, &A[i * n], x.data());
}

}  // namespace numlib
