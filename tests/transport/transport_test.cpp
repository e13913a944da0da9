// Transport properties against an independent code, and in the limits where theory knows them.
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

#include "gas/constants.h"
#include "records/input_file.h"
#include "support/gri30_gases.h"
#include "transport/mixture_averaged.h"
#include "transport/multicomponent.h"
#include "transport/save.h"

namespace {

using gas::standardAtmosphere;

MATCHER_P2(Within, percent, expected, "") {
    return std::abs(arg - expected) <= percent / 100.0 * std::abs(expected);
}

class Transport : public testing::Test {
protected:
    struct Properties {
        std::vector<double> D, thermalRatio, multiD, DT;
        double conductivity = 0, multiConductivity = 0;
    };

    void SetUp() override {
        SKIP_WITHOUT_SHARED_DATA();
        species = support::gri30Gases();
        work = COMPACT(transport::FITTRAN(species, support::dataFile("mechanisms/gri30_tran.dat")));
    }

    int slot(const std::string& name) const { return support::slotOf(name, species); }
    std::vector<double> mixture(const std::string& amounts) const {
        return support::moleFractions(amounts, species);
    }

    const transport::Gas& gasNamed(const std::string& name) const {
        return *std::ranges::find(work.fits.gases, slot(name), &transport::Gas::slot);
    }

    double binaryDiffusion(const std::string& first, const std::string& second, double T) const {
        const auto* gases = work.fits.gases.data();
        const auto pair = transport::pairIndex(&gasNamed(first) - gases, &gasNamed(second) - gases);
        return std::exp(transport::evaluate(work.fits.diffusion[pair], std::log(T)));
    }

    Properties at(double T, const std::vector<double>& X, double P = standardAtmosphere) {
        const std::vector<double> unset(count, -1);
        Properties p{unset, unset, std::vector<double>(count * count, -1), unset};
        MCADIF(P, T, X, work, p.D);
        MCATDR(T, X, work, p.thermalRatio);
        MCMDIF(P, T, X, count, work, p.multiD);
        p.conductivity = MCACON(T, X, work);
        p.multiConductivity = MCMCDT(T, X, work, species, p.DT);
        return p;
    }

