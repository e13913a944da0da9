// Whole hydrogen flames on coarse grids, computed in this process.
#include <gmock/gmock.h>

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "flame/anchor.h"
#include "flame/diffusion.h"
#include "flame/driver.h"
#include "flame/equations.h"
#include "flame/jacobian.h"
#include "flame/keywords.h"
#include "flame/pass.h"
#include "flame/reports.h"
#include "flame/restart_file.h"
#include "flame/stop.h"
#include "gas/properties.h"
#include "records/input_file.h"
#include "records/text.h"
#include "scheme_file/elements.h"
#include "support/files.h"
#include "support/programs.h"

namespace flame {
namespace {

using support::readFile;
using testing::HasSubstr;
using testing::Not;

const std::string roughGuess = R"(FREE
MOLE
PRES 1
FLRT 0.25
XEND 0.5
XCEN 0.07
WMIX 0.05
NPTS 21
TFIX 400
TEMP 0 300
TEMP 0.04 300
TEMP 0.05 400
TEMP 0.08 1700
TEMP 0.5 2400
REAC H2 0.25
REAC O2 0.125
REAC AR 0.625
PROD H2O 0.2857143
PROD AR 0.7142857
INTM H 0.02
INTM OH 0.005
TIME 50 1E-6
IRET 5
GRAD 0.3
CURV 0.6
)";

class Flame : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SHARED_DATA();
        scheme = kinetics::LEGGI(support::compileSharedMechanism("h2o2"));
        std::filesystem::copy(support::dataFile("mechanisms/gri30_tran.dat"), "tran.dat");
        run.emplace(scheme);
    }

    /// Solves the rough guess, changed by further keyword lines.
    Solution solve(const std::string& lines = "") {
        support::writeFile("premix.inp", roughGuess + lines + "END\n");
        FIAMMA(*run);
        return RESTART::read(scheme.NS()).solution;
    }

    /// The solution on the grid of the last one, which it starts from.
    Solution solveAgain(const std::string& lines = "") {
        run->files.IRESTART = true;
        return solve("NOFT\nGRAD 1\nCURV 1\nRTOL 1E-8\nATOL 1E-13\n" + lines);
    }

    int species(std::string_view name) const { return scheme.findSpecies(name).value(); }

    support::ScratchFolder folder;
    kinetics::KINDATA scheme;
    std::optional<run::Run> run;
};

double outletTemperature(const Solution& flame) {
    return flame.T(flame.NPTS() - 1);
}

// The differences conserve exactly only where the grid is uniform.
TEST_F(Flame, CarriesConstantFluxesOfHydrogenAndOxygenAtoms) {
    constexpr double inletMolarMass = 0.25 * 2.016 + 0.125 * 31.998 + 0.625 * 39.95;
    struct Element {
        int index;
        double inflow;  ///< Atoms per mass of the inlet gas.
    };
    const Element elements[] = {{*scheme_file::findElement("H"), 2 * 0.25 / inletMolarMass},
                                {*scheme_file::findElement("O"), 2 * 0.125 / inletMolarMass}};
    for (const bool multicomponent : {false, true}) {
        const Solution flame =
            solve("XEND 0.125\nNPTS 101\nGRAD 1\nCURV 1\nCNTN\nEND\nNOFT\nCDIF\nTDIF\n" +
                  std::string(multicomponent ? "MULT\n" : ""));
        Mixture mixture(run->scheme, run->state);
        FLAMEOPTS options;
        options.PRES = 1013250.0;
        options.MULTON = multicomponent;
        options.TDIFON = true;
        Diffusion diffusion(mixture, options, flame.NPTS() - 1);

        std::vector<double> before(flame.KK), after(flame.KK);
        for (const auto& [element, inflow] : elements) {
            double largestDiffusion = 0.0;
            for (int j = 0; j + 1 < flame.NPTS(); ++j) {
                gas::CKYTX(flame.Y(j), mixture.gas, before);
                gas::CKYTX(flame.Y(j + 1), mixture.gas, after);
                diffusion.MTRNPR(flame, j);
                diffusion.MDIFV(flame, j, before, after);
                const double perFlow = AREA(0.5 * (flame.X[j] + flame.X[j + 1])) / flame.M(j);
                double carried = 0.0, diffused = 0.0;
                for (int k = 0; k < flame.KK; ++k) {
                    const double atoms = scheme.species[k].EL[element] * scheme.inverseWT[k];
                    carried += atoms * 0.5 * (flame.Y(j)[k] + flame.Y(j + 1)[k]);
                    diffused += atoms * perFlow * diffusion.massFluxes(j)[k];
                }
                ASSERT_NEAR((carried + diffused) / inflow, 1.0, 2e-4)
                    << "element " << element << ", x = " << flame.X[j];
                largestDiffusion = std::max(largestDiffusion, std::abs(diffused) / inflow);
            }
            EXPECT_GT(largestDiffusion, element == elements[0].index ? 0.1 : 0.01)
                << "element " << element;
        }
    }
}

