// The closure of the moment equations: moments of fractional order, from the polynomial through
// the logarithms of the whole-order ones.
#pragma once

#include <array>

#include "soot/moments.h"

namespace soot {

/// The Lagrange weight of node I at X, among the nodes 0 to N.
constexpr double XLAG(int N, int I, double X) {
    double numerator = 1;
    double denominator = 1;
    for (int j = 0; j <= N; ++j) {
        if (j == I) continue;
        numerator *= X - j;
        denominator *= I - j;
    }
    return numerator / denominator;
}

/// exp(x), kept so far inside the range of a double that two such values can be multiplied. An
/// integrator's trial moments need not be those of any distribution, and then interpolate wildly.
double boundedExp(double x);

/// The means of m^(k + offset) of a distribution, for k = 0 to NM.
class CMU {
public:
    CMU(int NM, double offset);

    /// Takes the logarithms of the distribution's `SMU`.
    void update(const ByOrder& lnSMU);

    double operator[](int k) const { return means_[k]; }

private:
    int NM_;
    std::array<ByOrder, maxOrder + 1> weights_{};
    ByOrder means_{};
};

/// Every fractional moment that one evaluation of the source terms needs.
struct FractionalMoments {
    explicit FractionalMoments(int highestOrder);
    void update(const SOOTMOM& tables);

    int NM;
    CMU classesLessHalf, classesPlusHalf;
    CMU lessHalf, lessSixth, plusSixth, plusThird, plusTwoThirds;  ///< Of the particles.
    /// Each moment of the particles over the value taken for it; 1 for any true distribution.
    ByOrder realised{};
};

}  // namespace soot
