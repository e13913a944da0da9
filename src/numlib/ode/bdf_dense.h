// The stiff integrator with a dense Jacobian and the Gauss factorization.
#pragma once

#include <span>
#include <vector>

#include "numlib/containers/dense_matrix.h"
#include "numlib/factored/gauss.h"
#include "numlib/ode/bdf.h"

namespace numlib {

/// Stores df/dy at (y, t) in the n x n matrix `J`, row i holding the derivatives of f(i).
using OdeJacobian = std::function<void(OrvVectorDouble& y, double t, OrvMatrixDouble& J)>;

/// Takes f(y + d(j) e(j)), the system at y with component j moved by its increment.
using OdeColumnSink = std::function<void(int j, std::span<const double> f)>;

/// Evaluates the system at y + d(j) e(j) for every j and hands each result to the sink, once per j,
/// in any order. Each must be what the system itself gives at that state, bit for bit, so that the
/// Jacobian by differences comes out as from the system alone, only faster.
using OdePerturbedSystem = std::function<void(std::span<const double> y, double t,
                                              std::span<const double> d, const OdeColumnSink&)>;

/// Steps allocate no memory.
class OrvOdeBdfDenseDouble final : public OrvOdeBdfDouble {
public:
    /// With the Jacobian by forward differences, from a function, or constant.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OdeJacobian jacobian);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              const OrvMatrixDouble& J);

    /// Lets the Jacobian by forward differences take its columns from `perturbed`, which counts
    /// as one evaluation of the system per column.
    void SetPerturbedSystem(OdePerturbedSystem perturbed) {
        perturbedSystem_ = std::move(perturbed);
    }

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
    OdePerturbedSystem perturbedSystem_;
    std::vector<double> increments_;
};

}  // namespace numlib
