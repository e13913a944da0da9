// Rates of the gas-phase library's reactions for one state of a gas.
#include "gas/reaction_rates.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/rate_core.h"
#include "gas/rate_steps.h"

namespace gas {
namespace {

/// The tables that a rate routine reads and the areas that it writes.
struct Evaluation {
    ReactionTables tables;
    RateWorkAreas areas;
};

/// The tables, checked for a temperature argument of `temperatures` values.
Evaluation prepare(WorkArrays& work, int temperatures) {
    Evaluation e{reactionTablesOf(work), rateWorkAreasOf(work)};
    checkReactionTables(e.tables, temperatures);
    return e;
}

/// Runs the concentration step on the concentrations in WORK_K1 and the rate constants in KF_T
/// and KR_T: the forward and reverse rates of progress end in WORK_I1 and WORK_I2.
void concentrationStep(const Evaluation& e, Temperatures T) {
    const RateWorkAreas& a = e.areas;
    concentrationStep(e.tables, T.gas(), a.WORK_K1, a.KF_T, a.KR_T, a.WORK_I1, a.WORK_I2,
                      a.WORK_I3);
}

/// The temperature step, then `compose` puts the concentrations into WORK_K1, then the
/// concentration step.
template <typename Compose>
Evaluation evaluate(WorkArrays& work, Temperatures T, Compose compose) {
    Evaluation e = prepare(work, T.count());
    const RateWorkAreas& a = e.areas;
    temperatureStep(e.tables, T, a.WORK_K1, a.KF_T, a.KR_T, a.WORK_I1);
    compose(a.WORK_K1);
    concentrationStep(e, T);
    return e;
}

// The ways of giving a composition, as functions that write its concentrations.

auto givenConcentrations(std::span<const double> C) {
    return [C](std::span<double> into) {
        requireLength(C, std::ssize(into), "The concentrations");
        std::copy_n(C.begin(), into.size(), into.begin());
    };
}

template <auto conversion>
auto converted(double PorRHO, Temperatures T, std::span<const double> fractions,
               const WorkArrays& work) {
    return [=, &work](std::span<double> into) { conversion(PorRHO, T, fractions, work, into); };
}

auto multiTemperature(double P, Temperatures T, std::span<const int> KTEMP,
                      std::span<const double> Y, const WorkArrays& work) {
    return [=, &work](std::span<double> into) { PKYTCP(P, T, KTEMP, Y, work, into); };
}

// What the routines make of an evaluation.

void production(const Evaluation& e, std::span<double> WDOT) {
    const ReactionTables& t = e.tables;
    const RateWorkAreas& a = e.areas;
    requireLength(WDOT, t.KK, "The production rates");
    std::fill_n(WDOT.begin(), t.KK, 0.0);
    // Slot by slot, reaction by reaction. Runs of one species are summed in a register, which
    // keeps the order of the additions.
    for (int n = 0; n < t.NSLOT; ++n) {
        int current = 0;
        double sum = 0;
        for (int i = 0; i < t.II; ++i) {
            const std::size_t slot = static_cast<std::size_t>(i) * t.NSLOT + n;
            const int k = t.KSLOT[slot];
            if (k == 0) continue;
            const double term = t.ICOEF[slot] * (a.WORK_I1[i] - a.WORK_I2[i]);
            if (k == current) {
                sum += term;
                continue;
            }
            if (current != 0) WDOT[current - 1] = sum;
            current = k;
            sum = WDOT[k - 1] + term;
        }
        if (current != 0) WDOT[current - 1] = sum;
    }
    for (std::size_t L = 0; L < t.IRC.size(); ++L) {
        const int i = t.IRC[L] - 1;
        const double q = a.WORK_I1[i] - a.WORK_I2[i];
        for (int n = 0; n < t.NSLOT; ++n) {
            const int k = t.KSLOT[static_cast<std::size_t>(i) * t.NSLOT + n];
            if (k != 0) WDOT[k - 1] += q * t.RCOEF[L * t.NSLOT + n];
        }
    }
}

void progress(const Evaluation& e, std::span<double> Q) {
    requireLength(Q, e.tables.II, "The rates of progress");
    for (int i = 0; i < e.tables.II; ++i) Q[i] = e.areas.WORK_I1[i] - e.areas.WORK_I2[i];
}

/// Reactant slots are 1 to 3, each with the product slot three places on.
void creationAndDestruction(const Evaluation& e, std::span<double> CDOT, std::span<double> DDOT) {
    const ReactionTables& t = e.tables;
    const RateWorkAreas& a = e.areas;
    requireLength(CDOT, t.KK, "The creation rates");
    requireLength(DDOT, t.KK, "The destruction rates");
    for (int k = 0; k < t.KK; ++k) {
        CDOT[k] = 0;
        DDOT[k] = 0;
    }
    const auto add = [&](int k, double toCreation, double toDestruction) {
        CDOT[k - 1] += toCreation;
        DDOT[k - 1] += toDestruction;
    };
    for (int i = 0; i < t.II; ++i) {
        const double qf = a.WORK_I1[i];
        const double qr = a.WORK_I2[i];
        const std::size_t column = static_cast<std::size_t>(i) * t.NSLOT;
        for (int N = 0; N < 3; ++N) {
            const int KR = t.KSLOT[column + N];
            const int KP = t.KSLOT[column + N + 3];
            if (KR != 0) {
                const double n = std::abs(t.ICOEF[column + N]);
                add(KR, n * qr, n * qf);
            }
            if (KP != 0) {
                const double n = t.ICOEF[column + N + 3];
                add(KP, n * qf, n * qr);
            }
        }
    }
    for (std::size_t L = 0; L < t.IRC.size(); ++L) {
        const int i = t.IRC[L] - 1;
        const double qf = a.WORK_I1[i];
        const double qr = a.WORK_I2[i];
        const std::size_t column = static_cast<std::size_t>(i) * t.NSLOT;
        const double* r = &t.RCOEF[L * t.NSLOT];
        for (int N = 0; N < 3; ++N) {
            const int KR = t.KSLOT[column + N];
            const int KP = t.KSLOT[column + N + 3];
            if (KR != 0) add(KR, qr * std::abs(r[N]), qf * std::abs(r[N]));
            if (KP != 0) add(KP, qf * r[N + 3], qr * r[N + 3]);
        }
    }
}

/// Characteristic times from the destruction rates in WORK_K1.
void characteristicTimes(std::span<const double> C, WorkArrays& work, std::span<double> TAU) {
    const RateWorkAreas a = rateWorkAreasOf(work);
    requireLength(TAU, std::ssize(a.WORK_K1), "The characteristic times");
    for (std::size_t k = 0; k < a.WORK_K1.size(); ++k) {
        TAU[k] = C[k] / (CKMACH.SMALL + a.WORK_K1[k]);
    }
}

/// The characteristic times of a composition, whose concentrations go into WORK_K2.
template <typename Compose>
void characteristicTimesOf(Compose compose, WorkArrays& work, std::span<double> TAU) {
    const std::span<double> concentrations = rateWorkAreasOf(work).WORK_K2;
    compose(concentrations);
    characteristicTimes(concentrations, work, TAU);
}

void equilibriumConstants(WorkArrays& work, Temperatures T, std::span<double> EQKC) {
    const Evaluation e = prepare(work, T.count());
    const RateWorkAreas& a = e.areas;
    requireLength(EQKC, e.tables.II, "The equilibrium constants");
    temperatureStep(e.tables, T, a.WORK_K1, a.KF_T, a.KR_T, a.WORK_I1);
    std::copy_n(a.WORK_I1.begin(), e.tables.II, EQKC.begin());
}

/// The concentration step on rate constants that the caller gives.
template <typename Compose>
Evaluation withGivenConstants(WorkArrays& work, Temperatures T, Compose compose,
                              std::span<const double> RKFT, std::span<const double> RKRT) {
    // No temperature but the first is read.
    Evaluation e = prepare(work, std::numeric_limits<int>::max());
    const RateWorkAreas& a = e.areas;
    compose(a.WORK_K1);
    requireLength(RKFT, e.tables.II, "The forward rate constants");
    requireLength(RKRT, e.tables.II, "The reverse rate constants");
    std::copy_n(RKFT.begin(), e.tables.II, a.KF_T.begin());
    std::copy_n(RKRT.begin(), e.tables.II, a.KR_T.begin());
    concentrationStep(e, T);
    return e;
}

}  // namespace

void CKABE(const WorkArrays& work, std::span<double> A, std::span<double> B, std::span<double> E) {
    const ReactionTables t = reactionTablesOf(work);
    for (const std::span<double> out : {A, B, E}) requireLength(out, t.II, "An Arrhenius output");
    for (int i = 0; i < t.II; ++i) {
        const std::size_t j = static_cast<std::size_t>(i) * t.LPAR;
        A[i] = t.ARRPAR[j];
        B[i] = t.ARRPAR[j + 1];
        E[i] = t.ARRPAR[j + 2];
    }
}

void CKKFRT(double /*P*/, Temperatures T, WorkArrays& work, std::span<double> RKFT,
            std::span<double> RKRT) {
    const Evaluation e = prepare(work, T.count());
    const RateWorkAreas& a = e.areas;
    requireLength(RKFT, e.tables.II, "The forward rate constants");
    requireLength(RKRT, e.tables.II, "The reverse rate constants");
    temperatureStep(e.tables, T, a.WORK_K1, a.KF_T, a.KR_T, a.WORK_I1);
    std::copy_n(a.KF_T.begin(), e.tables.II, RKFT.begin());
    std::copy_n(a.KR_T.begin(), e.tables.II, RKRT.begin());
}

void CKKFKR(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> FWDK, std::span<double> REVK) {
    const Evaluation e = evaluate(work, T, converted<CKXTCP>(P, T, X, work));
    requireLength(FWDK, e.tables.II, "The forward rates of progress");
    requireLength(REVK, e.tables.II, "The reverse rates of progress");
    std::copy_n(e.areas.WORK_I1.begin(), e.tables.II, FWDK.begin());
    std::copy_n(e.areas.WORK_I2.begin(), e.tables.II, REVK.begin());
}

void CKWC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> WDOT) {
    production(evaluate(work, T, givenConcentrations(C)), WDOT);
}

void CKWXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> WDOT) {
    production(evaluate(work, T, converted<CKXTCP>(P, T, X, work)), WDOT);
}

void CKWXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> WDOT) {
    production(evaluate(work, T, converted<CKXTCR>(RHO, T, X, work)), WDOT);
}

void CKWYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> WDOT) {
    production(evaluate(work, T, converted<CKYTCP>(P, T, Y, work)), WDOT);
}

void CKWYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> WDOT) {
    production(evaluate(work, T, converted<CKYTCR>(RHO, T, Y, work)), WDOT);
}

void CKWYPK(double P, Temperatures T, std::span<const double> Y, std::span<const double> RKFT,
            std::span<const double> RKRT, WorkArrays& work, std::span<double> WDOT) {
    production(withGivenConstants(work, T, converted<CKYTCP>(P, T, Y, work), RKFT, RKRT), WDOT);
}

void CKWL(const WorkArrays& work, std::span<double> WL) {
    const ReactionTables t = reactionTablesOf(work);
    checkReactionTables(t, std::numeric_limits<int>::max());
    requireLength(WL, t.II, "The wavelengths");
    std::fill_n(WL.begin(), t.II, 0.0);
    for (std::size_t n = 0; n < t.IWL.size(); ++n) WL[t.IWL[n] - 1] = t.WL[n];
}

