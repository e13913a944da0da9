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
    increments_.resize(numVariables());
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

void OrvOdeBdfDenseDouble::Jacobian() {
    const int n = numVariables();
    const double floor = perturbationFloor();
    const Block<double> J = blockOf(jacobian_);
    const auto takeColumn = [&](int j, double d, std::span<const double> perturbed) {
        const double reciprocal = 1 / d;
        const std::span<const double> f = f_.elements();
        for (int i = 0; i < n; ++i) J(i, j) = (perturbed[i] - f[i]) * reciprocal;
    };
    if (perturbedSystem_) {
        // An evaluation leaves y as it was, so the increments do not depend on the order.
        for (int j = 0; j < n; ++j) increments_[j] = increment(j, floor, true);
        perturbedSystem_(yWork_.elements(), step_.t, increments_,
                         [&](int j, std::span<const double> perturbed) {
                             takeColumn(j, increments_[j], perturbed);
                         });
        statistics_.numSystemEvaluations += n;
    } else {
        for (int j = 0; j < n; ++j) {
            const double y = yWork_.elements()[j];
            const double d = increment(j, floor, true);
            yWork_.elements()[j] = y + d;
            evaluateSystem(yWork_, step_.t, fPerturbed_);
            yWork_.elements()[j] = y;
            takeColumn(j, d, fPerturbed_.elements());
        }
    }
    statistics_.numSystemEvaluationsForJacobian += n;
}

void OrvOdeBdfDenseDouble::BuildOrvMatrixG(double hl0) {
    const int n = jacobian_.numRows();
    if (jacobian_.numColumns() != n) {  // ScaleAndAddIdentity reports it
        factoredG_ = jacobian_;
        ScaleAndAddIdentity(-hl0, &factoredG_);
        return;
    }
    // What ScaleAndAddIdentity makes of a copy of J, in one pass over it.
    factoredG_.reshape(n, n);
    const Block<double> G = factoredG_.elementsToWrite();
    const Block<double> J = blockOf(jacobian_);
    const double c = -hl0;
    for (int i = 0; i < n; ++i) {
        const std::span<const double> from = J.row(i);
        const std::span<double> to = G.row(i);
        for (int j = 0; j < n; ++j) to[j] = c * from[j];
        to[i] += 1;
    }
}

void OrvOdeBdfDenseDouble::addJacobianProduct(double factor, std::span<const double> x,
                                              std::span<double> y) {
    addProduct(factor, jacobian_.elements(), x, y);
}

}  // namespace numlib