// An interval keeps the transport terms of its temperature for the next evaluation: a change of
// its composition must give what a fresh evaluation gives, and so must a temperature one ulp away.
TEST_F(Flame, ReusesTheTemperatureTermsOfAnIntervalOnlyAtTheSameTemperature) {
    Mixture mixture(run->scheme, run->state);
    FLAMEOPTS options;
    options.PRES = 1013250.0;
    options.ENERGYON = true;
    Solution flame(scheme.NS(), {0.0, 0.01});
    for (int k = 0; k < flame.KK; ++k) {
        flame.Y(0)[k] = (k + 1.0) / flame.KK;
        flame.Y(1)[k] = (flame.KK - k + 0.5) / flame.KK;
    }
    // A temperature whose next double has another logarithm, so that the fits see the ulp.
    double T = 1500.0;
    while (std::log(T) == std::log(std::nextafter(T, 2 * T))) T = std::nextafter(T, 2 * T);

    using Coefficients = std::pair<std::vector<double>, double>;  // Fluxes and conductivity.
    std::vector<double> before(flame.KK), after(flame.KK);
    const auto evaluate = [&](Diffusion& diffusion) {
        gas::CKYTX(flame.Y(0), mixture.gas, before);
        gas::CKYTX(flame.Y(1), mixture.gas, after);
        diffusion.MTRNPR(flame, 0);
        diffusion.MDIFV(flame, 0, before, after);
        const auto fluxes = diffusion.massFluxes(0);
        return Coefficients{{fluxes.begin(), fluxes.end()}, diffusion.conductivity(0)};
    };
    const auto fresh = [&] {
        Diffusion diffusion(mixture, options, 1);
        return evaluate(diffusion);
    };

    Diffusion kept(mixture, options, 1);
    flame.T(0) = flame.T(1) = T;
    EXPECT_EQ(evaluate(kept), fresh());
    flame.Y(0)[species("H2")] += 0x1p-26;
    const Coefficients atT = fresh();
    EXPECT_EQ(evaluate(kept), atT);
    flame.T(0) = flame.T(1) = std::nextafter(T, 2 * T);
    const Coefficients oneUlpHotter = fresh();
    EXPECT_NE(oneUlpHotter, atT);
    EXPECT_EQ(evaluate(kept), oneUlpHotter);
}

// The Jacobian shares rates, densities and midpoints between its columns: each column must still be
// what fresh residuals at the perturbed state give, bit for bit, at a time step too.
TEST_F(Flame, JacobianColumnsAreTheDifferencesOfFreshResiduals) {
    Solution base = solve();
    records::TextFile output;
    FLAMEOPTS options;
    KeywordReader(records::LineReader(readFile("premix.inp")), scheme.NAMES, scheme.ITHIRD, output)
        .RDKEY(options);
    options.ENERGYON = true;
    base.JFIX = pointAtTemperature(base, options.TFIX);
    ASSERT_TRUE(base.JFIX);
    Mixture mixture(run->scheme, run->state);
    Solution older = base;
    for (double& value : older.S) value *= 0.999;
    for (const bool stepping : {false, true}) {
        const std::optional<TimeStep> step =
            stepping ? std::optional<TimeStep>(TimeStep{older, 1e-6}) : std::nullopt;
        Equations equations(mixture, options, base);
        lu::BandMatrix ABAND;
        JacobianWork work;
        JACOB2(equations, step, Coefficients::updated, ABAND, work);

        const int NCOMP = base.NCOMP();
        std::vector<double> FBASE(base.S.size()), F(base.S.size());
        equations.FUN(step, FBASE);
        ASSERT_EQ(FBASE, work.FBASE) << "the state after the Jacobian";
        for (const int j : {0, 1, base.NPTS() / 2, base.NPTS() - 2, base.NPTS() - 1}) {
            for (int n = 0; n < NCOMP; ++n) {
                std::vector<double> S = base.S;
                const double DSTEP = RELAT * std::abs(S[j * NCOMP + n]) + ABSOL;
                S[j * NCOMP + n] += DSTEP;
                equations.moveTo(S);
                equations.FUN(step, F);
                const int first = std::max(j - 1, 0) * NCOMP;
                const int last = (std::min(j + 1, base.NPTS() - 1) + 1) * NCOMP;
                for (int i = first; i < last; ++i) {
                    ASSERT_EQ(ABAND(i, j * NCOMP + n), (F[i] - FBASE[i]) * (1.0 / DSTEP))
                        << "row " << i << ", point " << j << ", unknown " << n << ", time step "
                        << stepping;
                }
            }
        }
    }
}

