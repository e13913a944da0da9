// The moments of the mass distributions that the soot variables stand for.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "soot/sectional_model.h"

namespace soot {

/// One value for each order of moment; those above the model's highest are 0.
using ByOrder = std::array<double, maxOrder + 1>;

/// N!, for N up to 12.
constexpr int IFAT(int N) {
    return N > 1 ? N * IFAT(N - 1) : 1;
}

/// The binomial coefficient, for 0 <= K <= N <= maxOrder.
inline double IBIN(int N, int K) {
    static constexpr auto triangle = [] {
        std::array<ByOrder, maxOrder + 1> rows{};
        for (int n = 0; n <= maxOrder; ++n) {
            for (int k = 0; k <= n; ++k) rows[n][k] = 1.0 * IFAT(n) / (IFAT(n - k) * IFAT(k));
        }
        return rows;
    }();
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
