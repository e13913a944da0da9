// The moments of the mass distributions that the soot variables stand for.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "soot/sectional_model.h"

namespace soot {

/// One value for each order of moment; those above the model's highest are 0.
using ByOrder = std::array<double, maxOrder + 1>;

/// The largest N whose N! an int holds.
inline constexpr int largestFactorial = 12;

/// N!, for N up to largestFactorial.
constexpr int IFAT(int N) {
    return N > 1 ? N * IFAT(N - 1) : 1;
}

/// Ends the run: N over K is not within 0 <= K <= N <= largestFactorial.
[[noreturn]] void refuseBinomial(int N, int K);

/// The binomial coefficient N over K, exact for 0 <= K <= N <= largestFactorial; any other
/// N and K end the run.
inline double IBIN(int N, int K) {
    constexpr int rows = largestFactorial + 1;
    static constexpr auto triangle = [] {
        std::array<std::array<double, rows>, rows> coefficients{};
        for (int n = 0; n < rows; ++n) {
            for (int k = 0; k <= n; ++k) {
                coefficients[n][k] = 1.0 * IFAT(n) / (IFAT(n - k) * IFAT(k));
            }
        }
        return coefficients;
    }();
    if (K < 0 || K > N || N > largestFactorial) [[unlikely]]
        refuseBinomial(N, K);
    return triangle[N][K];
}

/// 1, x, x^2... up to the order `NM`.
ByOrder powersOf(double x, int NM);

/// A distribution of masses m, in g/mol.
struct Moments {
    /// Never negative: below 0, a loss by collisions would feed on itself.
    double amount() const { return std::max(SMOM[0], 0.0); }
    double SMASS() const { return SMOM[1]; }
    double SMEAN() const { return SMU[1]; }
    double SVAR() const { return SMU[2] - SMU[1] * SMU[1]; }

    ByOrder SMOM{};  ///< Sums of m^order: in kmol/kg for classes, per m3 for particles.
    /// Means of m^order. Always positive: where a sum is empty, that of a typical mass stands in.
    ByOrder SMU{};
};

struct Amounts {
    double members = 0;    ///< Of a class, kmol/kg.
    double particles = 0;  ///< Per m3.
};

struct SOOTMOM {
    std::vector<Moments> classes;
    Moments allClasses;
    Moments particles;
};

/// The mean mass of the first members of the classes that the gas feeds, or else of all classes.
double startingMass(const SOOTMODEL& model);

/// The mass moments of one class, from its moments of n among the soot variables `y`.
ByOrder XMOM(const SOOTMODEL& model, Values y, int sootClass);

/// Fills the tables from the soot variables `y`. The means of a distribution smaller than `least`
/// are taken as if typical masses made up the difference.
void SOOT3(const SOOTMODEL& model, Values y, SOOTMOM& tables, Amounts least = {});

}  // namespace soot
