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
///
/// An integrated reactor advances S over each step of its integrator by a backward
/// differentiation formula through the values of S at the last few steps. Its order must match
/// the integrator's: a first-order formula on the integrator's steps, which are far longer than
/// a first-order formula could follow, makes S half as large again through an ignition.
class Sensitivities {
public:
    /// Starts from S = 0 at the independent variable `start`, and begins the .SNY file.
    explicit Sensitivities(Model& model, double start = 0);

    /// Advances to the integration step that has reached `y` at `TIND`, and records the result.
    void PFRSENS(double TIND, std::span<double> y);

    /// Solves for a tank at its steady state, and records the result with `stamp` for a time.
    void CSTRSENS(double stamp);

private:
    /// One step of the formula with the weights `past_.weights` of the derivative, which ends at
    /// (t, y), where it leaves the model refreshed. No weights give the steady state.
    void advance(double t, std::span<double> y);
    void differentiateByProduction(double t, Values y);
    void formRightHandSides();
    void measureVariables(Values y);
    void invertIterationMatrix(double t, std::span<double> y);
    void write(double time, Values y);

    /// The values of S at the latest steps, newest first, and the weights with which the next
    /// step differentiates them.
    struct History {
        /// Chooses the order and the weights for a step to `t`; the first weight is that of the
        /// new value.
        void weigh(double t);
        /// Keeps `S` as the value at the newest step, `t`.
        void keep(double t, const std::vector<double>& S);

        std::size_t capacity = 0;
        std::vector<double> times;
        std::vector<std::vector<double>> values;
        std::vector<double> weights;
    };

    Model& model_;
    run::Run& run_;
    const int n_;
    std::vector<int> IVAR_;  ///< The variables that are written.

    std::vector<double> SMAT_;  ///< Variables by reactions.
    History past_;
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
