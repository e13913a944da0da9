// GRI-Mech 3.0 in the gas-phase library, against the solver's own rates and an independent code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/reaction_rates.h"
#include "kinetics/composition.h"
#include "kinetics/constants.h"
#include "kinetics/flame_rates.h"
#include "kinetics/rates.h"
#include "support/files.h"
#include "support/programs.h"
#include "support/reaction_tables.h"

namespace {

using Values = std::vector<double>;

/// The largest |a - b| / scale over the species with a scale.
double worstDifference(const Values& a, const Values& b, const Values& scale) {
    double worst = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (scale[k] > 0) worst = std::max(worst, std::abs(a[k] - b[k]) / scale[k]);
    }
    return worst;
}

struct State {
    double T = 0;
    double P = 0;  ///< dyn/cm2
    Values Y;
};

class Gri30 : public testing::Test {
protected:
    void SetUp() override {
        if (!support::haveSharedData()) GTEST_SKIP() << "the shared data folder is absent";
        const support::ScratchFolder folder;
        const std::string path = support::compileSharedMechanism("gri30");
        scheme = kinetics::LEGGI(path);
        work = support::loadCompiledScheme(path);
    }

    /// The states of the reference table.
    std::vector<std::pair<support::CsvRow, State>> referenceStates() const {
        std::vector<std::pair<support::CsvRow, State>> states;
        for (const auto& row : support::readCsv(support::dataFile("reference/rates_states.csv"))) {
            if (row.text("mechanism") != "gri30") continue;
            Values X(scheme.NS());
            for (const auto& [species, moles] : support::amountsOf(row.text("composition"))) {
                X[scheme.findSpecies(species).value()] = moles;
            }
            double total = 0;
            for (const double x : X) total += x;
            for (double& x : X) x /= total;
            State state{row.number("T_K"), row.number("P_atm") * gas::standardAtmosphere, X};
            gas::CKXTY(X, work, state.Y);
            states.emplace_back(row, state);
        }
        return states;
    }

    /// The larger of creation and destruction, a scale for the error of a net rate.
    Values grossRates(const State& state) {
        Values CDOT(scheme.NS()), DDOT(scheme.NS());
        gas::CKCDYP(state.P, state.T, state.Y, work, CDOT, DDOT);
        for (std::size_t k = 0; k < CDOT.size(); ++k) CDOT[k] = std::max(CDOT[k], DDOT[k]);
        return CDOT;
    }

    kinetics::KINDATA scheme;
    gas::WorkArrays work;
};

TEST_F(Gri30, ProductionRatesAgreeWithAnIndependentCode) {
    const auto rates = support::readCsv(support::dataFile("reference/rates.csv"));
    std::size_t compared = 0;
    double worst = 0;
    for (const auto& [given, state] : referenceStates()) {
        Values WDOT(scheme.NS());
        gas::CKWYP(state.P, state.T, state.Y, work, WDOT);
        for (const auto& row : rates) {
            if (row.text("mechanism") != "gri30" || row.text("state") != given.text("state")) {
                continue;
            }
            const double net = row.number("net_production_mol/(cm3 s)");
            const double creation = row.number("creation_mol/(cm3 s)");
            const double scale = std::max(creation, creation - net);
            const double ours = WDOT[scheme.findSpecies(row.text("species")).value()];
            EXPECT_NEAR(ours, net, 1e-3 * scale)
                << row.text("species") << " " << given.text("state");
            if (scale > 0) worst = std::max(worst, std::abs(ours - net) / scale);
            ++compared;
        }
    }
    EXPECT_GT(compared, 100U);
    RecordProperty("largestRelativeError", testing::PrintToString(worst));
    std::cout << "CKWYP against the independent code: " << worst << " of the gross rate\n";
}

TEST_F(Gri30, ProductionRatesAgreeWithTheSolversOwn) {
    kinetics::REACSTATE solver(scheme);
    double worstOfFlameRates = 0;
    double worstOfRateLaws = 0;
    for (const auto& [given, state] : referenceStates()) {
        SCOPED_TRACE(given.text("state"));
        const Values gross = grossRates(state);

        // The flame's production rates, from the same pressure and mass fractions. The solver
        // takes R = 0.082057 l atm/(mol K) in single precision for the concentrations, 1.0e-5
        // below that of the library: rates of second and third order differ by 2e-5 and 3e-5.
        Values ours(scheme.NS()), solvers(scheme.NS());
        gas::CKWYP(state.P, state.T, state.Y, work, ours);
        kinetics::CKWYP2(scheme, solver, state.P, state.T, state.Y, solvers);
        const double flameRates = worstDifference(ours, solvers, gross);
        EXPECT_LE(flameRates, 5e-5);
        worstOfFlameRates = std::max(worstOfFlameRates, flameRates);

        // The same concentrations in both, which leaves the rate laws and their constants: the
        // library's Troe form has 1.27, 0.4, 0.67 and 0.14 in single precision, which moves a
        // fall-off factor by up to 1e-8. With them in double the two agree to 4e-13.
        Values C(scheme.NS());
        gas::CKYTCP(state.P, state.T, state.Y, work, C);
        gas::CKWC(state.T, C, work, ours);
        solver.T = state.T;
        double total = 0;
        for (int k = 0; k < scheme.NS(); ++k) {
            solver.C[k] = 1000 * C[k];
            total += solver.C[k];
        }
        solver.C[scheme.ITHIRD] = total;
        kinetics::COSVEL(scheme, solver);
        kinetics::VELREZ(scheme, solver);
        for (int k = 0; k < scheme.NS(); ++k) solvers[k] = solver.WDOT[k] / 1000;
        solvers[scheme.ITHIRD] = 0;
        const double rateLaws = worstDifference(ours, solvers, gross);
        EXPECT_LE(rateLaws, 2e-8);
        worstOfRateLaws = std::max(worstOfRateLaws, rateLaws);
    }
    RecordProperty("largestDifferenceOfFlameRates", testing::PrintToString(worstOfFlameRates));
    RecordProperty("largestDifferenceOfRateLaws", testing::PrintToString(worstOfRateLaws));
    std::cout << "CKWYP against CKWYP2: " << worstOfFlameRates
              << " of the gross rate; CKWC against VELREZ: " << worstOfRateLaws << "\n";
}

}  // namespace
