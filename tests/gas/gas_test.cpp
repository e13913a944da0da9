// The layout of the work arrays, and the identities that the properties obey.
#include <gmock/gmock.h>

#include <cmath>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/save.h"
#include "records/fatal_error.h"
#include "records/input_file.h"

namespace {

using gas::gasConstant;
using testing::DoubleEq;
using testing::ElementsAre;
using Values = std::array<double, 3>;

gas::WorkArrays threeSlots() {
    gas::WorkArrays work = gas::CKINIT(3, 5);
    gas::storeSpecies(1,
                      {"A",
                       2,
                       {300, 1000, 4000},
                       {3, 1e-3, -2e-6, 3e-9, -1e-12, -900, 4},
                       {4, 0, 0, 0, 0, 70, 1}},
                      work);
    gas::storeSpecies(2, {.name = "THIRD", .lowerFit = {9}, .upperFit = {9}}, work);
    gas::storeSpecies(3, {"B", 40, {300, 1400, 4000}, {2.5}, {3.5}}, work);
    return work;
}

TEST(WorkArrays, AreSavedInTheirFixedLayout) {
    records::ByteFile file;
    CKSAVE(threeSlots(), file);
    records::ByteReader reader(file.contents(), "saved");

    std::vector<int> pointers(85);
    for (const auto& [member, value] : std::vector<std::pair<int, int>>{
             {2, 3},   {3, 5},   {6, 3},   {7, 5},   {8, 6},   {9, 7},   {10, 14},
             {30, 1},  {34, 2},  {58, 1},  {59, 4},  {60, 13}, {71, 55}, {72, 56},
             {73, 57}, {74, 58}, {75, 63}, {78, 68}, {79, 71}, {80, 74}, {81, 77},
             {82, 80}, {83, 85}, {84, 90}, {85, 95}}) {
        pointers[member - 1] = value;
    }
    EXPECT_EQ(reader.record().integers(85), pointers);
    EXPECT_THAT(reader.record().integers(4), ElementsAre(1, 3, 3, 3));
    const std::vector<double> reals = reader.record().reals(99);
    EXPECT_THAT((std::vector{reals[2], reals[4], reals[12], reals[19], reals[54], reals[56]}),
                ElementsAre(40, 1000, 3, 4, 8.31451e7, 1013250));
    EXPECT_EQ(reader.record().text(21), "A               THIRD");
}

TEST(Thermodynamics, HeatCapacityEnthalpyAndGibbsEnergyAreConsistent) {
    const gas::WorkArrays work = threeSlots();
    const auto at = [&](auto property, double T) {
        Values values;
        property(T, work, values);
        return values[0];
    };
    const auto slope = [&](auto property, double T) {
        return (at(property, T + 0.01) - at(property, T - 0.01)) / 0.02;
    };
    for (const double T : {200.0, 800.0, 5000.0}) {
        EXPECT_NEAR(slope(gas::CKHML, T) / (2 * at(gas::CKCPMS, T)), 1, 1e-8);
        EXPECT_NEAR(slope(gas::CKSMH, T) * gasConstant * T * T / at(gas::CKHML, T), 1, 1e-7);
    }
    EXPECT_DOUBLE_EQ(at(gas::CKSMH, 2000), 4 * (std::log(2000) - 1) + 1 - 70.0 / 2000);
}

TEST(Thermodynamics, EachSpeciesChangesRangeAboveItsOwnMiddleTemperature) {
    const gas::WorkArrays work = threeSlots();
    Values cp;
    gas::CKCPMS(1400, work, cp);
    EXPECT_THAT(cp, ElementsAre(DoubleEq(2 * gasConstant), 0, DoubleEq(gasConstant / 16)));
    EXPECT_DOUBLE_EQ(gas::CKCPBS(1401, Values{0.2, 7, 0.8}, work), 0.47 * gasConstant);
}

// In and beyond both ranges, at either species' middle temperature and just above it.
TEST(Thermodynamics, EnthalpiesAndHeatCapacitiesTogetherAreThoseOfEachAlone) {
    const gas::WorkArrays work = threeSlots();
    for (const double T : {200.0, 1000.0, std::nextafter(1000.0, 2000.0), 1400.0, 1401.0, 5000.0}) {
        Values H, cp, bothH, bothCp;
        gas::CKHML(T, work, H);
        gas::CKCPMS(T, work, cp);
        gas::enthalpiesAndHeatCapacities(T, work, bothH, bothCp);
        EXPECT_EQ(bothH, H) << T;
        EXPECT_EQ(bothCp, cp) << T;
    }
}

TEST(Thermodynamics, TheHeatOfFormationCanBeShifted) {
    gas::WorkArrays work = threeSlots();
    std::array<double, 2> A6{};
    gas::CKRHEX(1, work, A6);
    EXPECT_THAT(A6, ElementsAre(-900, 70));
    gas::CKRHEX(-3, work, A6);
    Values H;
    gas::CKHML(2000, work, H);
    EXPECT_DOUBLE_EQ(H[2], 7070 * gasConstant);
}

TEST(Composition, ConversionsSkipTheMasslessSlot) {
    const gas::WorkArrays work = threeSlots();
    Values fractions{0.2, 7, 0.8};
    const double meanMolarMass = gas::CKMMWY(fractions, work);
    EXPECT_DOUBLE_EQ(meanMolarMass, 1 / 0.12);
    EXPECT_DOUBLE_EQ(gas::CKRHOY(1e6, 500, fractions, work), 1e6 / (0.12 * gasConstant * 500));
    EXPECT_EQ(gas::CKYTX(fractions, work, fractions), meanMolarMass);
    EXPECT_THAT(fractions, ElementsAre(DoubleEq(5.0 / 6), 0, DoubleEq(1.0 / 6)));
    gas::CKXTY(fractions, work, fractions);
    EXPECT_THAT(fractions, ElementsAre(DoubleEq(0.2), 0, DoubleEq(0.8)));
}

TEST(Composition, ConcentrationsOfTheMasslessSlotAreZero) {
    const gas::WorkArrays work = threeSlots();
    const Values X{0.5, 0.2, 0.5}, Y{0.2, 7, 0.8};
    const double P = 1e6;
    const double T = 500;
    const double total = P / (gasConstant * T);
    Values C;
    gas::CKXTCP(P, T, X, work, C);
    EXPECT_THAT(C, ElementsAre(DoubleEq(0.5 * total), 0, DoubleEq(0.5 * total)));
    gas::CKXTCR(21e-3, T, X, work, C);
    EXPECT_THAT(C, ElementsAre(DoubleEq(0.5e-3), 0, DoubleEq(0.5e-3)));
    gas::CKYTCP(P, T, Y, work, C);
    EXPECT_THAT(C, ElementsAre(DoubleEq(total / 0.12 * 0.1), 0, DoubleEq(total / 0.12 * 0.02)));
    gas::CKYTCR(2, T, Y, work, C);
    EXPECT_THAT(C, ElementsAre(DoubleEq(0.2), 0, DoubleEq(0.04)));
    // Species 3 at twice the temperature: the concentrations of both fall in proportion.
    const std::array<double, 2> temperatures{T, 2 * T};
    gas::PKYTCP(P, temperatures, std::array{1, 1, 2}, Y, work, C);
    const double share = 0.02 / 0.12;
    EXPECT_THAT(C, ElementsAre(DoubleEq(total / 0.12 * 0.1 / (1 + share)), 0,
                               DoubleEq(total / 0.12 * 0.02 / (1 + share))));
    EXPECT_THROW(gas::CKYTCP(P, T, Values{0, 1, 0}, work, C), records::FatalError);
    EXPECT_THROW(gas::CKXTCP(P, T, std::array{1.0}, work, C), records::FatalError);
}

}  // namespace
