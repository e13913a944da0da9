// Derivatives of a reactor's state by a multiplier on each reaction's rate, at multiplier 1.
#pragma once

#include <span>
#include <vector>

#include "kinetics/rates.h"
#include "lu/padded_matrix.h"
#include "reactors/model.h"

namespace reactors {

/// The sensitivities S of a model. With J the Jacobian of its equations and FA their derivative
/// by the multipliers, dS/dt = J S + FA. All matrices are stored by columns.
class Sensitivities {
public:
    /// Starts from S = 0 at the independent variable `start`, and begins the .SNY file.
    explicit Sensitivities(Model& model, double start = 0);

    /// Advances to the integration step that has reached `y` at `TIND`, and records the result.
    void PFRSENS(double TIND, std::span<double> y);

    /// Solves for a tank at its steady state, and records the result with `stamp` for a time.
    void CSTRSENS(double stamp);

private:
    /// One implicit Euler step that ends at (t, y), where it leaves the model refreshed. An
    /// `inverseStep` of 0 gives the steady state.
    void advance(double t, std::span<double> y, double inverseStep);
    void differentiateByProduction(double t, Values y);
    void formRightHandSides(double inverseStep);
    void measureVariables(Values y);
    void invertIterationMatrix(double t, std::span<double> y, double inverseStep);
    void write(double time, Values y);

    Model& model_;
    run::Run& run_;
    const int n_;
    double TPREV_;           ///< Where `SMAT_` holds.
    std::vector<int> IVAR_;  ///< The variables that are written.

    std::vector<double> SMAT_;  ///< Variables by reactions.
    std::vector<double> rightHandSides_;
    std::vector<double> byProduction_;  ///< Derivative of the equations by `WDOT`.
    std::vector<double> factors_;       ///< Of the iteration matrix.
    lu::PaddedMatrix transposedInverse_;
    std::vector<int> pivots_;
    std::vector<double> sizes_;  ///< Of the variables, for their increments.
    std::vector<double> F0_, record_;
    std::vector<kinetics::Contribution> contributions_;
};

}  // namespace reactors
