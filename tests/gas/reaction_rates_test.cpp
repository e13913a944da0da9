// Production rates, rates of progress, creation and destruction, characteristic times and
// equilibrium constants, in every form of the state.
#include <gmock/gmock.h>

#include <cmath>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/reaction_queries.h"
#include "gas/reaction_rates.h"
#include "gas/reaction_tables.h"
#include "small_mechanism.h"

namespace {

namespace mech = small_mechanism;
using Values = std::vector<double>;

struct RateRoutines : testing::Test {
    gas::WorkArrays work = mech::workArrays();
    Values C = Values(mech::KK), Y = Values(mech::KK);
    double RHO = 0;
    Values gross = Values(mech::KK);  ///< Creation or destruction, whichever is larger.

    RateRoutines() {
        gas::CKXTCP(mech::P, mech::T, mech::X, work, C);
        gas::CKXTY(mech::X, work, Y);
        RHO = gas::CKRHOY(mech::P, mech::T[0], Y, work);
        Values DDOT(mech::KK);
        gas::CKCDXP(mech::P, mech::T, mech::X, work, gross, DDOT);
        for (int k = 0; k < mech::KK; ++k) gross[k] = std::max(gross[k], DDOT[k]);
    }

    /// Production rates agree to `tolerance` of the gross rates.
    void expectSameProduction(const Values& actual, const Values& expected,
                              double tolerance = 1e-13) const {
        for (int k = 0; k < mech::KK; ++k) {
            EXPECT_NEAR(actual[k], expected[k], tolerance * gross[k]) << "species " << k + 1;
        }
    }
};

TEST_F(RateRoutines, EveryFormOfTheStateGivesTheSameProductionRates) {
    Values WDOT(mech::KK);
    gas::CKWC(mech::T, C, work, WDOT);
    expectSameProduction(WDOT, mech::wdot, 1e-12);
    const auto expectForm = [&](auto routine, double PorRHO, const Values& fractions) {
        Values other(mech::KK);
        routine(PorRHO, mech::T, fractions, work, other);
        expectSameProduction(other, WDOT);
    };
    expectForm(gas::CKWXP, mech::P, mech::X);
    expectForm(gas::CKWXR, RHO, mech::X);
    expectForm(gas::CKWYP, mech::P, Y);
    expectForm(gas::CKWYR, RHO, Y);

    // The multi-temperature twins, with every species at the gas temperature.
    const std::vector<int> atGasTemperature(mech::KK, 1);
    Values twin(mech::KK);
    gas::PKWYP(mech::P, mech::T, atGasTemperature, Y, work, twin);
    expectSameProduction(twin, WDOT);

    // Given the constants of the temperature step, the same again.
    Values kf(mech::II), kr(mech::II);
    gas::CKKFRT(0, mech::T, work, kf, kr);
    EXPECT_EQ(kf[0], mech::kfT[0]);
    gas::CKWYPK(mech::P, mech::T, Y, kf, kr, work, twin);
    expectSameProduction(twin, WDOT);
    gas::PKWYPK(mech::P, mech::T, atGasTemperature, Y, kf, kr, work, twin);
    expectSameProduction(twin, WDOT);
}

TEST_F(RateRoutines, RatesOfProgressMakeUpTheProductionRates) {
    Values q(mech::II), fwd(mech::II), rev(mech::II), WDOT(mech::KK);
    gas::CKQXP(mech::P, mech::T, mech::X, work, q);
    gas::CKKFKR(mech::P, mech::T, mech::X, work, fwd, rev);
    gas::CKWXP(mech::P, mech::T, mech::X, work, WDOT);
    for (int i = 0; i < mech::II; ++i) {
        EXPECT_NEAR(fwd[i], mech::qf[i], 1e-12 * mech::qf[i]);
        EXPECT_NEAR(rev[i], mech::qr[i], 1e-12 * mech::qr[i]);
        EXPECT_EQ(q[i], fwd[i] - rev[i]);
    }
    // The sum over reactions of coefficient times rate, the real ones included.
    Values sum(mech::KK);
    const auto lines = mech::reactions();
    for (int i = 0; i < mech::II; ++i) {
        for (const auto& [side, sign] :
             {std::pair{&lines[i].reactants, -1.0}, {&lines[i].products, 1.0}}) {
            for (const auto& term : *side) sum[term.species - 1] += sign * term.coefficient * q[i];
        }
    }
    expectSameProduction(sum, WDOT);

    for (const auto routine : {gas::CKQYP, gas::CKQYR}) {
        Values other(mech::II);
        routine(routine == gas::CKQYP ? mech::P : RHO, mech::T, Y, work, other);
        for (int i = 0; i < mech::II; ++i) EXPECT_NEAR(other[i], q[i], 1e-13 * (fwd[i] + rev[i]));
    }
    Values twin(mech::II);
    gas::PKQYP(mech::P, mech::T, std::vector<int>(mech::KK, 1), Y, work, twin);
    for (int i = 0; i < mech::II; ++i) EXPECT_NEAR(twin[i], q[i], 1e-13 * (fwd[i] + rev[i]));
}

TEST_F(RateRoutines, CreationLessDestructionIsProduction) {
    Values WDOT(mech::KK), CDOT(mech::KK), DDOT(mech::KK);
    gas::CKWC(mech::T, C, work, WDOT);
    const auto expectSplit = [&](auto call) {
        call();
        Values net(mech::KK);
        for (int k = 0; k < mech::KK; ++k) {
            EXPECT_GE(CDOT[k], 0);
            EXPECT_GE(DDOT[k], 0);
            net[k] = CDOT[k] - DDOT[k];
        }
        expectSameProduction(net, WDOT);
    };
    expectSplit([&] { gas::CKCDC(mech::T, C, work, CDOT, DDOT); });
    expectSplit([&] { gas::CKCDXR(RHO, mech::T, mech::X, work, CDOT, DDOT); });
    expectSplit([&] { gas::CKCDYP(mech::P, mech::T, Y, work, CDOT, DDOT); });
    expectSplit([&] { gas::CKCDYR(RHO, mech::T, Y, work, CDOT, DDOT); });
    expectSplit(
        [&] { gas::PKCDYP(mech::P, mech::T, std::vector<int>(mech::KK, 1), Y, work, CDOT, DDOT); });
    // H2O2 is made by reactions 4 and 6 and used by 11, which is irreversible.
    EXPECT_NEAR(DDOT[mech::H2O2 - 1], mech::qf[10] + mech::qr[3] + mech::qr[5],
                1e-12 * DDOT[mech::H2O2 - 1]);
}

TEST_F(RateRoutines, CharacteristicTimesDivideConcentrationsByDestruction) {
    Values CDOT(mech::KK), DDOT(mech::KK), TAU(mech::KK), reference(mech::KK);
    gas::CKCDC(mech::T, C, work, reference, DDOT);
    const auto expectTimes = [&] {
        const std::span<const double> left = gas::rateWorkAreasOf(work).WORK_K1;
        for (int k = 0; k < mech::KK; ++k) {
            EXPECT_NEAR(CDOT[k], reference[k], 1e-13 * gross[k]);
            EXPECT_NEAR(left[k], DDOT[k], 1e-13 * gross[k]);
            EXPECT_NEAR(TAU[k], C[k] / DDOT[k], 1e-12 * TAU[k]);
        }
    };
    gas::CKCTC(mech::T, C, work, CDOT, TAU);
    expectTimes();
    gas::CKCTXP(mech::P, mech::T, mech::X, work, CDOT, TAU);
    expectTimes();
    gas::CKCTXR(RHO, mech::T, mech::X, work, CDOT, TAU);
    expectTimes();
    gas::CKCTYP(mech::P, mech::T, Y, work, CDOT, TAU);
    expectTimes();
    gas::CKCTYR(RHO, mech::T, Y, work, CDOT, TAU);
    expectTimes();
    gas::PKCTYP(mech::P, mech::T, std::vector<int>(mech::KK, 1), Y, work, CDOT, TAU);
    expectTimes();

    // A species that nothing destroys: its concentration over SMALL.
    Values none(mech::KK);
    none[mech::N2 - 1] = 1e-6;
    gas::CKCTC(mech::T, none, work, CDOT, TAU);
    EXPECT_EQ(TAU[mech::N2 - 1], 1e-6 / gas::CKMACH.SMALL);
    EXPECT_EQ(TAU[mech::H2 - 1], 0);
}

TEST_F(RateRoutines, ElectronsAtTheirOwnTemperatureChangeTheConcentrations) {
    std::vector<int> KTEMP(mech::KK, 1);
    KTEMP[mech::E - 1] = 2;
    Values hot(mech::KK), cold(mech::KK);
    gas::PKYTCP(mech::P, mech::T, KTEMP, Y, work, hot);
    gas::CKYTCP(mech::P, mech::T, Y, work, cold);
    const double moles = 1 / gas::CKMMWY(Y, work);
    const double share = Y[mech::E - 1] / 5.486e-4 / moles;
    for (int k = 0; k < mech::KK; ++k) {
        EXPECT_NEAR(hot[k], cold[k] / (1 - share + share * 20000 / 1500), 1e-13 * cold[k]);
    }
    Values WDOT(mech::KK), twin(mech::KK);
    gas::PKWYP(mech::P, mech::T, KTEMP, Y, work, twin);
    gas::CKWC(mech::T, hot, work, WDOT);
    expectSameProduction(twin, WDOT);

    // The characteristic times take the same concentrations as the rates.
    Values CDOT(mech::KK), DDOT(mech::KK), TAU(mech::KK);
    gas::CKCDC(mech::T, hot, work, CDOT, DDOT);
    gas::PKCTYP(mech::P, mech::T, KTEMP, Y, work, CDOT, TAU);
    for (int k = 0; k < mech::KK; ++k) {
        EXPECT_NEAR(TAU[k], hot[k] / (gas::CKMACH.SMALL + DDOT[k]), 1e-12 * TAU[k]) << k + 1;
    }
}

TEST_F(RateRoutines, ARealCoefficientReactionCountsItsIntegerCoefficientsToo) {
    Values WDOT(mech::KK), CDOT(mech::KK), DDOT(mech::KK), Q(mech::II), CIK(mech::II);
    Values before(mech::KK), createdBefore(mech::KK), destroyedBefore(mech::KK);
    gas::CKWC(mech::T, C, work, before);
    gas::CKCDC(mech::T, C, work, createdBefore, destroyedBefore);
    // H2 + 0.5 O2 => H2O, reaction 12, given the integer coefficients of H2 + O2 => H2O as well.
    const int first = gas::CKPTRS.OFF_STOICH_COEFFS - 1 + 11 * 6;
    work.ICKWRK[first] = -1;
    work.ICKWRK[first + 1] = -1;
    work.ICKWRK[first + 3] = 1;
    gas::CKWC(mech::T, C, work, WDOT);
    gas::CKCDC(mech::T, C, work, CDOT, DDOT);
    gas::CKQC(mech::T, C, work, Q);
    const double q = Q[11];  // Irreversible: all forward.
    EXPECT_NEAR(q, mech::qf[11], 1e-12 * q);
    for (const auto& [k, integer] : {std::pair{mech::H2, -1}, {mech::O2, -1}, {mech::H2O, 1}}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(WDOT[k - 1], before[k - 1] + integer * q, 1e-13 * gross[k - 1]);
        EXPECT_NEAR(CDOT[k - 1], createdBefore[k - 1] + (integer > 0 ? q : 0),
                    1e-13 * gross[k - 1]);
        EXPECT_NEAR(DDOT[k - 1], destroyedBefore[k - 1] + (integer < 0 ? q : 0),
                    1e-13 * gross[k - 1]);
    }
    gas::CKCONT(mech::O2, Q, work, CIK);
    EXPECT_DOUBLE_EQ(CIK[11], -1.5 * q);
    Values H(mech::KK);
    gas::CKHML(1500, work, H);
    EXPECT_DOUBLE_EQ(gas::CKHRX(12, H, work),
                     2 * (H[mech::H2O - 1] - H[mech::H2 - 1]) - 1.5 * H[mech::O2 - 1]);
}

TEST_F(RateRoutines, EquilibriumConstantsDependOnTheTemperaturesAlone) {
    Values Kc(mech::II), other(mech::II);
    gas::CKEQC(mech::T, C, work, Kc);
    for (int i = 0; i < mech::II; ++i) EXPECT_NEAR(Kc[i], mech::Kc[i], 1e-12 * mech::Kc[i]);
    const Values nothing(mech::KK);
    for (const auto routine : {gas::CKEQXP, gas::CKEQXR, gas::CKEQYP, gas::CKEQYR}) {
        routine(7, mech::T, nothing, work, other);
        EXPECT_EQ(other, Kc);
    }
}

TEST_F(RateRoutines, ListsGiveTheirValuesByReaction) {
    Values A(mech::II), B(mech::II), E(mech::II), WL(mech::II);
    gas::CKABE(work, A, B, E);
    EXPECT_EQ(A[6], 2.0e13);
    EXPECT_EQ(B[0], 2.67);
    EXPECT_EQ(E[7], 59400.0);
    gas::CKWL(work, WL);
    EXPECT_THAT(WL, testing::Each(testing::AnyOf(0.0, 309.0)));
    EXPECT_EQ(WL[13], 309.0);
}

TEST(RateRoutinesWithoutReactions, GiveZeroProduction) {
    gas::WorkArrays work = gas::CKINIT(2, 0);
    gas::storeSpecies(1, mech::species("H2", 2.016, 3.3, -1000.0, -3.2), work);
    gas::storeSpecies(2, mech::species("O2", 31.998, 3.6, -1200.0, 3.7), work);
    Values WDOT{5, 5};
    gas::CKWYP(1e6, 1000.0, Values{0.5, 0.5}, work, WDOT);
    EXPECT_THAT(WDOT, testing::ElementsAre(0, 0));
}

}  // namespace