TEST_F(Flame, LosesHeatToABurner) {
    const Solution free = solve();
    const Solution burner = solve("BURN\nENRG\nFLRT 0.08\n");
    EXPECT_NEAR(burner.M(burner.NPTS() - 1), 0.08, 1e-12);
    EXPECT_LT(outletTemperature(burner), outletTemperature(free) - 30.0);
    EXPECT_LT(burner.Y(burner.NPTS() - 1)[species("H2")], 0.1 * free.Y(0)[species("H2")]);
}

TEST_F(Flame, FollowsAGivenTemperatureProfile) {
    const Solution flame = solve("BURN\nTGIV\nFLRT 0.1\n");
    const TemperatureProfile given{{0, 0.04, 0.05, 0.08, 0.5}, {300, 300, 400, 1700, 2400}};
    EXPECT_GT(flame.NPTS(), 21);
    for (int j = 0; j < flame.NPTS(); ++j) EXPECT_NEAR(flame.T(j), XTEMP(given, flame.X[j]), 1e-6);
    EXPECT_THAT(readFile("premix.out"), Not(HasSubstr("ADDING ENERGY EQUATION")));
}

TEST_F(Flame, IsMuchTheSameWhenOneSpeciesClosesTheSum) {
    const double flowRate = solve().M(0);
    EXPECT_NEAR(solveAgain("TRCE\n").M(0) / flowRate, 1.0, 0.03);
}

TEST_F(Flame, ContinuesThroughARegridToWhereAColdStartArrives) {
    const std::string changes = "PRES 1.5\nXEND 0.45\nGRAD 0.1\nCURV 0.2\n";
    const Solution direct = solve(changes);
    const Solution continued = solve("CNTN\nEND\nNOFT\nJJRG 20\nXSTR -0.01\n" + changes);
    EXPECT_THAT(readFile("premix.out"), HasSubstr("REGRIDDING FROM"));
    EXPECT_EQ(continued.X.front(), -0.01);
    EXPECT_NEAR(continued.M(0) / direct.M(0), 1.0, 0.02);
}

TEST_F(Flame, RestartsFromItsOwnSolution) {
    const Solution first = solve();
    const Solution again = solveAgain("PRES 3\n");  // The file's pressure holds.
    ASSERT_EQ(again.X, first.X);
    for (std::size_t i = 0; i < first.S.size(); ++i) {
        EXPECT_NEAR(again.S[i], first.S[i], 1e-4 * std::abs(first.S[i]) + 1e-9);
    }
    EXPECT_NEAR(solveAgain("TFIX 410\n").M(0) / first.M(0), 1.0, 0.01);
}

TEST_F(Flame, KeepsTheOldRestartFileAfterAFailure) {
    support::writeFile("RESTART.BIN", "older");
    EXPECT_THAT([&] { solve("TIME 0 1E-6\n"); },
                testing::ThrowsMessage<Stop>(HasSubstr("DID NOT CONVERGE")));
    EXPECT_EQ(readFile("RESTART.BIN"), "older");
    EXPECT_EQ(run->files.RIS.contents(), "");
    EXPECT_THAT(readFile("premix.out"), HasSubstr("DID NOT CONVERGE"));
}

