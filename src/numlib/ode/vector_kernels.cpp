// The vectorised loops of an integration step.
#include "numlib/ode/vector_kernels.h"

#include "records/floating_point.h"

namespace numlib {

CLONED_PER_INSTRUCTION_SET void combine(double a, std::span<const double> x, double b,
                                        std::span<const double> y, std::span<double> result) {
#pragma omp simd
    for (size_t i = 0; i < result.size(); ++i) result[i] = a * x[i] + b * y[i];
}

CLONED_PER_INSTRUCTION_SET void addProduct(double factor, std::span<const double> A,
                                           std::span<const double> x, std::span<double> y) {
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
#pragma omp simd reduction(+ : sum)
        for (size_t j = 0; j < n; ++j) sum += A[i * n + j] * x[j];
        y[i] += factor * sum;
    }
}

}  // namespace numlib
