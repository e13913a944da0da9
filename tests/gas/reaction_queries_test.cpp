// Stoichiometry, kinds of reaction and sums over the stoichiometry of the small mechanism.
#include <gmock/gmock.h>

#include "gas/properties.h"
#include "gas/reaction_queries.h"
#include "gas/reaction_rates.h"
#include "gas/reaction_tables.h"
#include "records/fatal_error.h"
#include "small_mechanism.h"

namespace {

namespace mech = small_mechanism;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int LD = mech::KK + 2;  // Room to spare in every column.

/// Element (K, I) of a matrix with leading dimension LD, both from 1.
template <typename Value>
Value at(const std::vector<Value>& matrix, int K, int I) {
    return matrix[(I - 1) * LD + K - 1];
}

struct Queries : testing::Test {
    gas::WorkArrays work = mech::workArrays();

    /// Sets one real of RCKWRK, by the table's offset and the position in it.
    void setReal(int offset, int position, double value) {
        work.RCKWRK[offset - 1 + position] = value;
    }
};

TEST_F(Queries, StoichiometryCountsEverySlotWithASpecies) {
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_COEFFS - 1 + 2] = -3;  // An empty slot of reaction 1.
    std::vector<int> NU(LD * mech::II, 99), NUF(LD * mech::II, 99);
    gas::CKNU(LD, work, NU);
    gas::CKNUF(LD, work, NUF);
    EXPECT_EQ(at(NU, mech::H, 2), -2);
    EXPECT_EQ(at(NU, mech::H2, 2), 1);
    EXPECT_EQ(at(NUF, mech::H, 2), -2);
    EXPECT_EQ(at(NUF, mech::H2, 2), 0);
    EXPECT_EQ(at(NU, mech::N2, 8), 0);  // A collider on both sides.
    EXPECT_EQ(at(NUF, mech::N2, 8), -1);
    EXPECT_EQ(at(NU, mech::E, 9), 0);
    EXPECT_EQ(at(NU, mech::O2, 12), 0);  // Real coefficients are stored as reals.
    int sum = 0;
    for (int K = 1; K <= mech::KK; ++K) sum += std::abs(at(NU, K, 1));
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(NU[mech::KK], 99);  // Rows past the species are left alone.
}

TEST_F(Queries, RealCoefficientsArePacked) {
    int count = 0;
    std::vector<int> reactions(2, 9), counts(2, 9), species(LD * 2, 9);
    std::vector<double> coefficients(LD * 2, 9);
    gas::CKIRNU(2, LD, work, count, reactions, counts, species, coefficients);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(reactions, ElementsAre(12, 0));
    EXPECT_THAT(counts, ElementsAre(3, 0));
    EXPECT_THAT(std::vector(species.begin(), species.begin() + 4),
                ElementsAre(mech::H2, mech::O2, mech::H2O, 0));
    EXPECT_THAT(std::vector(coefficients.begin(), coefficients.begin() + 3),
                ElementsAre(-1.0, -0.5, 1.0));
    // Without room: all cleared, but the count stays.
    gas::CKIRNU(0, LD, work, count, reactions, counts, species, coefficients);
    EXPECT_EQ(count, 1);
    gas::CKIRNU(2, 5, work, count, reactions, counts, species, coefficients);
    EXPECT_EQ(count, 1);
    EXPECT_THAT(reactions, ElementsAre(0, 0));
    EXPECT_EQ(species[0], 0);
}

TEST_F(Queries, ChangedOrdersArePackedByDirection) {
    int forward = 0, reverse = 0;
    std::vector<int> forwardReactions(1), reverseReactions(1);
    std::vector<double> forwardOrders(LD, 9), reverseOrders(LD, 9);
    gas::CKIORD(1, LD, work, forward, forwardReactions, forwardOrders, reverse, reverseReactions,
                reverseOrders);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(reverse, 1);
    EXPECT_THAT(forwardReactions, ElementsAre(13));
    EXPECT_EQ(forwardOrders[mech::H2 - 1], 1.5);
    EXPECT_EQ(forwardOrders[mech::O2 - 1], 0.5);
    EXPECT_EQ(forwardOrders[mech::OH - 1], 0);
    EXPECT_EQ(reverseOrders[mech::OH - 1], 1.7);
    gas::CKIORD(1, mech::KK - 1, work, forward, forwardReactions, forwardOrders, reverse,
                reverseReactions, reverseOrders);
    EXPECT_EQ(forward + reverse, 0);
    EXPECT_THAT(forwardReactions, ElementsAre(0));
}