    static constexpr int count = 54;
    gas::WorkArrays species;
    transport::WorkArrays work;
};

TEST_F(Transport, PureGasesAndPairsAgreeWithTheReference) {
    for (const auto& row : support::readCsv(support::dataFile("reference/transport_species.csv"))) {
        SCOPED_TRACE(row.text("species") + " " + row.text("T_K"));
        const transport::Gas& gas = gasNamed(row.text("species"));
        const double lnT = std::log(row.number("T_K"));
        EXPECT_THAT(std::exp(transport::evaluate(gas.viscosity, lnT)),
                    Within(3.3, row.number("viscosity_g/(cm s)")));
        EXPECT_THAT(std::exp(transport::evaluate(gas.conductivity, lnT)),
                    Within(3.3, row.number("conductivity_erg/(cm s K)")));
    }
    for (const auto& row : support::readCsv(support::dataFile("reference/transport_binary.csv"))) {
        EXPECT_THAT(
            binaryDiffusion(row.text("species_1"), row.text("species_2"), row.number("T_K")),
            Within(1.3, row.number("D_cm2/s") * row.number("P_atm")));
    }
}

TEST_F(Transport, MixturesAgreeWithTheReference) {
    for (const auto& row : support::readCsv(support::dataFile("reference/transport_mixture.csv"))) {
        const std::string& name = row.text("species");
        SCOPED_TRACE(name + " " + row.text("T_K"));
        const Properties p = at(row.number("T_K"), mixture(row.text("composition")),
                                row.number("P_atm") * standardAtmosphere);
        EXPECT_THAT(p.conductivity, Within(0.7, row.number("conductivity_mix_erg/(cm s K)")));
        EXPECT_THAT(p.multiConductivity,
                    Within(0.2, row.number("conductivity_multi_erg/(cm s K)")));
        EXPECT_THAT(p.D[slot(name)], Within(0.2, row.number("D_mix_cm2/s")));
        for (const std::string other : {"H2", "H2O", "N2"}) {
            EXPECT_THAT(p.multiD[slot(name) + slot(other) * count],
                        Within(0.2, row.number("D_multi_" + other + "_cm2/s")));
        }
        EXPECT_NEAR(std::reduce(p.DT.begin(), p.DT.end()), 0, 1e-18);
        if (name != "H" && name != "H2") {
            EXPECT_EQ(p.thermalRatio[slot(name)], 0);
            continue;
        }
        const double DT = row.number("D_thermal_g/(cm s)");
        EXPECT_THAT(p.DT[slot(name)], Within(0.4, DT));
        const double molarDensity =
            row.number("P_atm") * standardAtmosphere / (gas::gasConstant * row.number("T_K"));
        const double simpleDT =
            -p.D[slot(name)] * p.thermalRatio[slot(name)] * molarDensity * gasNamed(name).molarMass;
        EXPECT_THAT(simpleDT / DT, testing::DoubleNear(1.5, 0.3));
    }
}

TEST_F(Transport, PureAndBinaryMixturesReduceToTheirFits) {
    const double T = 1000;
    for (const std::string name : {"N2", "H2O", "CO2", "AR"}) {
        const Properties p = at(T, mixture(name + ":1"));
        const double own = std::exp(transport::evaluate(gasNamed(name).conductivity, std::log(T)));
        EXPECT_THAT(p.conductivity, Within(1e-6, own));
        EXPECT_THAT(p.multiConductivity, Within(1, own));
        EXPECT_THAT(p.D[slot("H")], Within(1e-6, binaryDiffusion("H", name, T)));
    }
    const Properties p = at(T, mixture("H2:1 N2:3"), 2 * standardAtmosphere);
    const double binary = binaryDiffusion("H2", "N2", T) / 2;
    EXPECT_THAT(p.multiD[slot("H2") + slot("N2") * count], Within(1e-6, binary));
    EXPECT_THAT(p.multiD[slot("N2") + slot("H2") * count], Within(1e-6, binary));
}

TEST_F(Transport, AbsentGasesGetTheLimitOfAVanishingFractionAndThirdGetsNothing) {
    std::vector<double> absent = mixture("H2:2 H:0.1 O2:1 H2O:0.5 N2:4 AR:0.1");
    std::vector<double> traces = absent;
    for (double& x : traces) x += 1e-10;
    absent[slot("CH4")] = -1e-5;
    absent[slot("THIRD")] = 0.5;
    const Properties limit = at(1500, absent);
    const Properties full = at(1500, traces);

    using testing::DoubleNear, testing::Pointwise;
    EXPECT_THAT(limit.multiD, Pointwise(DoubleNear(1e-5), full.multiD));
    EXPECT_THAT(limit.D, Pointwise(DoubleNear(1e-5), full.D));
    EXPECT_THAT(limit.DT, Pointwise(DoubleNear(1e-11), full.DT));
    EXPECT_THAT(limit.multiConductivity, Within(1e-5, full.multiConductivity));

    const int third = slot("THIRD");
    EXPECT_THAT((std::vector{full.D[third], full.DT[third], full.thermalRatio[third],
                             full.multiD[third], full.multiD[third * count]}),
                testing::Each(0));
}

TEST_F(Transport, SavesItsFits) {
    records::ByteFile file;
    MCSAVE(work, file);
    records::ByteReader reader(file.contents(), "saved");
    EXPECT_THAT(reader.record().integers(5), testing::ElementsAre(54, 53, 2, 1, 0));
    EXPECT_EQ(reader.record().remaining(), 8 * (2 + 53 * 14 + 53 * 27 * 4 + 2 * 53 * 4));
}

}  // namespace
