// The steps of the revised simplex method, for both linear programs of the initialiser.
#pragma once

#include <span>
#include <vector>

#include "equilibrium/elempot/utilities.h"

namespace equilibrium {

/// Minimises the sum of cost x value over variables that must keep a set of linear balances.
struct Simplex {
    Matrix coefficients;         ///< (variable, balance).
    std::vector<double> costs;   ///< Of each variable.
    std::vector<double> values;  ///< Of each variable.
    std::vector<bool> mayEnter;  ///< False for the basic variables and for those ruled out.
    std::vector<int> basic;      ///< The basic variable of each balance.

    std::vector<double> multipliers;  ///< Of each balance, from `solveMultipliers`.
    std::vector<double> rates;        ///< Of each basic value per unit of the entering variable.
    LinearSystem linear;

    /// The basic variable that reaches zero first, and the entering variable's value then.
    struct Leaving {
        int row = none;
        double ratio = HUGE;
    };

    int balances() const { return static_cast<int>(basic.size()); }

    /// The solves return false when the basis is singular.
    [[nodiscard]] bool solveMultipliers();
    [[nodiscard]] bool solveRates(int entering);

    /// Sets `linear` to the balances over the basic variables, with a right-hand side of zeros.
    void loadBalances();

    /// The first of the variables that lower the cost fastest; `none` at the optimum.
    int price() const;

    /// Of equal ratios the first leaves, unless a later variable is `firstArtificial` or beyond.
    Leaving ratioTest(int firstArtificial) const;

    /// Swaps the two variables and sets their values; the other basic values are not touched.
    void exchange(Leaving leaving, int entering);
};

}  // namespace equilibrium
