// The coefficients and limits that make the multistep integrator a BDF or an Adams method.
#pragma once

#include <array>

namespace numlib {

struct MethodTables {
    static constexpr int minOrder = 1;
    static constexpr int highestOrder = 12;
    using PerOrder = std::array<double, highestOrder + 1>;

    int maxOrder = minOrder;
    int maxIterations = 0;  ///< of the corrector

    /// [q][j] is l_j(q): a correction e of h y' changes column j by l_j(q) e, so l_1(q) = 1.
    std::array<PerOrder, highestOrder + 1> methodCoefficients{};
    /// The local error at order q is errorConstants[q] times Nordsieck column q + 1.
    PerOrder errorConstants{};

    /// Weighs the step size that each order promises. A change of order has its bias taken off.
    PerOrder orderPreference{};
    double orderDownBias = 0;
    double orderUpBias = 0;
};

/// Backward differentiation formulas of orders 1 to 5.
MethodTables SetBdfCoefficients();

/// Implicit Adams formulas of orders 1 to 12.
MethodTables SetAdamsCoefficients();

}  // namespace numlib
