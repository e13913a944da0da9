// Equilibria through the driver, judged by the scheme's own atoms and polynomials.
#include <gtest/gtest.h>

#include <cmath>

#include "feeds.h"
#include "kinetics/thermodynamics.h"

namespace equilibrium {
namespace {

/// ln x + g/RT of every species present, which at equilibrium is the sum of the potentials of its
/// atoms. The Gibbs functions come from the kinetics' polynomials restated with the equilibrium's
/// own gas constants, so that a residual shows the solver's error and not theirs.
class Potentials {
public:
    Potentials(const kinetics::KINDATA& scheme, const Result& result) : scheme_(scheme) {
        constexpr double kinetic = 1.987215583174;
        constexpr double enthalpyR = 1.987165F;  // cal/(mol K)
        constexpr double entropyR = 1.987F;
        kinetics::REACSTATE state(scheme);
        state.T = result.T;
        kinetics::CALC(scheme, state);
        const int solid = scheme.ICSOLID ? scheme.NS() - 1 : -1;
        double gas = 0;
        for (int k = 0; k < scheme.NS(); ++k) {
            if (k != solid) gas += result.Y[k] * scheme.inverseWT[k];
        }
        for (int k = 0; k < scheme.NS(); ++k) {
            const double h = state.H[k] / (enthalpyR * result.T);
            const double s = state.S[k] * entropyR / (kinetic * enthalpyR);
            if (k == solid) {
                const double squeezed = (result.P - 1) * 101325 * scheme.WT[k] / 1.8F * 1.0e-6F /
                                        (enthalpyR * 4.184F * result.T);
                solidPotential_ = h - s + squeezed;
                if (result.PHMOL2 > 0) add(k, solidPotential_, 1 + std::abs(h) + std::abs(s));
                continue;
            }
            const double x = result.Y[k] * scheme.inverseWT[k] / gas;
            if (x > 0) add(k, std::log(x * result.P) + h - s, 1 + std::abs(h) + std::abs(s));
        }
        fitAtomPotentials();
    }

    /// The largest residual, relative to the size of g/RT.
    double worstResidual() const {
        double worst = 0;
        for (const Present& species : present_) {
            const double residual = species.potential - atomsOf(species.k);
            worst = std::max(worst, std::abs(residual) / species.scale);
        }
        return worst;
    }

    /// Of "CSOLID", from the potential of carbon in the gas.
    double carbonActivity() const { return std::exp(atomsOf(scheme_.NS() - 1) - solidPotential_); }

private:
    struct Present {
        int k;
        double potential;
        double scale;
    };

    void add(int k, double potential, double scale) { present_.push_back({k, potential, scale}); }

    double atomsOf(int k) const {
        double sum = 0;
        for (std::size_t i = 0; i < lambda_.size(); ++i)
            sum += scheme_.species[k].EL[i] * lambda_[i];
        return sum;
    }

    /// Least squares over the species present, by the normal equations and a ridge so small that
    /// it only settles the potentials of atoms that always go together.
    void fitAtomPotentials() {
        const std::size_t n = scheme_.species[0].EL.size();
        std::vector<std::vector<double>> A(n, std::vector<double>(n + 1));
        for (const Present& species : present_) {
            const auto& atoms = scheme_.species[species.k].EL;
            const double weight = 1 / (species.scale * species.scale);
            for (std::size_t i = 0; i < n; ++i) {
                for (std::size_t j = 0; j < n; ++j) A[i][j] += weight * atoms[i] * atoms[j];
                A[i][n] += weight * atoms[i] * species.potential;
            }
        }
        double trace = 0;
        for (std::size_t i = 0; i < n; ++i) trace += A[i][i];
        for (std::size_t i = 0; i < n; ++i) A[i][i] += 1e-13 * trace;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t r = p + 1; r < n; ++r) {
                const double f = A[r][p] / A[p][p];
                for (std::size_t c = p; c <= n; ++c) A[r][c] -= f * A[p][c];
            }
        }
        lambda_.assign(n, 0.0);
        for (std::size_t p = n; p-- > 0;) {
            double sum = A[p][n];
            for (std::size_t c = p + 1; c < n; ++c) sum -= A[p][c] * lambda_[c];
            lambda_[p] = sum / A[p][p];
        }
    }

    const kinetics::KINDATA& scheme_;
    std::vector<Present> present_;
    std::vector<double> lambda_;
    double solidPotential_ = 0;
};

/// Mols of each element per mol of atoms, from mass fractions.
std::vector<double> atomShares(const kinetics::KINDATA& scheme, const std::vector<double>& Y) {
    std::vector<double> shares(scheme.species[0].EL.size());
    double atoms = 0;
    for (int k = 0; k < scheme.NS(); ++k) {
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double mols = Y[k] * scheme.inverseWT[k] * scheme.species[k].EL[i];
            shares[i] += mols;
            atoms += mols;
        }
    }
    for (double& share : shares) share /= atoms;
    return shares;
}

TEST(DriverSweep, EveryStateKeepsItsAtomsAndMassAction) {
    SKIP_WITHOUT_SHARED_DATA();
    int states = 0;
    for (const std::string name : {"gri30", "gri30+C"}) {
        const kinetics::KINDATA scheme = loadScheme(name);
        std::vector<std::string> feeds{"CH4:0.5 O2:2 N2:7.52",
                                       "CH4:1 O2:2 N2:7.52",
                                       "CH4:2 O2:2 N2:7.52",
                                       "CH4:1 O2:2 N2:1000",
                                       "CH4:1 O2:2 AR:100",
                                       "H2:2 O2:1",
                                       "C3H8:1 O2:5 N2:18.8",
                                       "CH3OH:1 O2:1.5",
                                       "C2H4:3 O2:1",
                                       "CH4:1",
                                       "CO2:1",
                                       "H2O:1",
                                       "N2:1",
                                       "O2:1",
                                       "C2H2:1",
                                       "NH3:1",
                                       "CO:1",
                                       "CH2O:1"};
        if (scheme.ICSOLID) feeds.insert(feeds.end(), {"CSOLID:1 H2O:1", "CSOLID:1 CO2:1"});
        for (const std::string& feed : feeds) {
            for (const double T : {300, 400, 600, 900, 1200, 1600, 2000, 2500, 3000, 3500, 4000}) {
                for (const double P : {0.01, 0.1, 1.0, 10.0, 50.0, 200.0}) {
                    SCOPED_TRACE(testing::Message()
                                 << name << " " << feed << " at " << T << " K, " << P << " atm");
                    const Request request = makeRequest(scheme, "TP", T, P, feed);
                    const Result result = solve(scheme, request);
                    ++states;
                    const std::vector<double> before = atomShares(scheme, request.YFEED);
                    const std::vector<double> after = atomShares(scheme, result.Y);
                    for (std::size_t i = 0; i < before.size(); ++i) {
                        ASSERT_NEAR(after[i], before[i], 1e-10 * before[i]);
                    }
                    const Potentials potentials(scheme, result);
                    ASSERT_LT(potentials.worstResidual(), 1e-7);
                    if (!scheme.ICSOLID || before[0] == 0) continue;
                    if (result.PHMOL2 > 0) {
                        ASSERT_NEAR(potentials.carbonActivity(), 1, 1e-6);
                    } else {
                        ASSERT_LT(potentials.carbonActivity(), 1);
                    }
                }
            }
        }
    }
    EXPECT_GE(states, 2500);
}

}  // namespace
}  // namespace equilibrium
