// Each problem type holds what it should, as recomputed from the composition that it returns.
#include <gtest/gtest.h>

#include <map>

#include "feeds.h"
#include "kinetics/thermodynamics.h"
#include "records/fatal_error.h"

namespace equilibrium {
namespace {

using Properties = std::map<char, double>;

/// T, P, V, H, U and S in SI units.
Properties propertiesOf(const kinetics::KINDATA& scheme, const std::vector<double>& Y, double T,
                        double atmospheres) {
    constexpr double R = 8314.51;
    constexpr double joules = R / kinetics::gasConstant;
    kinetics::REACSTATE state(scheme);
    state.T = T;
    kinetics::CALC(scheme, state);
    const int gases = scheme.ICSOLID ? scheme.NS() - 1 : scheme.NS();
    const double solidVolume = scheme.ICSOLID ? Y.back() / 1800 : 0;
    const double P = atmospheres * 101325;

    double gas = 0;
    for (int k = 0; k < gases; ++k) gas += Y[k] * scheme.inverseWT[k];
    double H = (P - 101325) * solidVolume;
    double S = 0;
    for (int k = 0; k < scheme.NS(); ++k) {
        const double mols = Y[k] * scheme.inverseWT[k];
        H += mols * state.H[k] * joules;
        S += mols * state.S[k] * joules;
        if (k < gases && mols > 0) S -= mols * R * std::log(mols / gas * atmospheres);
    }
    const double V = gas * R * T / P + solidVolume;
    return {{'T', T}, {'P', P}, {'V', V}, {'H', H}, {'U', H - P * V}, {'S', S}};
}

struct Case {
    std::string scheme;
    double T;
    double P;
    std::string feed;
};

TEST(ProblemTypes, HoldTheirTwoProperties) {
    SKIP_WITHOUT_SHARED_DATA();
    const std::vector<Case> cases{
        {"gri30", 300, 1, "CH4:1 O2:2 N2:7.52"},
        {"gri30", 1000, 0.01, "H2:2 O2:1"},  // At fixed entropy the pressure falls by decades.
        {"gri30", 2500, 200, "CO2:1 H2O:2"},
        {"gri30+C", 700, 5, "CH4:1 O2:0.4"},
        {"gri30+C", 1200, 50, "CSOLID:3 H2O:1 N2:1"},
        {"gri30+C", 300, 1, "CO2:1"},
        {"dodecane", 700, 30, "C12H26:1 O2:18.5 CO2:50"},
        {"dodecane", 1000, 1, "CO:1"}};  // The answer lies where two polynomials meet.
    for (const auto& [name, T, P, feed] : cases) {
        const kinetics::KINDATA scheme = loadScheme(name);
        for (const std::string held : {"TP", "TV", "TS", "PV", "PH", "PS", "VU", "VH", "VS"}) {
            SCOPED_TRACE(name + " " + feed + " " + held);
            const Request request = makeRequest(scheme, held, T, P, feed);
            const Result result = solve(scheme, request);
            const Properties before = propertiesOf(scheme, request.YFEED, T, P);
            const Properties after = propertiesOf(scheme, result.Y, result.T, result.P);
            const double energy = after.at('P') * after.at('V');
            // The gas constants of the feed and of the solver differ by 1e-4 in the entropy.
            const Properties tolerances{{'T', 0},
                                        {'P', 1e-7 * before.at('P')},
                                        {'V', 5e-5 * before.at('V')},
                                        {'H', 1e-4 * energy},
                                        {'U', 1e-4 * energy},
                                        {'S', 1.5e-4 * before.at('S')}};
            for (const char property : held) {
                EXPECT_NEAR(after.at(property), before.at(property), tolerances.at(property));
            }
        }
    }
}

// Dodecane falls apart into many mols, so that only some thousands of atmospheres keep its
// entropy, and there solid carbon gives way to gas: the entropy jumps, and rises with the pressure.
TEST(ProblemTypes, GiveNoAnswerRatherThanOneThatMissesTheTarget) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme("dodecane+C");
    const Request request = makeRequest(scheme, "TS", 1200, 1, "C12H26:1");
    try {
        const Result result = solve(scheme, request);
        const double S = propertiesOf(scheme, request.YFEED, 1200, 1).at('S');
        EXPECT_NEAR(propertiesOf(scheme, result.Y, result.T, result.P).at('S'), S, 1.5e-4 * S);
    } catch (const records::FatalError&) {
    }
}

TEST(ProblemTypes, NeverAnswerFromFarBeyondThePolynomials) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme("gri30");
    Request flame = makeRequest(scheme, "PH", 300, 1, "CH4:1 O2:2 N2:7.52");
    for (const double guess : {1.0, 9000.0, 1e5}) {
        flame.TESTIM = guess;
        EXPECT_NEAR(solve(scheme, flame).T, 2225.5, 0.5) << guess;
    }
    EXPECT_THROW(solve(scheme, makeRequest(scheme, "TP", 2e4, 100, "N2:1")), records::FatalError);
}

TEST(Detonation, MatchesTheReference) {
    SKIP_WITHOUT_SHARED_DATA();
    for (const auto& row : support::readCsv(support::dataFile("reference/detonation.csv"))) {
        const kinetics::KINDATA scheme = loadScheme(row.text("mechanism"));
        Request request = makeRequest(scheme, "CJ", row.number("T0_K"), row.number("P0_atm"),
                                      row.text("composition"));
        for (const double estimate : {0, 2800}) {
            request.TESTIM = estimate;
            const Result result = solve(scheme, request);
            EXPECT_NEAR(100 * result.CJ / row.number("speed_cm/s"), 1, 2e-4);
            EXPECT_NEAR(100 * result.C2 / row.number("sound_speed_cm/s"), 1, 2e-4);
            EXPECT_NEAR(result.T / row.number("T_K"), 1, 2e-4);
            EXPECT_NEAR(result.P / row.number("P_atm"), 1, 2e-4);
        }
    }
}

// Carbon forms on compression, and the search creeps up to the feed's volume in ever shorter steps.
TEST(Detonation, AStepCutToNothingIsNoConvergence) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme("gri30+C");
    EXPECT_THROW(solve(scheme, makeRequest(scheme, "CJ", 1800, 1, "CO:1")), records::FatalError);
}

TEST(Detonation, ConservesMomentumAndEnergyWithSoot) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme("gri30+C");
    const Request request = makeRequest(scheme, "CJ", 300, 1, "C2H2:3 O2:1");
    const Result result = solve(scheme, request);
    const Properties before = propertiesOf(scheme, request.YFEED, 300, 1);
    const Properties after = propertiesOf(scheme, result.Y, result.T, result.P);
    const double massFlux = result.CJ / before.at('V');
    EXPECT_GT(result.PHMOL2, 0.1);
    EXPECT_GT(result.CJ, 3 * result.C1);
    EXPECT_NEAR(after.at('V') * massFlux / result.C2, 1, 1e-4);
    EXPECT_NEAR((after.at('P') - before.at('P')) / (massFlux * (result.CJ - result.C2)), 1, 2e-4);
    EXPECT_NEAR((after.at('H') - before.at('H')) / (result.CJ - result.C2),
                (result.CJ + result.C2) / 2, 0.5);
}

}  // namespace
}  // namespace equilibrium
