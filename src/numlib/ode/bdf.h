// The integrator for stiff systems, less the storage of its Jacobian: backward differentiation
// formulas with a modified Newton corrector on G = I - h l_0 J.
#pragma once

#include "numlib/ode/ode.h"

namespace numlib {

class OrvOdeBdfDouble : public OrvOdeDouble {
protected:
    enum class JacobianMode { constant, analytical, numerical };

    void initializeBdf(const OrvVectorDouble& y0, double t0, OdeSystem system, JacobianMode mode);

    // For Jacobians by forward differences at `yWork_`, from `f_`

    /// The smallest perturbation, in units of the tolerance, that keeps the rounding errors of f
    /// out of G.
    double perturbationFloor() const;
    /// The perturbation of component i, from the magnitudes of y(i) and of its tolerance
    /// rel y(i) + abs, whatever their signs: sqrt(eps) times the larger, at least `floor` times the
    /// tolerance's and 2^-63. An upper bound turns it back when `turnAtUpperBound` is set and
    /// bounds exist; otherwise it is at most 0.001 (|y(i)| + 1).
    double increment(int i, double floor, bool turnAtUpperBound) const;

    // What a form of storage supplies

    /// J at `yWork_`: by differences from `f_`, or from the user's function.
    virtual void Jacobian() = 0;
    virtual void AnalyticalJacobian() = 0;
    /// G = I - hl0 J
    virtual void BuildOrvMatrixG(double hl0) = 0;
    /// `delta_` = G^-1 `delta_`
    virtual void SolveLinearSystem() = 0;
    /// y += factor J x
    virtual void addJacobianProduct(double factor, std::span<const double> x,
                                    std::span<double> y) = 0;
    /// The size of a change of h y' that judges the Jacobian after a slow corrector.
    virtual double deviationNorm(std::span<const double> v) const;

private:
    bool FindCorrection() override;
    void WhatToDoInCaseOfConvergenceFailure() override;
    void ConvergenceRate() override;
    void resetMethod() override { newton_ = {}; }

    void refreshIterationMatrix();
    void newtonIteration();
    void discourageOrder(int order, double penalty);
    unsigned jacobianAge() const { return statistics_.numSteps - newton_.stepOfLastJacobian; }
    unsigned maxJacobianAge() const;
    /// Asks for a new Jacobian unless the present one is recent or constant; returns whether it
    /// did.
    bool renewAgedJacobian();

    struct NewtonState {
        bool jacobianIsDue = true;
        unsigned stepOfLastJacobian = 0;
        int slowConvergenceCount = 0;
        int convergenceFailureCount = 0;  ///< not counting those of the first steps
    };

    JacobianMode jacobianMode_ = JacobianMode::numerical;
    NewtonState newton_;
};

}  // namespace numlib
