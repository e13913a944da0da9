// Evaluation of the thermodynamic fits and of the ideal-gas mixing rules.
#include "gas/properties.h"

#include <cmath>
#include <limits>
#include <string>

#include "gas/constants.h"
#include "records/fatal_error.h"
#include "records/floating_point.h"

namespace gas {
namespace {

/// The coefficients of species `k` (from 0) in the range that holds T. Beyond the outer fit
/// temperatures the nearest range is extrapolated.
inline const double* fitAt(int k, double T, const WorkArrays& work) {
    const std::span<const double> bounds = fitTemperatures(k + 1, work);
    int range = 1;
    for (std::size_t i = 1; i + 1 < bounds.size(); ++i) range += T > bounds[i] ? 1 : 0;
    return &work.RCKWRK[fitIndex(k + 1, range)];
}

/// The sum of a_i terms_i.
inline double sumOfTerms(const double* a, const ThermoFit& terms) {
    double sum = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) sum += a[i] * terms[i];
    return sum;
}

inline double evaluateFit(int k, double T, const ThermoFit& terms, const WorkArrays& work) {
    return sumOfTerms(fitAt(k, T, work), terms);
}

CLONED_PER_INSTRUCTION_SET
void evaluateFits(double T, const ThermoFit terms, const WorkArrays& work, std::span<double> out) {
    for (int k = 0; k < CKPTRS.NUM_SPECIES; ++k) out[k] = evaluateFit(k, T, terms, work);
}

/// The terms of the molar heat capacity, erg/(mol K).
ThermoFit heatCapacityTerms(double T) {
    const double R = gasConstant;
    return {R, R * T, R * T * T, R * T * T * T, R * T * T * T * T, 0, 0};
}

/// The terms of the molar enthalpy, erg/mol.
ThermoFit enthalpyTerms(double T) {
    const double RT = gasConstant * T;
    const double T2 = T * T;
    return {RT, RT * T / 2, RT * T2 / 3, RT * T2 * T / 4, RT * T2 * T2 / 5, gasConstant, 0};
}

/// Concentrations need a composition with some mass in it.
void requireMass(double sum, const char* routine) {
    if (!(sum > 0))
        throw records::FatalError(std::string(routine) + ": a composition without mass");
}

/// The molar masses, after checking that the composition and the concentrations hold a value
/// for every species.
std::span<const double> massesFor(std::span<const double> composition, std::span<double> C,
                                  const WorkArrays& work, const char* routine) {
    const std::span<const double> W = CKWT(work);
    if (composition.size() < W.size() || C.size() < W.size()) {
        throw records::FatalError(std::string(routine) + ": fewer values than the " +
                                  std::to_string(W.size()) + " species");
    }
    return W;
}

/// value / W, and 0 for a slot without mass. Choosing the divisor keeps loops free of branches.
inline double overMolarMass(double value, double W) {
    return value / (W == 0 ? std::numeric_limits<double>::infinity() : W);
}

}  // namespace

CLONED_PER_INSTRUCTION_SET
void CKCPMS(double T, const WorkArrays& work, std::span<double> CPMS) {
    evaluateFits(T, heatCapacityTerms(T), work, CPMS);
    const std::span<const double> W = CKWT(work);
    for (std::size_t k = 0; k < W.size(); ++k) CPMS[k] = overMolarMass(CPMS[k], W[k]);
}

void CKHML(double T, const WorkArrays& work, std::span<double> HML) {
    evaluateFits(T, enthalpyTerms(T), work, HML);
}

CLONED_PER_INSTRUCTION_SET
void enthalpiesAndHeatCapacities(double T, const WorkArrays& work, std::span<double> HML,
                                 std::span<double> CPMS) {
    const ThermoFit enthalpy = enthalpyTerms(T), heatCapacity = heatCapacityTerms(T);
    const std::span<const double> W = CKWT(work);
    for (int k = 0; k < CKPTRS.NUM_SPECIES; ++k) {
        const double* a = fitAt(k, T, work);
        HML[k] = sumOfTerms(a, enthalpy);
        CPMS[k] = overMolarMass(sumOfTerms(a, heatCapacity), W[k]);
    }
}

void CKSMH(double T, const WorkArrays& work, std::span<double> SMH) {
    const double T2 = T * T;
    const ThermoFit terms{std::log(T) - 1, T / 2, T2 / 6, T2 * T / 12, T2 * T2 / 20, -1 / T, 1};
    evaluateFits(T, terms, work, SMH);
}