TEST_F(Flame, KeepsTheOutputsOfAnUnderResolvedSolution) {
    EXPECT_EQ(solve("NADP 0\n").NPTS(), 21);
    EXPECT_THAT(readFile("premix.out"), HasSubstr("requires more mesh points"));
    EXPECT_THAT(run->files.RIS.contents(), HasSubstr("COORD [cm]"));
}

TEST_F(Flame, ReportsEveryPoint) {
    run->options.IRECOR = {species("H2")};
    run->options.ISENS = 2;
    run->files.FLU.emplace();
    run->units.RP[1].COSV = 1;
    solve("BURN\nTGIV\nNOFT\nNPTS 2\nXCEN 0.25\nWMIX 0.01\n");  // No pass: the guess is reported.
    EXPECT_THAT(run->files.RIS.contents(),
                HasSubstr("    COORD [cm]        TEMPER       RHO     PRESS [ata]\n"
                          "  0.5000000        2400.000   0.17E+00      1.000\n"
                          " MOL W. (g/mol) =    33.7\n\n"
                          "       CONVERSION  =   0.000 % \n\n"
                          "  SPECIES     CONCENTR.      MOLE  FRACT.     MASS FRACT.\n\n"
                          "  H2O      0.1450"));
    EXPECT_THAT(run->files.SEL.contents(), HasSubstr("OM(NKEY)= 0.0000E+00 CONV %=  0.000\n"));
    EXPECT_FALSE(run->files.FLU->contents().empty());
    EXPECT_EQ(readFile("ksym.bin").size(), 4 + 8 + 16 * scheme.NS() + 4);
}

// Mass fractions that sum to 0.98 over the species, with something left in THIRD's slot, as a
// restart file may hold. The scheme has molecules only.
TEST_F(Flame, ReportsTheMoleculesMoleFractionsScaledByTheSumOfTheMassFractions) {
    ASSERT_EQ(scheme.IRAD1(), scheme.NS());
    Solution flame(scheme.NS(), {0.1});
    flame.T(0) = 1000;
    const std::pair<const char*, double> fractions[] = {
        {"H2", 0.02}, {"O2", 0.2}, {"H2O", 0.1}, {"AR", 0.655}, {"OH", 0.005}};
    double moles = 0;  // per gram
    for (const auto& [name, Y] : fractions) {
        flame.Y(0)[species(name)] = Y;
        moles += Y * scheme.inverseWT[species(name)];
    }
    flame.Y(0)[scheme.ITHIRD] = 0.5;
    PRINTREAZ(*run, flame, 1013250.0);

    const std::string report = run->files.RIS.contents();
    for (const auto& [name, Y] : fractions) {
        const std::string line = "\n  " + records::padded(name, 5) + "   ";
        const auto start = report.find(line);
        ASSERT_NE(start, std::string::npos) << name;
        double concentration = 0, moleFraction = 0, massFraction = 0;
        std::istringstream(report.substr(start + line.size())) >> concentration >> moleFraction >>
            massFraction;
        const double X = Y * scheme.inverseWT[species(name)] / moles;
        EXPECT_NEAR(moleFraction / (0.98 * X), 1, 1e-6) << name;
        EXPECT_NEAR(massFraction / (Y / 0.98), 1, 1e-6) << name;
    }
}

