// Whole mechanisms: against an independent code, and against the textbook evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kinetics/composition.h"
#include "kinetics/rates.h"
#include "kinetics/thermodynamics.h"
#include "support/files.h"
#include "support/programs.h"

namespace kinetics {
namespace {

using scheme_file::FalloffType;

void evaluate(const KINDATA& scheme, REACSTATE& state, double T, double P) {
    state.T = T;
    NORMALIZZA_VETTORE(scheme, state.X);
    FROM_X_TO_C(scheme, state.X, state.C, P / (gasConstantLitreAtm * T));
    CALC(scheme, state);
    COSVEL(scheme, state);
    VELREZ(scheme, state);
}

double plainConstant(const scheme_file::Arrhenius& rate, double T) {
    return rate.A * std::pow(T, rate.n) * std::exp(-rate.E / (gasConstant * T));
}

double plainTroeFactor(const std::array<double, 5>& p, double T, double Pr) {
    const double centre = (1 - p[0]) * std::exp(-T / p[1]) + p[0] * std::exp(-T / p[2]) +
                          (p[3] != 0 ? std::exp(-p[3] / T) : 0);
    const double x = std::log10(Pr) - 0.4 - 0.67 * std::log10(centre);
    const double y = x / (0.75 - 1.27 * std::log10(centre) - 0.14 * x);
    return std::pow(centre, 1 / (1 + y * y));
}

/// Forward and backward rate of one reaction, straight from the formulas.
std::pair<double, double> plainRates(const KINDATA& scheme, const REACSTATE& state,
                                     const scheme_file::Reaction& reaction) {
    auto C = state.C;
    double& M = C[scheme.ITHIRD];
    double KF = plainConstant({reaction.AR, reaction.BR, reaction.ER}, state.T);
    if (reaction.IFALL != scheme_file::noIndex) {
        const auto& falloff = scheme.falloffs[reaction.IFALL];
        for (const auto& [KTB, EFF] : falloff.efficiencies()) M += (EFF - 1) * C[KTB];
        if (falloff.type != FalloffType::none) {
            const double KINF = plainConstant(falloff.high, state.T);
            const double Pr = KF * std::exchange(M, 1) / KINF;
            KF = KINF * Pr / (1 + Pr);
            if (falloff.type == FalloffType::troe) KF *= plainTroeFactor(falloff.FPAR, state.T, Pr);
        }
    }
    double forward = KF;
    double backward = reaction.IREV ? KF / KAPEQ(state, scheme.entriesOf(reaction)).KEQ : 0;
    for (const auto& entry : scheme.reactantsOf(reaction)) forward *= C[entry.KNU];
    for (const auto& entry : scheme.productsOf(reaction)) backward *= C[entry.KNU];
    return {forward, backward};
}

void expectPlainRatesAndConservedAtoms(const KINDATA& scheme, const REACSTATE& state) {
    std::vector<double> net(scheme.NS()), gross(scheme.NS());
    for (int j = 0; j < scheme.NR(); ++j) {
        const auto [forward, backward] = plainRates(scheme, state, scheme.reactions[j]);
        ASSERT_NEAR(state.RR[j], forward - backward, 1e-12 * (forward + backward)) << j;
        for (const auto& [NU, KNU] : scheme.entriesOf(scheme.reactions[j])) {
            net[KNU] += NU * (forward - backward);
            gross[KNU] += forward + backward;
        }
    }
    for (int k = 0; k < scheme.NS(); ++k) EXPECT_NEAR(state.WDOT[k], net[k], 1e-12 * gross[k]);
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
