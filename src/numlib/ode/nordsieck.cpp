// Operations on the Nordsieck array.
#include "numlib/ode/nordsieck.h"

#include <algorithm>

#include "numlib/ode/vector_kernels.h"
#include "records/floating_point.h"
#include "records/vector_length.h"

namespace numlib {

void NordsieckArray::reset(int numVariables, int maxOrder) {
    size_ = numVariables;
    stride_ = records::paddedSize(size_);
    Delete(&solution_);
    ChangeDimensions(static_cast<int>(stride_) * (maxOrder + 3), &block_);
    if (numVariables > 0) solution_.UseSubVectorAsVector(numVariables, 1, block_);
}

void NordsieckArray::copyColumns(const NordsieckArray& source, int last) {
    std::copy_n(source.block_.GetHandle(), (last + 1) * stride_, column(0));
}

void NordsieckArray::rescale(int order, double ratio) {
    double power = 1;
    for (int j = 1; j <= order; ++j) {
        power *= ratio;
        OrvArrayProduct(static_cast<int>(size_), power, column(j));
    }
}

// Multiplication by Pascal's triangle, as repeated additions.
CLONED_PER_INSTRUCTION_SET void NordsieckArray::predict(int order) {
    for (int j = 0; j < order; ++j) {
        for (int k = order; k > j; --k) {
            double* lower = column(k - 1);
            const double* higher = column(k);
#pragma omp simd
            for (size_t i = 0; i < stride_; ++i) lower[i] += higher[i];
        }
    }
}

CLONED_PER_INSTRUCTION_SET void NordsieckArray::estimateColumn(int j,
                                                               const NordsieckArray& before) {
    const double* now = column(j - 1);
    const double* then = before[j - 1].data();
    double* estimate = column(j);
    const double factor = 1.0 / j;
#pragma omp simd
    for (size_t i = 0; i < stride_; ++i) estimate[i] = factor * (now[i] - then[i]);
}

void NordsieckArray::evaluate(int order, double steps, std::span<double> y) const {
    std::ranges::copy((*this)[order], y.begin());
    for (int j = order - 1; j >= 0; --j) combine(steps, y, 1, (*this)[j], y);
}

}  // namespace numlib
