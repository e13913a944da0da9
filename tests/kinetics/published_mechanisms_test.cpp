// Whole mechanisms: against an independent code, and against the textbook evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kinetics/composition.h"
#include "kinetics/flame_rates.h"
#include "kinetics/rate_lanes.h"
#include "kinetics/rates.h"
#include "kinetics/thermodynamics.h"
#include "plain_rates.h"
#include "support/files.h"
#include "support/programs.h"

namespace kinetics {
namespace {

void evaluate(const KINDATA& scheme, REACSTATE& state, double T, double P) {
    state.T = T;
    NORMALIZZA_VETTORE(scheme, state.X);
    FROM_X_TO_C(scheme, state.X, state.C, P / (gasConstantLitreAtm * T));
    CALC(scheme, state);
    COSVEL(scheme, state);
    VELREZ(scheme, state);
}

void expectPlainRatesAndConservedAtoms(const KINDATA& scheme, const REACSTATE& state) {
    const PlainRates plain = plainRates(scheme, state);
    for (int j = 0; j < scheme.NR(); ++j) {
        const double forward = plain.forward[j];
        const double backward = plain.backward[j];
        ASSERT_NEAR(state.RR[j], forward - backward, 1e-12 * (forward + backward)) << j;
    }
    for (int k = 0; k < scheme.NS(); ++k) {
        EXPECT_NEAR(state.WDOT[k], plain.WDOT[k], 1e-12 * plain.gross[k]);
    }
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        double balance = 0;
        double scale = 0;
        for (int k = 0; k < scheme.NS(); ++k) {
            balance += scheme.species[k].EL[element] * state.WDOT[k];
            scale += scheme.species[k].EL[element] * std::abs(state.WDOT[k]);
        }
        EXPECT_LE(std::abs(balance), 1e-12 * scale) << scheme_file::elementSymbols[element];
    }
}

TEST(PublishedMechanisms, FastRatesEqualThePlainOnesAndConserveAtoms) {
    SKIP_WITHOUT_SHARED_DATA();
    const support::ScratchFolder folder;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> decades(-6, 0);
    for (const char* name : {"gri30", "dodecane"}) {
        const auto scheme = LEGGI(support::compileSharedMechanism(name));
        REACSTATE state(scheme);
        for (const auto& [T, P] : {std::pair{300, 1.0}, {1000, 50.0}, {1000, 0.01}, {2900, 2.0}}) {
            SCOPED_TRACE(testing::Message() << name << " at " << T << " K");
            for (double& X : state.X) X = std::pow(10.0, decades(random));
            evaluate(scheme, state, T, P);
            expectPlainRatesAndConservedAtoms(scheme, state);
        }
    }
}

// The lanes must repeat CKWYP2 to the last bit, or a flame's Jacobian would change with them.
TEST(PublishedMechanisms, RatesOfManyStatesAtOnceAreThoseOfEachAlone) {
    SKIP_WITHOUT_SHARED_DATA();
    const support::ScratchFolder folder;
    const auto scheme = LEGGI(support::compileSharedMechanism("gri30"));
    const std::size_t NS = scheme.NS();
    FlameRateLanes lanes(scheme);
    ASSERT_TRUE(lanes.usable());
    REACSTATE alone(scheme), together(scheme);
    std::mt19937 random(2);
    std::uniform_real_distribution<double> decades(-8, 0), factors(0.5, 2);
    std::vector<double> multipliers(scheme.NR());
    for (double& multiplier : multipliers) multiplier = factors(random);

    // Not a whole number of vectors, and a deficit of another species in each lane.
    const std::size_t count = FlameRateLanes::mostLanes - 3;
    std::vector<std::vector<double>> Y(count, std::vector<double>(NS));
    std::vector<RateConstants> constants(count);
    for (const bool oneTemperature : {true, false}) {
        for (const bool multiplied : {false, true}) {
            SCOPED_TRACE(testing::Message() << oneTemperature << multiplied);
            const auto temperature = [&](std::size_t l) {
                return oneTemperature ? 1500.0 : 300.0 + 97.0 * l;
            };
            const std::span<const double> given = multiplied ? multipliers : std::span<double>();
            for (std::size_t l = 0; l < count; ++l) {
                for (double& fraction : Y[l]) fraction = std::pow(10.0, decades(random));
                Y[l][(3 * l) % NS] = -1e-6;
                RateConstants& own = constants[oneTemperature ? 0 : l];
                lanes.load(l, together, 1013250, temperature(l), Y[l], own);
            }
            lanes.evaluate(count, given);
            for (std::size_t l = 0; l < count; ++l) {
                std::vector<double> expected(NS), got(NS);
                CKWYP2(scheme, alone, 1013250, temperature(l), Y[l], expected, given);
                lanes.rates(l, got);
                EXPECT_EQ(got, expected) << "lane " << l;
            }
        }
    }
}

TEST(PublishedMechanisms, LanesGiveEachStateTheRatesOfItsOwnEvaluationBitForBit) {
    SKIP_WITHOUT_SHARED_DATA();
    const support::ScratchFolder folder;
    std::mt19937 random(2);
    std::uniform_real_distribution<double> decades(-12, 0);
    for (const char* name : {"gri30", "dodecane"}) {
        const auto scheme = LEGGI(support::compileSharedMechanism(name));
        ASSERT_TRUE(RateLanes::accepts(scheme));
        RateLanes lanes(scheme);
        REACSTATE state(scheme);
        state.T = 1400;
        CALC(scheme, state);
        COSVEL(scheme, state);
        for (const Deficits deficits : {Deficits::ignored, Deficits::repaid}) {
            // One batch full, one not.
            for (const std::size_t count : {RateLanes::width, std::size_t{3}}) {
                std::vector<std::vector<double>> concentrations(count);
                for (auto& C : concentrations) {
                    C.resize(scheme.NS());
                    for (double& value : C) value = std::pow(10.0, decades(random));
                    C[random() % C.size()] *= -1;
                    state.C = C;
                    lanes.load(scheme, state, state.constants, deficits);
                }
                lanes.evaluate(scheme, state.constants, deficits);
                for (std::size_t lane = 0; lane < count; ++lane) {
                    REACSTATE alone = state;
                    alone.C = concentrations[lane];
                    VELREZ(scheme, alone, deficits);
                    state.C = concentrations[lane];
                    lanes.unload(lane, state, true);
                    EXPECT_EQ(state.WDOT, alone.WDOT) << name << " lane " << lane;
                    EXPECT_EQ(state.RR, alone.RR) << name << " lane " << lane;
                    EXPECT_EQ(state.C, alone.C) << name << " lane " << lane;
                }
            }
        }
    }
}

TEST(PublishedMechanisms, ProductionRatesAgreeWithAnIndependentCode) {
    SKIP_WITHOUT_SHARED_DATA();
    const support::ScratchFolder folder;
    const auto rates = support::readCsv(support::dataFile("reference/rates.csv"));
    std::size_t compared = 0;
    double worst = 0;
    for (const auto& given : support::readCsv(support::dataFile("reference/rates_states.csv"))) {
        const auto scheme = LEGGI(support::compileSharedMechanism(given.text("mechanism")));
        REACSTATE state(scheme);
        for (const auto& [species, moles] : support::amountsOf(given.text("composition"))) {
            state.X[scheme.findSpecies(species).value()] = moles;
        }
        evaluate(scheme, state, given.number("T_K"), given.number("P_atm"));

        for (const auto& row : rates) {
            if (row.text("mechanism") != given.text("mechanism")) continue;
            if (row.text("state") != given.text("state")) continue;
            const double net = row.number("net_production_mol/(cm3 s)");
            const double creation = row.number("creation_mol/(cm3 s)");
            const double scale = std::max(creation, creation - net);
            const double ours = 1e-3 * state.WDOT[scheme.findSpecies(row.text("species")).value()];
            EXPECT_NEAR(ours, net, 1e-3 * scale) << row.text("species") << " " << row.text("state");
            if (scale > 0) worst = std::max(worst, std::abs(ours - net) / scale);
            ++compared;
        }
    }
    EXPECT_EQ(compared, rates.size());
    RecordProperty("largestRelativeError", testing::PrintToString(worst));
}

}  // namespace
}  // namespace kinetics
