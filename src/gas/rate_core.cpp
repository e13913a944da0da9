// The temperature and concentration steps of the rate evaluation.
#include "gas/rate_core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>

#include "gas/constants.h"
#include "gas/properties.h"
#include "gas/rate_steps.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"
#include "records/vector_math.h"

namespace gas {
namespace {

constexpr double SMALL = CKMACH.SMALL;
constexpr double EXPARG = CKMACH.EXPARG;
constexpr double BIG = CKMACH.BIG;
constexpr double largest = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();
/// No temperature number is read where this stands.
constexpr int anyTemperatures = std::numeric_limits<int>::max();

// The powers of the Landau-Teller terms, one and two thirds in single precision.
constexpr double oneThird = 1.0F / 3.0F;
constexpr double twoThirds = 2.0F / 3.0F;

void requirePositive(double T) {
    if (!(T > 0) || !std::isfinite(T)) {
        throw records::FatalError("A rate needs a positive temperature, not " + std::to_string(T));
    }
}

/// x^n by squaring, from the reciprocal for negative n; x^0 = 1.
inline double integerPower(double x, int n) {
    if (n == 1) return x;
    if (n < 0) {
        x = 1 / x;
        n = -n;
    }
    double power = 1;
    for (;;) {
        if ((n & 1) != 0) power *= x;
        n >>= 1;
        if (n == 0) return power;
        x *= x;
    }
}

/// A concentration to a real power; a negative one counts as 0.
inline double realPower(double c, double exponent) {
    return std::pow(c > 0 ? c : 0.0, exponent);
}

/// K times a positive factor, infinite where the product would overflow.
inline double scaled(double K, double factor) {
    return records::productOverflows(K, factor) ? infinity : K * factor;
}

/// Whether a / b rounds beyond the largest double, for b >= SMALL, without overflowing itself.
/// That happens where a / b >= 2^1024 - 2^970, half-way from the largest double to 2^1024, that
/// is where 2^1023 b - |a| / 2 <= 2^969 b. Both powers of b are exact, and so is the difference
/// wherever it could be that small; a divisor of 1 or more leaves every finite a finite.
inline bool quotientOverflows(double a, double b) {
    const double below1 = std::min(b, 1 - 0x1p-53);
    return (b < 1) & (below1 * 0x1p1023 - std::abs(a) * 0.5 <= below1 * 0x1p969);
}

/// a / max(b, SMALL) for b >= 0, or BIG in size where that quotient would overflow. An infinite
/// b gives 0. Without branches, for the vector units.
inline double flooredQuotient(double a, double b) {
    b = std::max(b, SMALL);
    const bool capped = quotientOverflows(a, b);
    return (capped ? std::copysign(BIG, a) : a) / (capped ? 1.0 : b);
}

inline double arrhenius(const double* parameters, double lnT, double T) {
    return parameters[0] * std::exp(parameters[1] * lnT - parameters[2] / T);
}

/// Element (row, column) of a table stored by columns, both from 1.
template <typename Value>
inline Value at(std::span<const Value> table, int rows, int row, int column) {
    return table[static_cast<std::size_t>(column - 1) * rows + row - 1];
}

/// The sum of the coefficients of slots 1 to 6 of column `column`.
template <typename Value>
inline Value sumOfSix(std::span<const Value> table, int rows, int column) {
    Value sum = 0;
    for (int n = 1; n <= 6; ++n) sum += at(table, rows, n, column);
    return sum;
}

/// exp(B / T^(1/3) + C / T^(2/3)).
inline double landauTeller(std::span<const double> parameters, int rows, int n, double T) {
    return std::exp(at(parameters, rows, 1, n) / std::pow(T, oneThird) +
                    at(parameters, rows, 2, n) / std::pow(T, twoThirds));
}

void requireOutputs(const ReactionTables& t, std::initializer_list<std::span<double>> outputs) {
    for (const std::span<double> output : outputs) requireLength(output, t.II, "A rate output");
}

/// For every reaction, Kc = min(S, EXPARG) with S the sum of coefficient times SMH over its
/// slots, and nu = the sum of its coefficients in slots 1 to 6. `fixedSlots` is NSLOT where the
/// compiler may know it, and 0 elsewhere.
template <int fixedSlots>
void gibbsSums(const ReactionTables& t, std::span<const double> SMH, std::span<double> Kc,
               std::span<double> nu) {
    const int slots = fixedSlots > 0 ? fixedSlots : t.NSLOT;
    const int* k = t.KSLOT.data();
    const int* coefficient = t.ICOEF.data();
    for (int i = 0; i < t.II; ++i, k += slots, coefficient += slots) {
        double S = 0;
        int change = 0;
        for (int n = 0; n < slots; ++n) {
            // A selection rather than a branch: empty slots are frequent and unpredictable.
            const double term = coefficient[n] * SMH[std::max(k[n], 1) - 1];
            S += k[n] != 0 ? term : 0.0;
            change += n < 6 ? coefficient[n] : 0;
        }
        Kc[i] = std::min(S, EXPARG);
        nu[i] = change;
    }
}

/// Steps 1 and 2: Arrhenius constants with their forward Landau-Teller terms.
void forwardConstants(const ReactionTables& t, double T1, std::span<double> kf) {
    const int II = t.II;
    const double lnT = std::log(T1);
#pragma omp simd
    for (int i = 0; i < II; ++i) {
        const double* p = &t.ARRPAR[static_cast<std::size_t>(i) * t.LPAR];
        kf[i] = p[1] * lnT - p[2] / T1;
    }
    records::exponentiate(kf.first(II));
    for (int i = 0; i < II; ++i) kf[i] *= t.ARRPAR[static_cast<std::size_t>(i) * t.LPAR];
    for (std::size_t n = 0; n < t.ILTF.size(); ++n) {
        kf[t.ILTF[n] - 1] *= landauTeller(t.LTFPAR, t.LLT, n + 1, T1);
    }
}

/// Steps 3 to 5: exp(min(S, EXPARG)) into Kc, and each reaction's change in moles into nu.
void pressureEquilibriumConstants(const ReactionTables& t, double T1, std::span<double> SMH,
                                  std::span<double> Kc, std::span<double> nu) {
    CKSMH(T1, *t.thermo, SMH);
    if (t.NSLOT == 6) {
        gibbsSums<6>(t, SMH, Kc, nu);
    } else {
        gibbsSums<0>(t, SMH, Kc, nu);
    }
    for (std::size_t n = 0; n < t.IRC.size(); ++n) {
        const int I = t.IRC[n];
        double S = 0;
        for (int m = 1; m <= t.NSLOT; ++m) {
            const int k = at(t.KSLOT, t.NSLOT, m, I);
            if (k != 0) S += at(t.RCOEF, t.NSLOT, m, n + 1) * SMH[k - 1];
        }
        Kc[I - 1] = std::min(S, EXPARG);
    }
    records::exponentiate(Kc.first(t.II));
}

/// Steps 6 and 7: the conversion to concentration units with c0, the concentration at one
/// atmosphere, to the changes in moles `nu`. A constant that would overflow becomes infinite.
void toConcentrationUnits(const ReactionTables& t, double c0, std::span<const double> nu,
                          std::span<double> Kc) {
    const int II = t.II;
    // The common changes in moles take their power, and the largest constant whose product with
    // it stays finite, from a table.
    constexpr int maxCommon = 3;
    std::array<double, 2 * maxCommon + 1> powers{}, thresholds{};
    for (int change = -maxCommon; change <= maxCommon; ++change) {
        powers[change + maxCommon] = integerPower(c0, change);
        thresholds[change + maxCommon] = records::productThreshold(powers[change + maxCommon]);
    }
#pragma omp simd
    for (int i = 0; i < II; ++i) {
        const int change = static_cast<int>(nu[i]);
        const bool common = std::abs(change) <= maxCommon;
        const int row = std::clamp(change, -maxCommon, maxCommon) + maxCommon;
        const bool overflows = common & (Kc[i] > thresholds[row]);
        const double product = Kc[i] * ((common & !overflows) ? powers[row] : 1.0);
        Kc[i] = overflows ? infinity : product;
    }
    for (int i = 0; i < II; ++i) {
        const int change = static_cast<int>(nu[i]);
        if (std::abs(change) > maxCommon) Kc[i] = scaled(Kc[i], integerPower(c0, change));
    }
    for (std::size_t n = 0; n < t.IRC.size(); ++n) {
        double& K = Kc[t.IRC[n] - 1];
        K = scaled(K, std::pow(c0, sumOfSix(t.RCOEF, t.NSLOT, n + 1)));
    }
}

/// Steps 8 to 10: reverse constants from the equilibrium constants or from their own
/// parameters, and reverse Landau-Teller terms.
void reverseConstants(const ReactionTables& t, double T1, std::span<const double> kf,
                      std::span<double> kr, std::span<double> Kc) {
    const int II = t.II;
#pragma omp simd
    for (int i = 0; i < II; ++i) {
        const double quotient = flooredQuotient(kf[i], Kc[i]);
        kr[i] = t.IFREV[i] > 0 ? quotient : 0;
    }
    const double lnT = std::log(T1);
    for (std::size_t n = 0; n < t.IRVP.size(); ++n) {
        const int i = t.IRVP[n] - 1;
        kr[i] = arrhenius(&t.RVPAR[n * t.LPAR], lnT, T1);
        Kc[i] = flooredQuotient(kf[i], kr[i]);
    }
    for (std::size_t n = 0; n < t.ILTR.size(); ++n) {
        const int i = t.ILTR[n] - 1;
        kr[i] *= landauTeller(t.LTRPAR, t.LLT, n + 1, T1);
        Kc[i] = flooredQuotient(kf[i], kr[i]);
    }
}

/// Steps that the gas temperature T1 alone decides. Returns the reference concentration c0.
CLONED_PER_INSTRUCTION_SET
double gasTemperatureSteps(const ReactionTables& t, double T1, std::span<double> SMH,
                           std::span<double> kf, std::span<double> kr, std::span<double> Kc) {
    forwardConstants(t, T1, kf);
    // kr serves as scratch for the changes in moles until the reverse constants replace them.
    pressureEquilibriumConstants(t, T1, SMH, Kc, kr);
    const double c0 = t.PA / (t.RU * T1);
    toConcentrationUnits(t, c0, kr, Kc);
    reverseConstants(t, T1, kf, kr, Kc);
    return c0;
}

/// The reactions at a temperature of their own, and the two fits.
void otherTemperatureSteps(const ReactionTables& t, Temperatures T, double c0, std::span<double> kf,
                           std::span<double> kr, std::span<double> Kc) {
    for (std::size_t n = 0; n < t.IOTR.size(); ++n) {
        const int I = t.IOTR[n];
        const int i = I - 1;
        const double Tk = T(t.KOTR[n]);
        const double lnTk = std::log(Tk);
        kr[i] = 0;
        kf[i] = arrhenius(&t.ARRPAR[static_cast<std::size_t>(i) * t.LPAR], lnTk, Tk);
        const double r = t.PA / (Tk * t.RU) / c0;
        Kc[i] = scaled(Kc[i], integerPower(r, sumOfSix(t.ICOEF, t.NSLOT, I)));
        for (std::size_t m = 0; m < t.IRC.size(); ++m) {
            if (t.IRC[m] == I)
                Kc[i] = scaled(Kc[i], std::pow(r, sumOfSix(t.RCOEF, t.NSLOT, m + 1)));
        }
        if (t.IFREV[i] > 0) kr[i] = flooredQuotient(kf[i], Kc[i]);
        for (std::size_t m = 0; m < t.IRVP.size(); ++m) {
            if (t.IRVP[m] != I) continue;
            kr[i] = arrhenius(&t.RVPAR[m * t.LPAR], lnTk, Tk);
            Kc[i] = flooredQuotient(kf[i], kr[i]);
        }
    }

    for (std::size_t n = 0; n < t.IEVF.size(); ++n) {
        const int i = t.IEVF[n] - 1;
        const double Te = T(2);
        const double x = std::log(Te / 11600.0);
        kr[i] = 0;
        kf[i] = arrhenius(&t.ARRPAR[static_cast<std::size_t>(i) * t.LPAR], std::log(Te), Te);
        double S = 0;
        for (int j = 1; j <= t.LEVF; ++j)
            S += at(t.EVFPAR, t.LEVF, j, n + 1) * integerPower(x, j - 1);
        kf[i] *= std::exp(S);
    }

    const double lnBIG = std::log(BIG);
    for (std::size_t n = 0; n < t.IITF.size(); ++n) {
        const int I = t.IITF[n];
        const int i = I - 1;
        kr[i] = 0;
        double Tk = T.gas();
        for (std::size_t m = 0; m < t.IOTR.size(); ++m) {
            if (t.IOTR[m] == I) Tk = T(t.KOTR[m]);
        }
        const double* p = &t.ARRPAR[static_cast<std::size_t>(i) * t.LPAR];
        const double k = p[0] * std::pow(Tk, p[1]);
        double S = 0;
        for (int j = 1; j <= t.LITF; ++j) {
            if (S < lnBIG && Tk < std::pow(BIG, 1.0 / j)) {
                S += at(t.ITFPAR, t.LITF, j, n + 1) / std::pow(Tk, j);
            } else {
                S = lnBIG;
            }
        }
        S = std::min(S, lnBIG);
        // exp(S) stays below about BIG, but exp(S) k can overflow: it is BIG wherever it would.
        const double factor = std::exp(S);
        const bool overflows = k > largest || (k > 0 && records::productOverflows(k, factor));
        kf[i] = overflows ? BIG : std::min(factor * k, BIG);
    }
}

/// What a fall-off form code below 1 stands for.
enum class LowFormCodes { lindemann, troe };

void thirdBodySteps(const ReactionTables& t, std::span<const double> C, std::span<double> CTB) {
    if (t.ITB.empty()) return;
    double CTOT = 0;
    for (const double c : C) CTOT += c;
    for (std::size_t n = 0; n < t.ITB.size(); ++n) {
        double& M = CTB[t.ITB[n] - 1];
        M = CTOT;
        for (int l = 1; l <= t.NTBSP[n]; ++l) {
            const int n1 = static_cast<int>(n) + 1;
            M = (at(t.TBEFF, t.LTB, l, n1) - 1.0) * C[at(t.KTBSP, t.LTB, l, n1) - 1] + M;
        }
    }
}

/// exp(-T / scale) as the exponent that the vector units take: far below any that counts for a
/// scale of 0, whose limit the term then is.
inline double decayExponent(double T, double scale) {
    return scale == 0 ? -1000.0 : -T / scale;
}

/// The fall-off entries go in chunks through the vector units, with their scratch on the stack.
constexpr std::size_t falloffChunk = 32;

/// Entries [begin, begin + count) of the fall-off list, and their intermediate values. `form`
/// holds their form codes as the step reads them, and 0 for an entry without a forward rate
/// constant, which keeps both.
struct FalloffChunk {
    using Values = std::array<double, falloffChunk>;

