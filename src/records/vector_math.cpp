// Vector loops over the math library's functions.
#include "records/vector_math.h"

#include "records/floating_point.h"

namespace records {

CLONED_PER_INSTRUCTION_SET
void exponentiate(std::span<double> values) {
#pragma omp simd
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = exp(values[i]);
}

CLONED_PER_INSTRUCTION_SET
void takeLogarithms(std::span<double> values) {
#pragma omp simd
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = log(values[i]);
}

}  // namespace records
