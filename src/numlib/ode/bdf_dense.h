// The stiff integrator with a dense Jacobian and the Gauss factorization.
#pragma once

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/gauss.h"
#include "numlib/ode/bdf.h"

namespace numlib {

/// Stores df/dy at (y, t) in the n x n matrix `J`, row i holding the derivatives of f(i).
using OdeJacobian = std::function<void(OrvVectorDouble& y, double t, OrvMatrixDouble& J)>;

/// Steps allocate no memory.
class OrvOdeBdfDenseDouble final : public OrvOdeBdfDouble {
public:
    /// With the Jacobian by forward differences, from a function, or constant.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OdeJacobian jacobian);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              const OrvMatrixDouble& J);

private:
    void Jacobian() override;
    void AnalyticalJacobian() override { analyticalJacobianFunction_(yWork_, step_.t, jacobian_); }
    void BuildOrvMatrixG(double hl0) override;
    void SolveLinearSystem() override { Solve(&factoredG_, &delta_); }
    void addJacobianProduct(double factor, std::span<const double> x, std::span<double> y) override;

    OrvMatrixDouble jacobian_;
    OrvFactoredDoubleGauss factoredG_;
    OdeJacobian analyticalJacobianFunction_;
    OrvVectorDouble fPerturbed_;
};

}  // namespace numlib