    std::size_t begin = 0, count = 0;
    std::span<const int> form;
    Values Pr{}, L{}, first{}, second{}, third{};

    std::span<double> all(Values& values) const { return std::span(values).first(count); }
};

/// The reduced pressures, with log10 of them in L, and in first to third the exponentials of
/// the terms of Fcent or of the SRI form; a form reads only its own rows.
void reducedPressures(const ReactionTables& t, double T, std::span<const double> C, FalloffChunk& c,
                      std::span<double> CTB, std::span<const double> kf) {
    const double lnT = std::log(T);
    const auto P = [&](std::size_t j) { return &t.FOPAR[(c.begin + j) * t.LFO]; };
    for (std::size_t j = 0; j < c.count; ++j) c.Pr[j] = P(j)[1] * lnT - P(j)[2] / T;
    records::exponentiate(c.all(c.Pr));
    for (std::size_t j = 0; j < c.count; ++j) {
        const std::size_t n = c.begin + j;
        const int i = t.IFO[n] - 1;
        const double* p = P(j);
        const double k0 = p[0] * c.Pr[j];
        double M = 0;
        if (t.KFOCOL[n] == 0) {
            M = CTB[i];
            CTB[i] = 1.0;
        } else {
            M = C[t.KFOCOL[n] - 1];
        }
        const int form = c.form[j];
        c.Pr[j] = form == 0 ? 0 : k0 * M / kf[i];
        c.L[j] = std::max(c.Pr[j], SMALL);
        c.first[j] = c.second[j] = c.third[j] = -1000.0;
        if (form == 2) c.first[j] = -p[4] / T;
        if (form >= 3) c.first[j] = decayExponent(T, p[4]);
        if (form >= 2) c.second[j] = decayExponent(T, p[5]);
        if (form == 4) c.third[j] = -p[6] / T;
    }
    for (auto* values : {&c.first, &c.second, &c.third}) records::exponentiate(c.all(*values));
    records::takeLogarithms(c.all(c.L));
    for (std::size_t j = 0; j < c.count; ++j) c.L[j] *= std::numbers::log10e;
}

/// The Troe factors F into `second`, and the SRI form's base into `third`.
void troeFactors(const ReactionTables& t, FalloffChunk& c) {
    for (std::size_t j = 0; j < c.count; ++j) {
        const double alpha = c.form[j] >= 2 ? t.FOPAR[(c.begin + j) * t.LFO + 3] : 0.0;
        c.third[j] = c.form[j] == 2 ? alpha * c.first[j] + c.second[j]
                                    : (1.0 - alpha) * c.first[j] + alpha * c.second[j] + c.third[j];
        c.first[j] = std::max(c.third[j], SMALL);
    }
    records::takeLogarithms(c.all(c.first));
    for (std::size_t j = 0; j < c.count; ++j) {
        // The constants of the Troe form are those of single precision.
        const double Lc = c.first[j] * std::numbers::log10e;
        const double N = 0.75 - double{1.27F} * Lc;
        const double x = c.L[j] - (double{0.4F} + double{0.67F} * Lc);
        const double denominator = N - double{0.14F} * x;
        const double ratio = x / (denominator == 0 ? 1.0 : denominator);
        const double log10F = denominator == 0 ? 0 : Lc / (1.0 + ratio * ratio);
        c.second[j] = log10F * std::numbers::ln10;
    }
    records::exponentiate(c.all(c.second));
}

CLONED_PER_INSTRUCTION_SET
void falloffChunkSteps(const ReactionTables& t, double T, std::span<const double> C,
                       FalloffChunk& c, std::span<double> CTB, std::span<double> kf,
                       std::span<double> kr) {
    reducedPressures(t, T, C, c, CTB, kf);
    troeFactors(t, c);
    for (std::size_t j = 0; j < c.count; ++j) {
        const int form = c.form[j];
        if (form == 0) continue;
        const std::size_t n = c.begin + j;
        const int i = t.IFO[n] - 1;
        double G = c.Pr[j] / (1.0 + c.Pr[j]);
        if (form == 2) {
            const double* p = &t.FOPAR[n * t.LFO];
            const double X = 1.0 / (1.0 + c.L[j] * c.L[j]);
            G = p[6] * std::pow(c.third[j], X) * std::pow(T, p[7]) * G;
        } else if (form > 2) {
            G = c.second[j] * G;
        }
        kf[i] = G * kf[i];
        kr[i] = G * kr[i];
    }
}

void falloffSteps(const ReactionTables& t, double T, std::span<const double> C,
                  LowFormCodes lowCodes, std::span<double> CTB, std::span<double> kf,
                  std::span<double> kr) {
    std::array<int, falloffChunk> form{};
    for (std::size_t begin = 0; begin < t.IFO.size(); begin += falloffChunk) {
        const std::size_t count = std::min(falloffChunk, t.IFO.size() - begin);
        for (std::size_t j = 0; j < count; ++j) {
            int code = t.IFOFRM[begin + j];
            if (code < 1) code = lowCodes == LowFormCodes::lindemann ? 1 : 3;
            // Nothing to reduce without a forward rate constant, and Pr would be infinite.
            form[j] = kf[t.IFO[begin + j] - 1] == 0 ? 0 : code;
        }
        FalloffChunk chunk{.begin = begin, .count = count, .form = std::span(form).first(count)};
        falloffChunkSteps(t, T, C, chunk, CTB, kf, kr);
    }
}

/// The rates of progress kf C1^|nu1| C2^|nu2| C3^|nu3| and kr C4^nu4 C5^nu5 C6^nu6, where a slot
/// is used only if it and every slot before it on its side hold a species.
template <typename Coefficient, typename Power>
inline void massAction(const int* k, const Coefficient* nu, std::span<const double> C, double kf,
                       double kr, Power power, double& forward, double& reverse) {
    forward = power(C[k[0] - 1], std::abs(nu[0])) * kf;
    reverse = power(C[k[3] - 1], nu[3]) * kr;
    if (k[1] != 0) {
        forward = power(C[k[1] - 1], std::abs(nu[1])) * forward;
        if (k[2] != 0) forward = power(C[k[2] - 1], std::abs(nu[2])) * forward;
    }
    if (k[4] != 0) {
        reverse = power(C[k[4] - 1], nu[4]) * reverse;
        if (k[5] != 0) reverse = power(C[k[5] - 1], nu[5]) * reverse;
    }
}

/// Rates of progress from the completed rate constants.
CLONED_PER_INSTRUCTION_SET
void progressSteps(const ReactionTables& t, std::span<const double> C, std::span<const double> kf,
                   std::span<const double> kr, std::span<double> RKF, std::span<double> RKR) {
    const int NSLOT = t.NSLOT;
    for (int i = 0; i < t.II; ++i) {
        const int* nu = &t.ICOEF[static_cast<std::size_t>(i) * NSLOT];
        if (nu[0] == 0) continue;
        massAction(&t.KSLOT[static_cast<std::size_t>(i) * NSLOT], nu, C, kf[i], kr[i], integerPower,
                   RKF[i], RKR[i]);
    }
    for (std::size_t n = 0; n < t.IRC.size(); ++n) {
        const int i = t.IRC[n] - 1;
        massAction(&t.KSLOT[static_cast<std::size_t>(i) * NSLOT], &t.RCOEF[n * NSLOT], C, kf[i],
                   kr[i], realPower, RKF[i], RKR[i]);
    }

    for (std::size_t n = 0; n < t.IORDR.size(); ++n) {
        const int i = t.IORDR[n] - 1;
        double forward = kf[i];
        double reverse = kr[i];
        for (int l = 0; l < t.LORD; ++l) {
            const std::size_t entry = n * t.LORD + l;
            const int k = t.KORDR[entry];
            if (k < 0) forward = realPower(C[-k - 1], t.ORDR[entry]) * forward;
            if (k > 0) reverse = realPower(C[k - 1], t.ORDR[entry]) * reverse;
        }
        RKF[i] = forward;
        RKR[i] = reverse;
    }
}

/// The temperature step takes S/R - H/RT of the tables' species from the fits in t.thermo, into
/// SMH.
void requireFits(const ReactionTables& t, std::span<const double> SMH) {
    if (t.thermo == nullptr) {
        throw records::FatalError(
            "Gas-phase reaction tables: no work arrays give them the species' fits");
    }
    if (t.KK > CKPTRS.NUM_SPECIES) {
        throw records::FatalError("Gas-phase reaction tables: " + std::to_string(t.KK) +
                                  " species, but fits of " + std::to_string(CKPTRS.NUM_SPECIES));
    }
    requireLength(SMH, CKPTRS.NUM_SPECIES, "SMH");
}

void requireConcentrations(const ReactionTables& t, std::span<const double> C) {
    requireLength(C, t.KK, "The concentrations");
}

/// The position in RCKWRK, from 0, of row `row` of the parameters of reaction `I`.
std::size_t parameterPosition(int I, int row, const WorkArrays& work) {
    const Pointers& p = CKPTRS;
    const long long position = p.OFF_ARRHENIUS - 1 +
                               static_cast<long long>(I - 1) * (p.NUM_ARRHENIUS_PARAMS + 1) + row -
                               1;
    if (p.OFF_ARRHENIUS < 1 || p.NUM_ARRHENIUS_PARAMS < 3 || position >= std::ssize(work.RCKWRK)) {
        throw records::FatalError("Gas-phase reaction tables: the work arrays hold " +
                                  std::to_string(p.NUM_REACTIONS) +
                                  " reactions but no table of their parameters");
    }
    return static_cast<std::size_t>(position);
}

/// Reads or stores row `row` of the parameters of reaction |I|, if it exists.
void exchangeParameter(int I, int row, WorkArrays& work, double& value) {
    if (I == 0 || std::abs(I) > CKPTRS.NUM_REACTIONS) return;
    double& stored = work.RCKWRK[parameterPosition(std::abs(I), row, work)];
    if (I > 0) {
        value = stored;
    } else {
        stored = value;
    }
}

}  // namespace

void temperatureStep(const ReactionTables& tables, Temperatures T, std::span<double> SMH,
                     std::span<double> RKFWD, std::span<double> RKREV, std::span<double> EQKC) {
    for (const double Tk : T.values()) requirePositive(Tk);
    requireOutputs(tables, {RKFWD, RKREV, EQKC});
    requireFits(tables, SMH);
    const double c0 = gasTemperatureSteps(tables, T.gas(), SMH, RKFWD, RKREV, EQKC);
    otherTemperatureSteps(tables, T, c0, RKFWD, RKREV, EQKC);
}

void concentrationStep(const ReactionTables& tables, double T, std::span<const double> C,
                       std::span<double> RKFWD, std::span<double> RKREV, std::span<double> RKF,
                       std::span<double> RKR, std::span<double> CTB) {
    requirePositive(T);
    requireConcentrations(tables, C);
    requireOutputs(tables, {RKFWD, RKREV, RKF, RKR, CTB});
    const int II = tables.II;
    std::fill_n(CTB.begin(), II, 1.0);
    std::fill_n(RKF.begin(), II, 0.0);
    std::fill_n(RKR.begin(), II, 0.0);
    thirdBodySteps(tables, C.first(tables.KK), CTB);
    falloffSteps(tables, T, C, LowFormCodes::lindemann, CTB, RKFWD, RKREV);
    for (int i = 0; i < II; ++i) {
        const double factor = tables.ARRPAR[static_cast<std::size_t>(i) * tables.LPAR + 3];
        RKFWD[i] = RKFWD[i] * CTB[i] * factor;
        RKREV[i] = RKREV[i] * CTB[i] * factor;
    }
    progressSteps(tables, C, RKFWD, RKREV, RKF, RKR);
}

void CKRATT(const ReactionTables& tables, Temperatures T, std::span<double> SMH,
            std::span<double> RKFWD, std::span<double> RKREV, std::span<double> EQKC) {
    checkReactionTables(tables, T.count());
    temperatureStep(tables, T, SMH, RKFWD, RKREV, EQKC);
}

void CKRATX(const ReactionTables& tables, double T, std::span<const double> C,
            std::span<double> RKFWD, std::span<double> RKREV, std::span<double> RKF,
            std::span<double> RKR, std::span<double> CTB) {
    checkReactionTables(tables, anyTemperatures);
    concentrationStep(tables, T, C, RKFWD, RKREV, RKF, RKR, CTB);
}

void CKRAT(const ReactionTables& tables, double T, std::span<const double> C, std::span<double> SMH,
           std::span<double> RKFWD, std::span<double> RKREV, std::span<double> ROPF,
           std::span<double> ROPR, std::span<double> EQKC, std::span<double> CEFF) {
    ReactionTables oneTemperature = tables;
    oneTemperature.IOTR = {};
    oneTemperature.KOTR = {};
    oneTemperature.IEVF = {};
    oneTemperature.IITF = {};
    oneTemperature.KK = std::min(tables.KK, static_cast<int>(C.size()));
    checkReactionTables(oneTemperature, 1);
    requirePositive(T);
    requireOutputs(tables, {RKFWD, RKREV, ROPF, ROPR, EQKC, CEFF});
    requireFits(tables, SMH);

    gasTemperatureSteps(oneTemperature, T, SMH, RKFWD, RKREV, EQKC);
    const int II = tables.II;
    std::fill_n(CEFF.begin(), II, 1.0);
    thirdBodySteps(oneTemperature, C, CEFF);
    falloffSteps(oneTemperature, T, C, LowFormCodes::troe, CEFF, RKFWD, RKREV);
    for (int i = 0; i < II; ++i) {
        const double factor = tables.ARRPAR[static_cast<std::size_t>(i) * tables.LPAR + 3];
        RKFWD[i] = RKFWD[i] * CEFF[i] * factor;
        RKREV[i] = RKREV[i] * CEFF[i] * factor;
    }
    progressSteps(oneTemperature, C, RKFWD, RKREV, ROPF, ROPR);
}

void CKRAEX(int IRXN, WorkArrays& work, double& RA) {
    exchangeParameter(IRXN, 1, work, RA);
}

void CKRDEX(int IRXN, WorkArrays& work, double& RD) {
    exchangeParameter(IRXN, CKPTRS.NUM_ARRHENIUS_PARAMS + 1, work, RD);
}

}  // namespace gas