void CKQC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> Q) {
    progress(evaluate(work, T, givenConcentrations(C)), Q);
}

void CKQXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> Q) {
    progress(evaluate(work, T, converted<CKXTCP>(P, T, X, work)), Q);
}

void CKQXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
           std::span<double> Q) {
    progress(evaluate(work, T, converted<CKXTCR>(RHO, T, X, work)), Q);
}

void CKQYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> Q) {
    progress(evaluate(work, T, converted<CKYTCP>(P, T, Y, work)), Q);
}

void CKQYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
           std::span<double> Q) {
    progress(evaluate(work, T, converted<CKYTCR>(RHO, T, Y, work)), Q);
}

void CKCDC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> CDOT,
           std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, givenConcentrations(C)), CDOT, DDOT);
}

void CKCDXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, converted<CKXTCP>(P, T, X, work)), CDOT, DDOT);
}

void CKCDXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, converted<CKXTCR>(RHO, T, X, work)), CDOT, DDOT);
}

void CKCDYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, converted<CKYTCP>(P, T, Y, work)), CDOT, DDOT);
}

void CKCDYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, converted<CKYTCR>(RHO, T, Y, work)), CDOT, DDOT);
}

void CKCTC(Temperatures T, std::span<const double> C, WorkArrays& work, std::span<double> CDOT,
           std::span<double> TAU) {
    CKCDC(T, C, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimes(C, work, TAU);
}

void CKCTXP(double P, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU) {
    CKCDXP(P, T, X, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimesOf(converted<CKXTCP>(P, T, X, work), work, TAU);
}

void CKCTXR(double RHO, Temperatures T, std::span<const double> X, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU) {
    CKCDXR(RHO, T, X, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimesOf(converted<CKXTCR>(RHO, T, X, work), work, TAU);
}

void CKCTYP(double P, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU) {
    CKCDYP(P, T, Y, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimesOf(converted<CKYTCP>(P, T, Y, work), work, TAU);
}

void CKCTYR(double RHO, Temperatures T, std::span<const double> Y, WorkArrays& work,
            std::span<double> CDOT, std::span<double> TAU) {
    CKCDYR(RHO, T, Y, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimesOf(converted<CKYTCR>(RHO, T, Y, work), work, TAU);
}

void PKWYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
           WorkArrays& work, std::span<double> WDOT) {
    production(evaluate(work, T, multiTemperature(P, T, KTEMP, Y, work)), WDOT);
}

void PKWYPK(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            std::span<const double> RKFT, std::span<const double> RKRT, WorkArrays& work,
            std::span<double> WDOT) {
    production(withGivenConstants(work, T, multiTemperature(P, T, KTEMP, Y, work), RKFT, RKRT),
               WDOT);
}

void PKQYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
           WorkArrays& work, std::span<double> Q) {
    progress(evaluate(work, T, multiTemperature(P, T, KTEMP, Y, work)), Q);
}

void PKCDYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            WorkArrays& work, std::span<double> CDOT, std::span<double> DDOT) {
    creationAndDestruction(evaluate(work, T, multiTemperature(P, T, KTEMP, Y, work)), CDOT, DDOT);
}

void PKCTYP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            WorkArrays& work, std::span<double> CDOT, std::span<double> TAU) {
    PKCDYP(P, T, KTEMP, Y, work, CDOT, rateWorkAreasOf(work).WORK_K1);
    characteristicTimesOf(multiTemperature(P, T, KTEMP, Y, work), work, TAU);
}

void CKEQC(Temperatures T, std::span<const double> /*C*/, WorkArrays& work,
           std::span<double> EQKC) {
    equilibriumConstants(work, T, EQKC);
}

void CKEQXP(double /*P*/, Temperatures T, std::span<const double> /*X*/, WorkArrays& work,
            std::span<double> EQKC) {
    equilibriumConstants(work, T, EQKC);
}

void CKEQXR(double /*RHO*/, Temperatures T, std::span<const double> /*X*/, WorkArrays& work,
            std::span<double> EQKC) {
    equilibriumConstants(work, T, EQKC);
}

void CKEQYP(double /*P*/, Temperatures T, std::span<const double> /*Y*/, WorkArrays& work,
            std::span<double> EQKC) {
    equilibriumConstants(work, T, EQKC);
}

void CKEQYR(double /*RHO*/, Temperatures T, std::span<const double> /*Y*/, WorkArrays& work,
            std::span<double> EQKC) {
    equilibriumConstants(work, T, EQKC);
}

}  // namespace gas
