// Least squares by modified Gram-Schmidt: the powers of ln T are too nearly dependent for the
// normal equations.
#include "transport/cubic_fit.h"

#include <cmath>

#include "lu/kernels.h"
#include "records/floating_point.h"
#include "records/vector_math.h"

namespace transport {
namespace {

/// Takes out of `values` its component along the unit vector `direction`, and returns that.
double removeComponent(const CubicFitter::Samples& direction, CubicFitter::Samples& values) {
    const double component = lu::DDOT(CubicFitter::sampleCount, direction.data(), values.data());
    lu::DAXPY(CubicFitter::sampleCount, -component, direction.data(), values.data());
    return component;
}

}  // namespace

CubicFitter::CubicFitter(double lowest, double highest) {
    for (int i = 0; i < sampleCount; ++i) {
        temperatures_[i] = lowest + (highest - lowest) * i / (sampleCount - 1);
    }
    for (int power = 0; power < std::ssize(q_); ++power) {
        Samples& column = q_[power];
        for (int i = 0; i < sampleCount; ++i)
            column[i] = std::pow(std::log(temperatures_[i]), power);
        for (int p = 0; p < power; ++p) r_[power][p] = removeComponent(q_[p], column);
        r_[power][power] = std::sqrt(lu::DDOT(sampleCount, column.data(), column.data()));
        lu::DSCAL(sampleCount, 1 / r_[power][power], column.data());
    }
}

Cubic CubicFitter::fit(Samples values) const {
    Cubic c;
    for (int p = 0; p < std::ssize(c); ++p) c[p] = removeComponent(q_[p], values);
    for (int p = std::ssize(c) - 1; p >= 0; --p) {
        c[p] /= r_[p][p];
        for (int i = 0; i < p; ++i) c[i] -= c[p] * r_[p][i];
    }
    return c;
}

void CubicTable::append(const Cubic& cubic) {
    for (std::size_t p = 0; p < cubic.size(); ++p) coefficients_[p].push_back(cubic[p]);
}

CLONED_PER_INSTRUCTION_SET
void CubicTable::exponentials(double lnT, std::span<double> values) const {
    const auto& [c0, c1, c2, c3] = coefficients_;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = evaluate({c0[i], c1[i], c2[i], c3[i]}, lnT);
    }
    records::exponentiate(values);
}

}  // namespace transport
