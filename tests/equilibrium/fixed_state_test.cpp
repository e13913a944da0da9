// Equilibria at a fixed temperature and pressure, judged by the laws that define them.
#include <gtest/gtest.h>

#include "equilibrium/elempot/safeguarded_solver.h"
#include "equilibrium/elempot/solver.h"
#include "equilibrium/species_table.h"
#include "feeds.h"
#include "kinetics/thermodynamics.h"
#include "support/trapped_faults.h"

namespace equilibrium {
namespace {

const std::vector<std::string> mixtures{"CH4:0.5 O2:2 N2:7.52",
                                        "CH4:1 O2:2 N2:7.52",
                                        "CH4:1.5 O2:2 N2:7.52",
                                        "CH4:4 O2:2 N2:7.52",
                                        "CH4:1 O2:2 N2:1e6",
                                        "CH4:1 O2:2.000001",
                                        "H2:2 O2:1",
                                        "CO:2 O2:1 H2O:0.01",
                                        "CH4:1 H2O:1",
                                        "CO:1 C2H2:1e-15",
                                        "C2H2:1",
                                        "CO2:1",
                                        "CO:1",
                                        "H2O:1",
                                        "CH4:1",
                                        "N2:1"};

Mixture mixtureOf(const SpeciesTable& table, const Request& request) {
    return {table.NSPELEM(table.CKYTX2(table.fromScheme(request.YFEED))), table.constants(),
            [&table](int k, double T) { return table.SJTIHS(k, T); }};
}

void expectAtomsConserved(const Work& work) {
    for (int i = 0; i < work.NATOM(); ++i) {
        double atoms = 0;
        for (int k = 0; k < work.NSPEC(); ++k) atoms += work.SMOL[k] * work.NATSP(k, i);
        EXPECT_NEAR(atoms, work.POP[i], 1e-8 * work.POP[i]) << work.ATOM[i];
    }
}

/// Judges by the kinetics' own thermodynamics, whose gas constant differs in the fifth digit.
class MassAction {
public:
    MassAction(const kinetics::KINDATA& scheme, double T, double P, std::vector<double> X)
        : scheme_(scheme), state_(scheme), X_(std::move(X)) {
        state_.T = T;
        state_.P = P;
        kinetics::CALC(scheme, state_);
    }

    /// ln of the equilibrium constant over the product of the partial pressures; nothing when a
    /// species is missing. Solid carbon counts with activity 1.
    std::optional<double> affinity(std::span<const scheme_file::Entry> entries) {
        double sum = 0;
        double enthalpy = 0;
        double entropy = 0;
        for (const auto& [nu, k] : entries) {
            if (k == scheme_.ITHIRD) continue;
            const bool solid = scheme_.NAMES[k] == "CSOLID";
            if (!solid && X_[k] == 0) return std::nullopt;
            const double squeezed = (state_.P - 1) * 0.1616 / (kinetics::gasConstant * state_.T);
            sum -= nu * (solid ? squeezed : std::log(X_[k] * state_.P));
            enthalpy += nu * state_.H[k] / (kinetics::gasConstant * state_.T);
            entropy += nu * state_.S[k] / kinetics::gasConstant;
        }
        tolerance = 1e-4 * (1 + std::abs(enthalpy) + std::abs(entropy));
        return sum - enthalpy + entropy;
    }

