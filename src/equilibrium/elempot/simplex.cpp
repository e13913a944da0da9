// Multipliers, pricing, ratio test and exchange of the revised simplex method.
#include "equilibrium/elempot/simplex.h"

namespace equilibrium {

bool Simplex::solveMultipliers() {
    linear.reset(balances());
    for (int r = 0; r < balances(); ++r) {
        std::ranges::copy(coefficients.row(basic[r]), linear.AMAT.row(r).begin());
        linear.RHS[r] = costs[basic[r]];
    }
    if (!SJULES(linear)) return false;
    multipliers = linear.RHS;
    return true;
}

bool Simplex::solveRates(int entering) {
    loadBalances();
    addScaled(linear.RHS, -1.0, coefficients.row(entering));
    if (!SJULES(linear)) return false;
    rates = linear.RHS;
    return true;
}

void Simplex::loadBalances() {
    linear.reset(balances());
    for (int c = 0; c < balances(); ++c) {
        for (int r = 0; r < balances(); ++r) linear.AMAT(c, r) = coefficients(basic[r], c);
    }
}

int Simplex::price() const {
    int entering = none;
    double bestGain = 0;
    for (int j = 0; j < coefficients.rows(); ++j) {
        if (!mayEnter[j]) continue;
        const double gain = cancellingDot(coefficients.row(j), multipliers, -costs[j]);
        if (gain > bestGain) {
            bestGain = gain;
            entering = j;
        }
    }
    return entering;
}

Simplex::Leaving Simplex::ratioTest(int firstArtificial) const {
    Leaving leaving;
    for (int r = 0; r < balances(); ++r) {
        const double value = values[basic[r]];
        const bool headsForZero = value >= 0 ? rates[r] < 0 : rates[r] > 0;
        if (!headsForZero) continue;
        double ratio = -value / rates[r];
        if (std::abs(ratio - leaving.ratio) < TOLEQ * leaving.ratio) ratio = leaving.ratio;
        if (ratio < leaving.ratio || (ratio == leaving.ratio && basic[r] >= firstArtificial)) {
            leaving = {r, ratio};
        }
    }
    return leaving;
}

void Simplex::exchange(Leaving leaving, int entering) {
    values[basic[leaving.row]] = 0;
    mayEnter[basic[leaving.row]] = true;
    values[entering] = leaving.ratio;
    mayEnter[entering] = false;
    basic[leaving.row] = entering;
}

}  // namespace equilibrium