TEST_F(Flame, ReactionSensitivitiesAgreeWithReruns) {
    solve();
    run->options.ISENS = 1;
    run->options.IRECOR = {species("OH")};
    run->files.SNY.emplace();
    const Solution base = solveAgain("SENS OH\n");
    EXPECT_THAT(run->files.soot.back().contents(), HasSubstr("  COORDINATA      OH  "));

    const int NR = scheme.NR();
    records::ByteReader file(run->files.SNY->contents(), "SNY");
    ASSERT_EQ(file.integer(), NR);
    file.text(80 * NR);
    ASSERT_EQ(file.integer(), 3);
    EXPECT_EQ(file.text(45), "OH             TEMPERATURE    VELOCITY       ");
    std::vector<double> outlet;
    for (int j = 0; j < base.NPTS(); ++j) outlet = file.reals(4 + 3 * NR);
    EXPECT_EQ(file.remaining(), 0);
    EXPECT_EQ(outlet[2], outletTemperature(base));

    int checked = 0;
    for (int i = 0; i < NR; ++i) {
        const double predicted = outlet[4 + 3 * i + 2];
        if (std::abs(predicted) < 0.05) continue;
        scheme_file::CompiledScheme faster = scheme;
        faster.reactions[i].AR *= 1.01;
        run.emplace(kinetics::KINDATA(faster));
        const double found = std::log(solveAgain().M(0) / base.M(0)) / std::log(1.01);
        EXPECT_NEAR(predicted / found, 1.0, 0.02) << scheme.reactions[i].REACTXT;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

/// x, then the sensitivities of T and M, in the last row of a species' table in "hsen.ris".
std::array<double, 3> heatSensitivitiesAtOutlet(const std::string& name, int points) {
    const std::string tables = readFile("hsen.ris");
    std::istringstream table(tables.substr(tables.find("SPECIE " + name + "\n")));
    std::string row;
    for (int line = 0; line < 2 + points; ++line) std::getline(table, row);
    std::array<double, 3> values{};
    std::istringstream(row) >> values[0] >> values[1] >> values[2];
    return values;
}

// The reruns shift the enthalpy of the energy equation alone, and keep the scheme's equilibria.
TEST_F(Flame, HeatOfFormationSensitivitiesAgreeWithReruns) {
    solve();
    const Solution base = solveAgain("TRCE\nHSEN\n");
    records::TextFile output;
    FLAMEOPTS options;
    KeywordReader(records::LineReader(readFile("premix.inp")), scheme.NAMES, scheme.ITHIRD, output)
        .RDKEY(options);

    constexpr double share = 1e-4;
    for (const char* name : {"H2O", "H", "O2"}) {
        Mixture mixture(run->scheme, run->state);
        std::array<double, 2> A6{};
        gas::CKRHEX(species(name) + 1, mixture.gas, A6);
        A6 = {A6[0] + share * A6[0], A6[1] + share * A6[0]};
        gas::CKRHEX(-(species(name) + 1), mixture.gas, A6);
        Solution rerun = base;
        rerun.JFIX = pointAtTemperature(base, options.TFIX);
        Solver solver{bvp::BVSOLV({})};
        ASSERT_EQ(solvePass(solver, mixture, options, Grid::fixed, rerun, output),
                  bvp::REPORT::SUCCESS);

        const auto [x, ofT, ofM] = heatSensitivitiesAtOutlet(name, base.NPTS());
        const double changeOfT = std::log(outletTemperature(rerun) / outletTemperature(base));
        EXPECT_NEAR(changeOfT / share / ofT, 1.0, 0.002) << name;
        EXPECT_NEAR(std::log(rerun.M(0) / base.M(0)) / share / ofM, 1.0, 0.002) << name;
    }
}

TEST(FlameRates, CKRDEX2ReadsOrStoresTheFactorOfOneReaction) {
    FLAMERATE rates{.FACT = {1.0, 1.0, 1.0}};
    double RD = 2.5;
    CKRDEX2(-2, rates, RD);
    RD = 0;
    CKRDEX2(2, rates, RD);
    EXPECT_EQ(RD, 2.5);
    EXPECT_THAT(rates.FACT, testing::ElementsAre(1.0, 2.5, 1.0));
    for (const int I : {0, 4, -4}) {
        EXPECT_THAT([&] { CKRDEX2(I, rates, RD); },
                    testing::ThrowsMessage<Stop>(HasSubstr("is not within 1 to 3")));
    }
    EXPECT_EQ(RD, 2.5);
}

TEST_F(Flame, SavesTheGasRecordsAndThenTheTransportRecords) {
    const Mixture mixture(run->scheme, run->state);
    records::ByteFile file;
    PRSAVE(mixture, file);
    records::ByteReader saved(file.contents(), "saved");
    for (int record = 0; record < 3; ++record) saved.record();
    EXPECT_EQ(saved.record().text(16), records::padded(scheme.NAMES.front(), 16));
    EXPECT_THAT(saved.record().integers(2), testing::ElementsAre(scheme.NS(), scheme.NS() - 1));
    saved.record();
    EXPECT_EQ(saved.remaining(), 0);
}

}  // namespace
}  // namespace flame
