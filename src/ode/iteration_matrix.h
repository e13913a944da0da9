// The matrix P = I - h l J of the chord iteration: full, banded or diagonal.
#pragma once

#include <span>
#include <vector>

#include "lu/band.h"
#include "ode/problem.h"

namespace ode {

/// The predicted state at which the Jacobian J is wanted.
struct Prediction {
    double t = 0;
    double h = 0;
    double l = 0;  ///< The method's coefficient of h f in the corrector equation.
    Values y;
    Values hydot;  ///< h times the predicted derivative.
    Values f;      ///< The right-hand side at (t, y).
    Values EWT;    ///< Reciprocal error weights.
};

class IterationMatrix {
public:
    struct Shape {
        bool operator==(const Shape&) const = default;

        Iteration kind = Iteration::functional;
        int n = 0;
        int ML = 0;  ///< 0 unless the kind is banded.
        int MU = 0;
        bool savesJacobian = false;
    };

    IterationMatrix() = default;
    explicit IterationMatrix(const Shape& shape);

    const Shape& shape() const { return shape_; }
    bool hasSavedJacobian() const { return !savedJacobian_.empty(); }

    /// How often build() calls the right-hand side.
    int evaluationsPerBuild() const;

    /// Evaluates J, forms P and factors it. Returns false if P is singular.
    [[nodiscard]] bool build(const Problem& problem, const Prediction& at);

    /// The same from the saved J, for another product `hl` of h and l.
    [[nodiscard]] bool rebuild(double hl);

    /// Overwrites `x` with the solution of P z = x. A diagonal P is first brought up to the present
    /// `hl`; returns false if that makes it singular.
    [[nodiscard]] bool solve(double hl, std::span<double> x);

private:
    int storedRows() const;
    lu::MatrixView stored();
    lu::MatrixView elements();

    void askForJacobian(const Problem& problem, const Prediction& at);
    void differenceJacobian(const Problem& problem, const Prediction& at);
    bool factor(double hl);
    bool buildDiagonal(const Problem& problem, const Prediction& at);
    bool updateDiagonal(double hl);

    Shape shape_;
    std::vector<double> full_;
    std::vector<int> pivots_;  ///< Of the full matrix.
    lu::BandMatrix band_;
    std::vector<double> inverseDiagonal_;
    double diagonalHl_ = 0;  ///< The h l that the diagonal stands for.
    std::vector<double> savedJacobian_;
    std::vector<double> probe_;            ///< A perturbed state,
    std::vector<double> probeDerivative_;  ///< and the right-hand side there.
    std::vector<double> increments_;       ///< Of the columns, when they come from one call.
};

}  // namespace ode