CLONED_PER_INSTRUCTION_SET
double CKCPBS(double T, std::span<const double> Y, const WorkArrays& work) {
    const ThermoFit terms = heatCapacityTerms(T);
    const std::span<const double> W = CKWT(work);
    double cp = 0;
    for (int k = 0; k < CKPTRS.NUM_SPECIES; ++k) {
        cp += overMolarMass(Y[k], W[k]) * evaluateFit(k, T, terms, work);
    }
    return cp;
}

CLONED_PER_INSTRUCTION_SET
double CKMMWY(std::span<const double> Y, const WorkArrays& work) {
    const std::span<const double> W = CKWT(work);
    double molesPerGram = 0;
#pragma omp simd reduction(+ : molesPerGram)
    for (std::size_t k = 0; k < W.size(); ++k) molesPerGram += overMolarMass(Y[k], W[k]);
    return 1 / molesPerGram;
}

double CKRHOY(double P, double T, std::span<const double> Y, const WorkArrays& work) {
    return P * CKMMWY(Y, work) / (gasConstant * T);
}

CLONED_PER_INSTRUCTION_SET
double CKYTX(std::span<const double> Y, const WorkArrays& work, std::span<double> X) {
    const std::span<const double> W = CKWT(work);
    const double meanMolarMass = CKMMWY(Y, work);
    for (std::size_t k = 0; k < W.size(); ++k) X[k] = overMolarMass(Y[k] * meanMolarMass, W[k]);
    return meanMolarMass;
}

void CKXTY(std::span<const double> X, const WorkArrays& work, std::span<double> Y) {
    const std::span<const double> W = CKWT(work);
    double meanMolarMass = 0;
    for (std::size_t k = 0; k < W.size(); ++k) meanMolarMass += X[k] * W[k];
    for (std::size_t k = 0; k < W.size(); ++k) Y[k] = X[k] * W[k] / meanMolarMass;
}

void CKXTCP(double P, Temperatures T, std::span<const double> X, const WorkArrays& work,
            std::span<double> C) {
    const std::span<const double> W = massesFor(X, C, work, "CKXTCP");
    const double factor = P / (work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT - 1] * T.gas());
    for (std::size_t k = 0; k < W.size(); ++k) C[k] = W[k] == 0 ? 0 : factor * X[k];
}

void CKXTCR(double RHO, Temperatures /*T*/, std::span<const double> X, const WorkArrays& work,
            std::span<double> C) {
    const std::span<const double> W = massesFor(X, C, work, "CKXTCR");
    double meanMolarMass = 0;
    for (std::size_t k = 0; k < W.size(); ++k) meanMolarMass += X[k] * W[k];
    requireMass(meanMolarMass, "CKXTCR");
    const double factor = RHO / meanMolarMass;
    for (std::size_t k = 0; k < W.size(); ++k) C[k] = W[k] == 0 ? 0 : factor * X[k];
}

void CKYTCP(double P, Temperatures T, std::span<const double> Y, const WorkArrays& work,
            std::span<double> C) {
    const std::span<const double> W = massesFor(Y, C, work, "CKYTCP");
    double sum = 0;
    for (std::size_t k = 0; k < W.size(); ++k) sum += overMolarMass(Y[k], W[k]);
    requireMass(sum, "CKYTCP");
    sum *= T.gas() * work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT - 1];
    for (std::size_t k = 0; k < W.size(); ++k) C[k] = overMolarMass(P * Y[k], sum * W[k]);
}

void CKYTCR(double RHO, Temperatures /*T*/, std::span<const double> Y, const WorkArrays& work,
            std::span<double> C) {
    const std::span<const double> W = massesFor(Y, C, work, "CKYTCR");
    for (std::size_t k = 0; k < W.size(); ++k) C[k] = overMolarMass(RHO * Y[k], W[k]);
}

void PKYTCP(double P, Temperatures T, std::span<const int> KTEMP, std::span<const double> Y,
            const WorkArrays& work, std::span<double> C) {
    const std::span<const double> W = massesFor(Y, C, work, "PKYTCP");
    if (KTEMP.size() < W.size()) throw records::FatalError("PKYTCP: too few temperature numbers");
    double sum = 0;
    for (std::size_t k = 0; k < W.size(); ++k) {
        if (KTEMP[k] < 1 || KTEMP[k] > T.count()) {
            throw records::FatalError("Species " + std::to_string(k + 1) + " has temperature " +
                                      std::to_string(KTEMP[k]) + " of " +
                                      std::to_string(T.count()));
        }
        sum += overMolarMass(Y[k] * T(KTEMP[k]), W[k]);
    }
    requireMass(sum, "PKYTCP");
    sum *= work.RCKWRK[CKPTRS.OFF_GAS_CONSTANT - 1];
    for (std::size_t k = 0; k < W.size(); ++k) C[k] = overMolarMass(P * Y[k], sum * W[k]);
}

}  // namespace gas