TEST_F(Queries, KindsOfReactionAreGivenByReaction) {
    std::vector<int> ITHB(mech::II), IREV(mech::II), IEIM(mech::II), IEXC(mech::II);
    std::vector<double> EEXC(mech::II);
    gas::CKITR(work, ITHB, IREV);
    EXPECT_THAT(ITHB, ElementsAre(-1, 2, 0, 1, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1));
    EXPECT_THAT(IREV, ElementsAre(4, 2, 3, 2, 3, 3, 4, 4, 4, -4, -2, -3, 3, -3));
    gas::CKIEIM(work, IEIM);
    EXPECT_EQ(IEIM[8], 2);
    EXPECT_EQ(std::count(IEIM.begin(), IEIM.end(), -1), mech::II - 1);
    gas::CKIEXC(work, IEXC, EEXC);
    EXPECT_EQ(IEXC[8], 1);
    EXPECT_EQ(EEXC[8], 12.5);
    EXPECT_EQ(IEXC[0], -1);
    EXPECT_EQ(EEXC[0], 0);
}

TEST_F(Queries, FalloffParametersAreCopiedAsTheirFormReadsThem) {
    // The Troe reaction's code becomes 5, which copies nothing.
    work.ICKWRK[gas::CKPTRS.OFF_FALLOFF_TYPE] = 5;
    std::vector<int> forms(mech::II, 9), colliders(mech::II, 9);
    std::vector<double> parameters(LD * mech::II, 9);
    gas::CKFAL(LD, work, forms, colliders, parameters);
    EXPECT_THAT(forms, ElementsAre(0, 0, 1, 5, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(colliders[4], mech::N2);
    EXPECT_EQ(colliders[2], 0);
    const auto column = [&](int I, int rows) {
        return std::vector(parameters.begin() + (I - 1) * LD,
                           parameters.begin() + (I - 1) * LD + rows);
    };
    EXPECT_THAT(column(3, 8), ElementsAre(6.4e20, -1.72, 262.0, 0, 0, 0, 0, 0));
    EXPECT_THAT(column(4, 8), testing::Each(0.0));
    EXPECT_THAT(column(5, 8), ElementsAre(4.0e22, -2.0, 0.0, 0.58, 210.0, 1200.0, 4000.0, 0));
    EXPECT_THAT(column(6, 8), ElementsAre(3.0e20, -1.5, 50.0, 0.5, 300.0, 900.0, 1.2, 0.1));
    EXPECT_EQ(parameters[8], 9);  // Beyond the eight rows.
}

TEST_F(Queries, EfficienciesAreOneUnlessStored) {
    std::vector<double> AKI(LD * mech::II);
    gas::CKTHB(LD, work, AKI);
    for (int K = 1; K <= mech::KK; ++K) {
        EXPECT_EQ(at(AKI, K, 1), 1.0);
        EXPECT_EQ(at(AKI, K, 2), K == mech::H2O ? 12.0 : K == mech::N2 ? 0.5 : 1.0);
        EXPECT_EQ(at(AKI, K, 3), 1.0);
    }
}

TEST_F(Queries, HeatsOfReactionSumOverTheCoefficients) {
    std::vector<double> H(mech::KK);
    gas::CKHML(1500, work, H);
    EXPECT_DOUBLE_EQ(gas::CKHRX(13, H, work),
                     2 * H[mech::OH - 1] - H[mech::H2 - 1] - H[mech::O2 - 1]);
    EXPECT_DOUBLE_EQ(gas::CKHRX(12, H, work),
                     -H[mech::H2 - 1] - 0.5 * H[mech::O2 - 1] + H[mech::H2O - 1]);
    EXPECT_DOUBLE_EQ(gas::CKHRX(8, H, work), 2 * H[mech::O - 1] - H[mech::O2 - 1]);
    // A real coefficient of 0.0009 counts for nothing here.
    setReal(gas::CKPTRS.OFF_REALCOEFS, 1, -0.0009);
    EXPECT_DOUBLE_EQ(gas::CKHRX(12, H, work), -H[mech::H2 - 1] + H[mech::H2O - 1]);
    EXPECT_THROW(gas::CKHRX(15, H, work), records::FatalError);
}

TEST_F(Queries, ContributionsAddUpToTheProductionRates) {
    std::vector<double> Q(mech::II), WDOT(mech::KK), CIK(mech::II), CDOT(mech::KK), DDOT(mech::KK);
    gas::CKQXP(mech::P, mech::T, mech::X, work, Q);
    gas::CKWXP(mech::P, mech::T, mech::X, work, WDOT);
    gas::CKCDXP(mech::P, mech::T, mech::X, work, CDOT, DDOT);
    for (int K = 1; K <= mech::KK; ++K) {
        gas::CKCONT(K, Q, work, CIK);
        double sum = 0;
        for (const double c : CIK) sum += c;
        EXPECT_NEAR(sum, WDOT[K - 1], 1e-13 * std::max(CDOT[K - 1], DDOT[K - 1])) << K;
    }
    gas::CKCONT(mech::O2, Q, work, CIK);
    EXPECT_EQ(CIK[11], -0.5 * Q[11]);
    EXPECT_EQ(CIK[0], 0);
    EXPECT_THROW(gas::CKCONT(0, Q, work, CIK), records::FatalError);
}

}  // namespace
