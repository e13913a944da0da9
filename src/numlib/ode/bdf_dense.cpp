// The dense Jacobian and iteration matrix of the stiff integrator.
#include "numlib/ode/bdf_dense.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numlib/ode/vector_kernels.h"

namespace numlib {

void OrvOdeBdfDenseDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                OdeSystem system) {
    initializeBdf(y0, t0, std::move(system), JacobianMode::numerical);
    ChangeDimensions(numVariables(), numVariables(), &jacobian_);
    ChangeDimensions(numVariables(), &fPerturbed_);
}

void OrvOdeBdfDenseDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                OdeSystem system, OdeJacobian jacobian) {
    initializeBdf(y0, t0, std::move(system), JacobianMode::analytical);
    ChangeDimensions(numVariables(), numVariables(), &jacobian_);
    analyticalJacobianFunction_ = std::move(jacobian);
}

void OrvOdeBdfDenseDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                OdeSystem system, const OrvMatrixDouble& J) {
    initializeBdf(y0, t0, std::move(system), JacobianMode::constant);
    jacobian_ = J;
}

/// The change of component i for its column of differences. It turns back at an upper bound.
double OrvOdeBdfDenseDouble::increment(int i, double smallestInTolerances) const {
    constexpr double tiny = 0x1p-63;
    const double y = yWork_.elements()[i];
    const double tolerance = std::abs(1 / weights_.elements()[i]);
    const double d = std::max({sqrtMachEpsDouble * std::max(std::abs(y), tolerance),
                               smallestInTolerances * tolerance, tiny});
    if (bounds_.upper.empty()) return std::min(d, 0.001 * (std::abs(y) + 1));
    return y + d > bounds_.upper[i] ? -d : d;
}

void OrvOdeBdfDenseDouble::Jacobian() {
    const int n = numVariables();
    // Increments this large keep the rounding errors of f out of G.
    const double noise =
        1000 * orvMachEpsDouble * ErrorControl(f_.elements()) * std::abs(step_.hUsed) * n;
    const Block<double> J = blockOf(jacobian_);
    for (int j = 0; j < n; ++j) {
        const double y = yWork_.elements()[j];
        const double d = increment(j, noise < 1e-10 ? 1 : noise);
        yWork_.elements()[j] = y + d;
        evaluateSystem(yWork_, step_.t, fPerturbed_);
        yWork_.elements()[j] = y;

        const double reciprocal = 1 / d;
        const std::span<const double> perturbed = fPerturbed_.elements();
        const std::span<const double> f = f_.elements();
        for (int i = 0; i < n; ++i) J(i, j) = (perturbed[i] - f[i]) * reciprocal;
    }
    statistics_.numSystemEvaluationsForJacobian += n;
}

void OrvOdeBdfDenseDouble::BuildOrvMatrixG(double hl0) {
    factoredG_ = jacobian_;
    ScaleAndAddIdentity(-hl0, &factoredG_);
}

void OrvOdeBdfDenseDouble::addJacobianProduct(double factor, std::span<const double> x,
                                              std::span<double> y) {
    addProduct(factor, jacobian_.elements(), x, y);
}

}  // namespace numlib