    double tolerance = 0;  ///< Of the last affinity.

private:
    const kinetics::KINDATA& scheme_;
    kinetics::REACSTATE state_;
    std::vector<double> X_;
};

void expectEquilibrium(const kinetics::KINDATA& scheme, const Work& work, double T, double P) {
    expectAtomsConserved(work);
    MassAction law(scheme, T, P, SpeciesTable(scheme).toScheme(work.XMOL));
    for (const auto& reaction : scheme.reactions) {
        const double affinity = law.affinity(scheme.entriesOf(reaction)).value_or(0);
        ASSERT_NEAR(affinity, 0, law.tolerance) << reaction.REACTXT;
    }
    if (!scheme.ICSOLID) return;
    const std::array<scheme_file::Entry, 3> boudouard{
        {{-2, *scheme.findSpecies("CO")}, {1, *scheme.findSpecies("CO2")}, {1, scheme.NS() - 1}}};
    const double activity = work.XMOL.back();
    if (work.PMOL[1] > 0) {
        EXPECT_NEAR(activity, 1, 1e-9);
    } else {
        EXPECT_LT(activity, 1);
    }
    const std::optional<double> logActivity = law.affinity(boudouard);
    if (logActivity && activity > 0) {
        EXPECT_NEAR(*logActivity, std::log(activity), law.tolerance);
    }
}

class Sweep : public testing::TestWithParam<std::string> {};

TEST_P(Sweep, EveryStateSolvesWithFaultsTrapped) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme(GetParam());
    const SpeciesTable table(scheme);
    std::vector<std::string> feeds = mixtures;
    if (scheme.findSpecies("C12H26"))
        feeds = {"C12H26:1 O2:18.5 CO2:50", "C12H26:1 O2:6", "C12H26:1", "CH4:1 O2:2.000001"};
    if (scheme.ICSOLID) feeds.insert(feeds.end(), {"CSOLID:1 H2O:1", "CSOLID:1 O2:1", "CSOLID:1"});

    const support::TrappedFaults trapped;
    for (const std::string& feed : feeds) {
        for (const double T : {250, 300, 400, 600, 700, 900, 1200, 1500, 2000, 2500, 3000, 4000}) {
            for (const double P : {1e-4, 0.01, 0.1, 1.0, 10.0, 200.0}) {
                SCOPED_TRACE(testing::Message() << feed << " at " << T << " K, " << P << " atm");
                Mixture mixture = mixtureOf(table, makeRequest(scheme, "TP", T, P, feed));
                const Problem problem{ProblemType::TP, {.TSYS = T, .PSYS = P * 101325}};
                ASSERT_EQ(SJROP(mixture, problem).ISTAT, Status::ok);
                expectEquilibrium(scheme, mixture.work, T, P);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, Sweep,
                         testing::Values("gri30", "gri30+C", "dodecane", "dodecane+C"));

// Otherwise a fault in either would hide behind the other.
TEST(Methods, EachSolvesOrdinaryProblemsOnItsOwnAndTheyAgree) {
    SKIP_WITHOUT_SHARED_DATA();
    const kinetics::KINDATA scheme = loadScheme("gri30+C");
    const SpeciesTable table(scheme);
    for (const std::string feed :
         {"CH4:0.5 O2:2 N2:7.52", "CH4:1 O2:2 N2:7.52", "CH4:4 O2:2 N2:7.52", "H2:2 O2:1",
          "CH4:1 H2O:1", "C2H2:1", "CO:1", "N2:1"}) {
        for (const double T : {1000, 2000, 3000}) {
            SCOPED_TRACE(testing::Message() << feed << " at " << T << " K");
            Mixture mixture = mixtureOf(table, makeRequest(scheme, "TP", T, 1, feed));
            mixture.SJTP(T, 101325, Start::frozen);
            Work plain = mixture.work;
            Work safeguarded = mixture.work;
            ASSERT_EQ(SJEQLB(plain, true), Status::ok);
            ASSERT_EQ(solveSafeguarded(safeguarded, true), Status::ok);
            for (int k = 0; k < plain.NSPEC(); ++k) {
                const double mols = plain.XMOL[k] * plain.phaseMolsOf(k);
                EXPECT_NEAR(safeguarded.XMOL[k] * safeguarded.phaseMolsOf(k), mols,
                            1e-6 * mols + 1e-30)
                    << plain.SPECIES[k];
            }
        }
    }
}

}  // namespace
}  // namespace equilibrium
