// The unchecked, vectorised loops of an integration step.
#pragma once

#include <span>

namespace numlib {

/// result = a x + b y; the result may be x or y.
void combine(double a, std::span<const double> x, double b, std::span<const double> y,
             std::span<double> result);

/// y += factor A x for the square matrix A, stored by rows.
void addProduct(double factor, std::span<const double> A, std::span<const double> x,
                std::span<double> y);

}  // namespace numlib
